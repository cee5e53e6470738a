#pragma once
// Text for a terminal or a pipe that keeps its accents on every system.

#include <QString>

#include <cstdio>

// Writes `texto` (the caller adds the line ends) to `donde` and flushes it. A pipe or a file
// gets UTF-8. A Windows console gets the text as Unicode, whatever its code page: bytes in the
// ANSI or OEM code page would turn the Spanish texts' accents into other letters.
void EscribeConsola(std::FILE* donde, const QString& texto);
