#!/usr/bin/env bash
# One entry point for people and CI:
#   tools/qivo.sh run    install what is missing, build, start qivoemulator
#   tools/qivo.sh test   install what is missing, build with sanitizers, run every test
#   tools/qivo.sh bench  build the benchmarks in Release and run them
#   tools/qivo.sh fuzz   build the libFuzzer targets with clang
#   tools/qivo.sh package  build in Release, write build-pkg/qivo-suite_<version>_<arch>.deb and
#                          check the installed suite (layout, emulator, desktop entries, lintian)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
      libhidapi-dev libudev-dev fonts-b612 fonts-dejavu-core)
case "${1:-}" in
  bench) pkgs+=(libbenchmark-dev) ;;
  fuzz)  pkgs+=(clang libclang-rt-14-dev) ;;
  package) pkgs+=(dpkg-dev desktop-file-utils lintian) ;;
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
  package)
    install_missing
    # Debian's hardening flags, as its own packages are built.
    cppflags=$(dpkg-buildflags --get CPPFLAGS)
    cxxflags=$(dpkg-buildflags --get CXXFLAGS)
    ldflags=$(dpkg-buildflags --get LDFLAGS)
    cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DQIVO_TESTS=OFF -DQIVO_INSTALL_CHECK=ON \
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
  *)
    echo "usage: tools/qivo.sh run|test|bench|fuzz|package" >&2; exit 2 ;;
esac
