#!/usr/bin/env bash
# One entry point for people and CI:
#   tools/qivo.sh run    install what is missing, build, start qivoemulator against the qivosim
#                        stand-in; tools/qivo.sh run HOST [PORT] against a real QIVO server
#   tools/qivo.sh test   install what is missing, build with sanitizers, run every test
#   tools/qivo.sh bench  build the benchmarks in Release and run them
#   tools/qivo.sh fuzz   build the libFuzzer targets with clang
#   tools/qivo.sh format   rewrite every C++ source of the tree as .clang-format says (the test
#                          command fails on a file that differs)
#   tools/qivo.sh lupdate    extract every text of the sources into resources/translations/*.ts
#   tools/qivo.sh trcheck    fail when a text has no finished translation or is no longer used
#   tools/qivo.sh package  build in Release, write build-pkg/qivo-suite_<version>_<arch>.deb and
#                          check the installed suite (layout, emulator, desktop entries, manual
#                          pages, lintian)
#   tools/qivo.sh windows  cross-build the Windows release: build-win/qivo-suite-<version>-win64.zip
#                          and ...-win64-setup.exe (the first run builds Qt for Windows, about an hour)
#   tools/qivo.sh windows-test  build the tests for Windows and run them under Wine
#   tools/qivo.sh screenshots  build, then take the help pages' pictures from the programs
#                              themselves (resources/Ayuda/*/img, English and Spanish, 1x and 2x)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
      qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
      libqrencode-dev
      libhidapi-dev libudev-dev fonts-b612 fonts-dejavu-core python3)
case "${1:-}" in
  # python3-can reads back the monitor's candump and pcap captures; bash-completion and man-db
  # check the completion script and the manual pages.
  # chromium, its driver and selenium open the emulator's panels in a real browser.
  test) pkgs+=(python3-can bash-completion man-db clang-format chromium chromium-driver python3-selenium) ;;
  format) pkgs+=(clang-format) ;;
  bench) pkgs+=(libbenchmark-dev hyperfine) ;;
  fuzz)  pkgs+=(clang libclang-rt-14-dev) ;;
  package) pkgs+=(dpkg-dev desktop-file-utils lintian man-db) ;;
  windows|windows-test)
    # MinGW-w64 with posix threads, the tools to fetch and build Debian's Qt, hidapi and qrencode sources,
    # NSIS for the setup program, Wine and Xvfb to run the tests.
    pkgs+=(g++-mingw-w64-x86-64-posix mingw-w64-tools dpkg-dev nsis)
    if [ "$1" = windows-test ]; then pkgs+=(wine64 xvfb xauth); fi ;;
esac

install_missing() {
  local missing=()
  for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Starts the qivosim stand-in in the background with the sample map (on 8092, or on a free port
# when 8092 is taken), runs qivoemulator against it with /missing, and stops the stand-in when the
# emulator ends.
run_with_standin() {
  local log=build/qivosim.log port="" pid="" try
  for try in 8092 0; do
    build/bin/qivosim --port "$try" --map build/bin/sample.map </dev/null >"$log" 2>&1 &
    pid=$!
    for _ in $(seq 50); do
      port=$(sed -n 's/.*qivosim listening on UDP port \([0-9]*\).*/\1/p' "$log" | head -n 1)
      [ -n "$port" ] && break 2
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [ -z "$port" ]; then
    echo "qivosim did not start:" >&2; cat "$log" >&2; exit 1
  fi
  trap "kill $pid 2>/dev/null || true" EXIT INT TERM
  echo "QIVO stand-in: qivosim on UDP port $port with build/bin/sample.map (its lines: $log)"
  local rc=0
  build/bin/qivoemulator 127.0.0.1 "$port" /missing || rc=$?
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  return $rc
}

jobs=$(nproc 2>/dev/null || echo 2)

case "${1:-}" in
  run)
    install_missing
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQIVO_TESTS=OFF
    cmake --build build -j "$jobs"
    shift
    if [ ! -x build/bin/qivoemulator ]; then
      echo "Built. qivoemulator is not part of this build yet."; exit 0
    fi
    # A server named on the command line is a real one: no stand-in.
    [ $# -gt 0 ] && exec build/bin/qivoemulator "$@"
    run_with_standin
    ;;
  test)
    install_missing
    # ccache, where installed, makes a rebuild after a small change quick.
    lanzador=()
    command -v ccache >/dev/null && lanzador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQIVO_SANITIZE=ON \
          -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" "${lanzador[@]}"
    cmake --build build-test -j "$jobs"
    cd build-test && ctest --output-on-failure -j "$jobs"
    ;;
  bench)
    install_missing
    cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQIVO_TESTS=OFF -DQIVO_BENCH=ON
    cmake --build build-bench -j "$jobs"
    for b in build-bench/bench/*; do [ -x "$b" ] && [ -f "$b" ] && "$b"; done
    ;;
  fuzz)
    install_missing
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQIVO_TESTS=OFF -DQIVO_FUZZ=ON \
          -DCMAKE_CXX_COMPILER=clang++
    cmake --build build-fuzz -j "$jobs"
    echo "Fuzz targets are in build-fuzz/fuzz/"
    ;;
  format)
    install_missing
    cmake -DMODO=aplica -DRAIZ="$here" -DCLANG_FORMAT="$(command -v clang-format)" -P cmake/QivoFormato.cmake
    ;;
  lupdate|trcheck)
    install_missing
    bins="$(qtpaths6 --query QT_HOST_BINS 2>/dev/null || echo /usr/lib/qt6/bin)"
    modo=extrae; extra=()
    if [ "$1" = trcheck ]; then modo=comprueba; extra=(-DCOPIA="$(mktemp -d)"); fi
    ts="$(ls "$here"/resources/translations/*.ts | paste -sd';')"
    cmake -DMODO=$modo -DRAIZ="$here" -DLUPDATE="$bins/lupdate" "-DTS=$ts" "${extra[@]}" \
          -P cmake/QivoTraducciones.cmake
    ;;
  package)
    install_missing
    # Debian's hardening flags, as its own packages are built.
    cppflags=$(dpkg-buildflags --get CPPFLAGS)
    cxxflags=$(dpkg-buildflags --get CXXFLAGS)
    ldflags=$(dpkg-buildflags --get LDFLAGS)
    # The manual pages are made from the programs' own --help at build time.
    cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DQIVO_TESTS=OFF -DQIVO_INSTALL_CHECK=ON -DQIVO_MANUALES=ON \
          -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
          -DCMAKE_SHARED_LINKER_FLAGS="$ldflags"
    cmake --build build-pkg -j "$jobs"
    rm -f build-pkg/qivo-suite_*.deb
    (cd build-pkg && cpack -G DEB)
    # Install into a temporary folder, run the installed emulator, validate the desktop entries
    # and run lintian on the package; its warnings are printed.
    (cd build-pkg && ctest --output-on-failure -V -R '^inst_tst_instalacion$')
    ls build-pkg/qivo-suite_*.deb
    ;;
  windows)
    install_missing
    bash tools/win/build.sh release
    ;;
  windows-test)
    install_missing
    shift
    bash tools/win/build.sh test "$@"
    ;;
  screenshots)
    pkgs+=(optipng)   # makes the pictures smaller without changing a pixel
    install_missing
    # The test build's programs (the same configuration as "test"), with the stand-ins.
    if [ ! -f build-test/CMakeCache.txt ]; then
      cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQIVO_SANITIZE=ON \
            -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
    fi
    cmake --build build-test -j "$jobs" --target qivoemulator CANHalvex CANTrelmont Orvetta USBHalvex \
          qivosim cansim qivo_ayuda
    bash tools/capturas.sh build-test
    ;;
  *)
    echo "usage: tools/qivo.sh run|test|bench|fuzz|format|package|lupdate|trcheck|windows|windows-test" >&2; exit 2 ;;
esac
