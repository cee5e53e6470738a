#!/usr/bin/env bash
# One entry point for people and CI:
#   tools/qivo.sh run    install what is missing, build, start qivoemulator
#   tools/qivo.sh test   install what is missing, build with sanitizers, run every test
#   tools/qivo.sh bench  build the benchmarks in Release and run them
#   tools/qivo.sh fuzz   build the libFuzzer targets with clang
#   tools/qivo.sh lupdate    extract every text of the sources into resources/translations/*.ts
#   tools/qivo.sh trcheck    fail when a text has no finished translation or is no longer used
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
      qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
      libhidapi-dev libudev-dev fonts-b612 fonts-dejavu-core)
case "${1:-}" in
  bench) pkgs+=(libbenchmark-dev) ;;
  fuzz)  pkgs+=(clang libclang-rt-14-dev) ;;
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

jobs=$(nproc 2>/dev/null || echo 2)

case "${1:-}" in
  run)
    install_missing
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQIVO_TESTS=OFF
    cmake --build build -j "$jobs"
    if [ -x build/bin/qivoemulator ]; then
      shift; exec build/bin/qivoemulator "$@"
    else
      echo "Built. qivoemulator is not part of this build yet."
    fi
    ;;
  test)
    install_missing
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQIVO_SANITIZE=ON \
          -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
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
  lupdate|trcheck)
    install_missing
    bins="$(qtpaths6 --query QT_HOST_BINS 2>/dev/null || echo /usr/lib/qt6/bin)"
    modo=extrae; extra=()
    if [ "$1" = trcheck ]; then modo=comprueba; extra=(-DCOPIA="$(mktemp -d)"); fi
    ts="$(ls "$here"/resources/translations/*.ts | paste -sd';')"
    cmake -DMODO=$modo -DRAIZ="$here" -DLUPDATE="$bins/lupdate" "-DTS=$ts" "${extra[@]}" \
          -P cmake/QivoTraducciones.cmake
    ;;
  *)
    echo "usage: tools/qivo.sh run|test|bench|fuzz|lupdate|trcheck" >&2; exit 2 ;;
esac
