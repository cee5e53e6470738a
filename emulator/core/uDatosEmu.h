#pragma once
#include <QString>

// The emulator's per-user data folder: settings file, map cache and the user's panels.
// "QIVO Emulator/" below the user's data folder (CarpetaDatosUsuario: QIVO_DATA_DIR, else
// LOCALAPPDATA, else TEMP on Windows and XDG_DATA_HOME or ~/.local/share elsewhere, else the
// temporary folder). The folder is created, with any missing parents, each time it is asked
// for. The result ends with a separator.
QString CarpetaDatos();
