#pragma once
#include <QString>

// The emulator's per-user data folder: settings file, map cache and the user's panels.
// LOCALAPPDATA when set, else the platform's per-user data folder (XDG_DATA_HOME, then
// ~/.local/share), else the temporary folder; then "QIVO Emulator/". The folder is created,
// with any missing parents, each time it is asked for. The result ends with a separator.
QString CarpetaDatos();
