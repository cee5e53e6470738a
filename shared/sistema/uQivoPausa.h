#pragma once
// Short pauses of the calling thread that keep their length on every system.

// Sleeps the calling thread at least `ms` milliseconds (nothing for 0 or less) and about a
// millisecond more at most. Windows' default timer slice of about 15.6 ms would stretch a 2 ms
// pause to a whole slice, so the timer resolution is raised to 1 ms for the length of the wait.
void PausaMs(int ms);
