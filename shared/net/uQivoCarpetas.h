#pragma once
// Where the programs find what they ship and what the user may provide.
//
// Run from a build folder (or a folder copied whole), a program keeps what it ships beside its
// executable. Installed, the executables live in <prefix>/bin and what they ship in
// <prefix>/share/qivo, where nobody but the package manager writes. Files that a user may want to
// provide, such as the QIVO server's "qivo.ini", are looked for beside the program first and then
// in the user's configuration folder. Nothing here ever writes.

#include <QString>

// The folder of the running executable (the current folder when there is no application object).
QString CarpetaEjecutable();

// <folder of the executable>/../share/qivo/, as an absolute path ending in "/".
QString CarpetaInstalada(const QString& carpetaPrograma = CarpetaEjecutable());

// The shipped folder `nombre` beside the program, else in the installed data folder; the path
// ends in "/". Empty when neither exists.
QString BuscaCarpetaEntregada(const QString& nombre, const QString& carpetaPrograma = CarpetaEjecutable());

// The user's configuration folder of the suite, ending in "/": $XDG_CONFIG_HOME/qivo/
// (~/.config/qivo/ by default) on Linux.
QString CarpetaConfigUsuario();

// The file `nombre` beside the program, else in the user's configuration folder. Empty when
// neither holds it.
QString BuscaFicheroConfig(const QString& nombre, const QString& carpetaPrograma = CarpetaEjecutable());
