#pragma once
// Text for a terminal or a pipe that keeps its accents on every system.

#include <QString>

#include <cstdio>

// Writes `texto` (the caller adds the line ends) to `donde` and flushes it. A pipe or a file
// gets UTF-8. A Windows console gets the text as Unicode, whatever its code page: bytes in the
// ANSI or OEM code page would turn the Spanish texts' accents into other letters.
void EscribeConsola(std::FILE* donde, const QString& texto);

// A program's help, version or complaint: on standard output, or on standard error when it is a
// complaint. A windowed program on Windows (`ventanas`) has no console of its own: it writes
// where its output was sent, else into the console it was started from, else into a message
// box, as Qt's own command-line parser does.
void MuestraTextoOrdenes(const QString& texto, bool esError, bool ventanas);
