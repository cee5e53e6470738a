#!/usr/bin/env bash
# Runs a Windows program of the build under Wine as ctest's emulator: carries the test's
# environment over the way Wine needs it and returns the program's exit status.
#   QT_x          -> WINEQT_x (Wine passes Qt's variables only under that prefix)
#   LOCALAPPDATA, APPDATA, TEMP, TMP, QIVO_x -> set inside Windows by the launcher, since Wine
#                    would replace the first four with its own prefix's folders
# Linux paths in them become Z:\ paths. WINEPREFIX and WINEPATH come from tools/win/build.sh.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
: "${QIVO_WINE_LANZADOR:?set by tools/win/build.sh}"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine64

ventanas() {  # a Linux path as Wine's Z: drive sees it
  case "$1" in
    /*) local p="Z:$1"; echo "${p//\//\\}" ;;
    *) echo "$1" ;;
  esac
}

export WINEDEBUG="${WINEDEBUG:--all}"
export WINEQT_FORCE_STDERR_LOGGING=1
# Lets a test skip what Wine cannot do (open HID devices, for one) and say so.
export QIVO_BAJO_WINE=1
while IFS= read -r v; do
  case "$v" in
    QT_QPA_FONTDIR|QT_PLUGIN_PATH) export "WINE$v=$(ventanas "${!v}")" ;;
    QT_*) export "WINE$v=${!v}" ;;
    LOCALAPPDATA|APPDATA|TEMP|TMP) export "QIVOWINE_$v=$(ventanas "${!v}")" ;;
    QIVO_DATA_DIR|QIVO_CONFIG_DIR) export "$v=$(ventanas "${!v}")" ;;
  esac
done < <(compgen -e)
exec "$wine" "$QIVO_WINE_LANZADOR" "$@"
