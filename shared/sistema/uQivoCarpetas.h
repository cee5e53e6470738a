#pragma once
// Where the programs find what they ship, what the user may provide, and where they keep
// their own data.
//
// Run from a build folder (or a folder copied whole, as the Windows release is), a program keeps
// what it ships beside its executable. Installed on Linux, the executables live in <prefix>/bin
// and what they ship in <prefix>/share/qivo, where nobody but the package manager writes. Files
// that a user may want to provide, such as the QIVO server's "qivo.ini", are looked for beside
// the program first and then in the user's configuration folder. The lookups never write; only
// asking for a data folder creates it.
//
// Two environment variables move the per-user folders on every system (tests, portable setups,
// and runs under a Windows emulation layer that sets LOCALAPPDATA itself):
//   QIVO_DATA_DIR    stands for LOCALAPPDATA: the programs' data folders go below it;
//   QIVO_CONFIG_DIR  is the suite's configuration folder itself (the one holding qivo.ini).

#include <QString>

// The folder of the running executable (the current folder when there is no application object).
QString CarpetaEjecutable();

// <folder of the executable>/../share/qivo/, as an absolute path ending in "/".
QString CarpetaInstalada(const QString& carpetaPrograma = CarpetaEjecutable());

// The shipped folder `nombre` beside the program, else in the installed data folder; the path
// ends in "/". Empty when neither exists.
QString BuscaCarpetaEntregada(const QString& nombre, const QString& carpetaPrograma = CarpetaEjecutable());

// The user's configuration folder of the suite, ending in "/": QIVO_CONFIG_DIR when set, else
// $XDG_CONFIG_HOME/qivo/ (~/.config/qivo/ by default) on Linux and %LOCALAPPDATA%\qivo\ on
// Windows.
QString CarpetaConfigUsuario();

// The file `nombre` beside the program, else in the user's configuration folder. Empty when
// neither holds it.
QString BuscaFicheroConfig(const QString& nombre, const QString& carpetaPrograma = CarpetaEjecutable());

// What the choice of the per-user data folder looks at; empty means unset or unusable.
struct TEntornoDatos {
    QString DatosQivo;    // QIVO_DATA_DIR
    QString LocalAppData; // LOCALAPPDATA
    QString Temp;         // TEMP (Windows)
    QString XdgDataHome;  // XDG_DATA_HOME (elsewhere)
    QString Casa;         // the home folder, when there is a real one
    QString Temporal;     // the system's temporary folder, the last resort
    bool Windows = false;
};

// The folder below which the programs keep their data: QIVO_DATA_DIR, else LOCALAPPDATA, else
// TEMP on Windows and XDG_DATA_HOME, then ~/.local/share elsewhere, else the temporary folder.
// Separators are "/", and the result ends in one.
QString EligeCarpetaDatos(const TEntornoDatos& e);

// The choice above for this process's environment.
QString CarpetaDatosUsuario();

// The data folder `nombre` of a program below CarpetaDatosUsuario(), created with any missing
// parents; ends in "/".
QString CarpetaDatosPrograma(const QString& nombre);
