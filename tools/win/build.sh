#!/usr/bin/env bash
# The Windows build of the suite, cross-compiled here with MinGW-w64 against Qt and hidapi built
# for Windows from Debian's sources (tools/win/deps.sh, cached outside the tree).
#   build.sh release   build-win/: the programs, qivo-suite-<version>-win64.zip and
#                      qivo-suite-<version>-win64-setup.exe
#   build.sh test      build-win-test/: the tests, run under Wine through ctest
# Called by tools/qivo.sh windows and windows-test, which install the packages first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
raiz="$(cd "$here/../.." && pwd)"
modo="${1:-release}"
cache="${QIVO_WIN_CACHE:-$HOME/.cache/qivo}"
jobs=$(nproc 2>/dev/null || echo 2)

bash "$here/deps.sh"
qtver=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
qtupstream=${qtver%%+*}; qtupstream=${qtupstream%%-*}
qt="$cache/qt-$qtupstream-mingw64"
hid="$cache/hidapi-win"
qr="$cache/qrencode-win"

case "$modo" in
  release) dir="$raiz/build-win"; tests=OFF ;;
  test)    dir="$raiz/build-win-test"; tests=ON ;;
  *) echo "usage: build.sh release|test" >&2; exit 2 ;;
esac
mkdir -p "$dir"

# Qt's toolchain file chain-loads the MinGW one; hidapi and qrencode join the find root so that pkg-config's
# paths are not re-rooted under the MinGW sysroot.
cat > "$dir/toolchain.cmake" <<TC
include("$qt/lib/cmake/Qt6/qt.toolchain.cmake")
list(APPEND CMAKE_FIND_ROOT_PATH "$hid" "$qr")
TC

# The MinGW runtime DLLs, for running what is built in place (tests, under Wine).
rt_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
wp_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
[ -f "$wp_dir/libwinpthread-1.dll" ] || wp_dir=/usr/x86_64-w64-mingw32/lib

# ccache, where installed, makes a rebuild after a small change quick.
lanzador=()
command -v ccache >/dev/null && lanzador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

PKG_CONFIG_LIBDIR="$hid/lib/pkgconfig:$qr/lib/pkgconfig" cmake -S "$raiz" -B "$dir" -G Ninja "${lanzador[@]}" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$dir/toolchain.cmake" \
  -DPKG_CONFIG_EXECUTABLE=/usr/bin/x86_64-w64-mingw32-pkg-config \
  -DQIVO_TESTS=$tests -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-run.sh"
cmake --build "$dir" -j "$jobs"

if [ "$modo" = release ]; then
  rm -f "$dir"/qivo-suite-*-win64.zip "$dir"/qivo-suite-*-win64.exe "$dir"/qivo-suite-*-win64-setup.exe
  (cd "$dir" && cpack -G ZIP && cpack -G NSIS)
  # CPack names the setup program after the package; the release calls it ...-setup.exe.
  for f in "$dir"/qivo-suite-*-win64.exe; do [ -e "$f" ] && mv "$f" "${f%.exe}-setup.exe"; done
  ls -l "$dir"/qivo-suite-*-win64.zip "$dir"/qivo-suite-*-win64-setup.exe
  exit 0
fi

# ---- tests under Wine -------------------------------------------------------------------
wine=/usr/lib/wine/wine64
export WINEPREFIX="$dir/wine"
export WINEDEBUG=-all
export WINEPATH="$(printf 'Z:%s;Z:%s;Z:%s;Z:%s' "$qt/bin" "$qr/bin" "$rt_dir" "$wp_dir" | tr / '\\')"
export QIVO_WINE_LANZADOR="$dir/lanzador.exe"
x86_64-w64-mingw32-gcc-posix -O2 -municode -o "$QIVO_WINE_LANZADOR" "$here/lanzador.c"
run_x() { if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1600x1000x24" "$@"; fi; }
if [ ! -f "$WINEPREFIX/.listo" ]; then
  echo "Making a private Wine prefix in $WINEPREFIX"
  run_x "$wine" wineboot --init >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
  touch "$WINEPREFIX/.listo"
fi
cd "$dir"
rc=0
run_x ctest --output-on-failure -j "$jobs" "${@:2}" || rc=$?
/usr/lib/wine/wineserver -k 2>/dev/null || true
exit $rc
