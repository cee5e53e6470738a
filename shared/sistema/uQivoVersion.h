#pragma once
// The version every program shows, from one source: the suite's version (the CMake project's)
// and, for a program whose window shows one, its own build number (qivo_programa's BUILD).

#include <QString>

// The suite's version, "1.0.0".
QString VersionSuite();
// Called first in main with the program's build number (0: it has none).
void PonCompilacion(int Compilacion);
// "1.0.0 B5", or the suite's version alone for a program without a build number.
QString VersionPrograma();
