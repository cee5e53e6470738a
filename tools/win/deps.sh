#!/usr/bin/env bash
# Builds, once, what the Windows build of the suite needs and Debian does not ship for Windows:
# Qt's qtbase, hidapi and libqrencode, all from Debian's own source packages, into a cache outside the tree
# (QIVO_WIN_CACHE, ~/.cache/qivo unless set). A later run finds them there and does nothing.
#
# Source packages are fetched through a private apt configuration holding one deb-src line; the
# machine's own apt sources are read (to find its Debian mirror) but never changed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache="${QIVO_WIN_CACHE:-$HOME/.cache/qivo}"
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p "$cache"

# The host Qt decides the version: moc, rcc and lrelease of the host build against it.
qtver=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
qtupstream=${qtver%%+*}; qtupstream=${qtupstream%%-*}
qtprefix="$cache/qt-$qtupstream-mingw64"
hidver=$(dpkg-query -W -f='${source:Version}' libhidapi-dev)
hidprefix="$cache/hidapi-win"
qrver=$(dpkg-query -W -f='${source:Version}' libqrencode-dev 2>/dev/null || echo 4.1.1-1)
qrprefix="$cache/qrencode-win"

# The machine's Debian mirror (the first one serving the release's main component).
mirror() {
  local codename uri=""
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
    uri=$(awk -v c="$codename" '
      BEGIN { RS=""; FS="\n" }
      {
        u=""; s=0; m=0
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^URIs:/)       { split($i, a, /[ \t]+/); u=a[2] }
          if ($i ~ /^Suites:/)     { n=split($i, a, /[ \t]+/); for (j = 2; j <= n; j++) if (a[j] == c) s=1 }
          if ($i ~ /^Components:/) { if ($i ~ /[ \t]main([ \t]|$)/) m=1 }
        }
        if (u != "" && s && m) { print u; exit }
      }' /etc/apt/sources.list.d/*.sources)
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk -v c="$codename" '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i ~ /:\/\//) { if ($(i+1) == c) { print $i; exit } } }' /etc/apt/sources.list)
  fi
  [ -n "$uri" ] || { echo "No Debian mirror for $codename main found in the apt sources" >&2; return 1; }
  echo "$uri $codename"
}

# apt-get source PACKAGE=VERSION into $cache/src, through the private configuration.
apt_opts=(-o "Dir::Etc::SourceList=$cache/apt/sources.list" -o "Dir::Etc::SourceParts=$cache/apt/none"
          -o "Dir::State::Lists=$cache/apt/lists" -o "Dir::Cache=$cache/apt/cache" -o "APT::Sandbox::User=root")
fetch_source_index() {
  local apt="$cache/apt" uri codename
  read -r uri codename < <(mirror)
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$cache/src"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $codename main" > "$apt/sources.list"
  if [ ! -f "$apt/updated" ]; then
    apt-get "${apt_opts[@]}" update -q
    touch "$apt/updated"
  fi
}
fetch_source() {
  local pkg=$1 ver=$2
  fetch_source_index
  (cd "$cache/src" && apt-get "${apt_opts[@]}" source -q "$pkg=$ver")
}

# The upstream tarball of PACKAGE=VERSION into $cache/src, unpacked, its SHA-256 checked against
# the source index apt fetched (and verified) through the private configuration.
fetch_orig() {
  local pkg=$1 ver=$2 apt="$cache/apt" uri codename dir sum size file
  fetch_source_index
  read -r uri codename < <(mirror)
  # The stanza of the wanted version: its folder on the mirror and its tarball's checksum.
  read -r dir sum size file < <(apt-cache "${apt_opts[@]}" showsrc "$pkg" | awk -v v="$ver" '
    BEGIN { RS=""; FS="\n" }
    {
      d=""; ok=0; t=""
      for (i = 1; i <= NF; i++) {
        if ($i == "Version: " v) ok=1
        if ($i ~ /^Directory:/) { split($i, a, " "); d=a[2] }
        if ($i ~ /^Checksums-Sha256:/) {
          for (j = i + 1; j <= NF && $j ~ /^ /; j++) { split($j, a, " "); if (a[3] ~ /\.orig\.tar\./) t=a[1] " " a[2] " " a[3] }
        }
      }
      if (ok && t != "") { print d, t; exit }
    }')
  [ -n "$file" ] || { echo "No upstream tarball of $pkg $ver in the source index" >&2; return 1; }
  curl -fsSL -o "$cache/src/$file" "$uri/$dir/$file"
  echo "$sum  $cache/src/$file" | sha256sum -c --quiet -
  tar -xf "$cache/src/$file" -C "$cache/src"
}

if [ ! -f "$qtprefix/.complete" ]; then
  src=$(find "$cache/src" -maxdepth 1 -type d -name "qt6-base-$qtupstream*" 2>/dev/null | head -n 1 || true)
  if [ -z "$src" ]; then
    fetch_source qt6-base "$qtver"
    src=$(find "$cache/src" -maxdepth 1 -type d -name "qt6-base-$qtupstream*" | head -n 1)
  fi
  cp "$here/mingw64.cmake" "$cache/mingw64.cmake"
  # A build that was stopped half way (the machine is often busy for an hour) goes on where it
  # stopped, as long as it was configured by this very script for this Qt: the stamp says so.
  firma="$qtver $(cat "$here/mingw64.cmake" "${BASH_SOURCE[0]}" | sha256sum | cut -d' ' -f1)"
  if [ -f "$cache/qt-build/build.ninja" ] && [ "$(cat "$cache/qt-build/.firma" 2>/dev/null)" = "$firma" ]; then
    echo "Going on with the Qt for Windows build in $cache/qt-build"
  else
    # Qt builds its DirectWrite font database only together with Direct2D, which is left out, but
    # the Windows platform plugin would still use it: both go. The plugin then uses GDI's fonts.
    # A used build folder keeps its feature cache and ignores changed -no-feature flags: start empty.
    rm -rf "$cache/qt-build" "$qtprefix"
    mkdir -p "$cache/qt-build"
    echo "Configuring Qt $qtupstream for Windows (the build takes about 40 minutes on two cores)"
    (cd "$cache/qt-build" && "$src/configure" -prefix "$qtprefix" \
        -xplatform win32-g++ -qt-host-path /usr -release -nomake examples -nomake tests \
        -no-opengl -no-dbus -no-icu -no-openssl -schannel -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg \
        -qt-freetype -qt-harfbuzz -qt-doubleconversion -no-zstd \
        -no-feature-sql -no-feature-printsupport -no-feature-concurrent -no-feature-xml \
        -no-feature-tabletevent -no-feature-androiddeployqt -no-feature-qmake \
        -no-feature-direct2d -no-feature-directwrite3 -no-feature-tuiotouch \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$cache/mingw64.cmake" \
           -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
    echo "$firma" > "$cache/qt-build/.firma"
  fi
  nice -n 19 cmake --build "$cache/qt-build" -j "$jobs"
  cmake --install "$cache/qt-build"
  # Qt's own dialog texts in Spanish, as the Linux build takes them from Debian.
  mkdir -p "$qtprefix/translations"
  cp /usr/share/qt6/translations/qtbase_es.qm "$qtprefix/translations/" 2>/dev/null || true
  echo "qt6-base $qtver" > "$qtprefix/SOURCE-VERSION"
  # The release carries Qt's licence and Debian's record of every licence in the source.
  mkdir -p "$qtprefix/licences"
  cp "$src/LICENSES/LGPL-3.0-only.txt" "$src/LICENSES/GPL-3.0-only.txt" "$qtprefix/licences/"
  cp "$src/debian/copyright" "$qtprefix/licences/qt6-base-copyright.txt"
  touch "$qtprefix/.complete"
  rm -rf "$cache/qt-build"
fi

if [ ! -f "$hidprefix/.complete" ]; then
  hsrc=$(find "$cache/src" -maxdepth 1 -type d -name "hidapi-*" 2>/dev/null | head -n 1 || true)
  if [ -z "$hsrc" ]; then
    fetch_source hidapi "$hidver"
    hsrc=$(find "$cache/src" -maxdepth 1 -type d -name "hidapi-*" | head -n 1)
  fi
  rm -rf "$cache/hidapi-build" "$hidprefix"
  cmake -S "$hsrc" -B "$cache/hidapi-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$hidprefix"
  nice -n 19 cmake --build "$cache/hidapi-build" -j "$jobs"
  cmake --install "$cache/hidapi-build"
  echo "hidapi $hidver" > "$hidprefix/SOURCE-VERSION"
  touch "$hidprefix/.complete"
  rm -rf "$cache/hidapi-build"
fi
# A DLL, not a static library: the LGPL lets users put their own build of it beside the programs.
if [ ! -f "$qrprefix/.complete" ] || [ ! -f "$qrprefix/bin/libqrencode.dll" ]; then
  # The mirror serves qrencode's upstream tarball but not always Debian's packaging of it: the
  # tarball alone is fetched and checked against the checksum in apt's signed source index.
  qsrc=$(find "$cache/src" -maxdepth 1 -type d -name "qrencode-*" 2>/dev/null | head -n 1 || true)
  if [ -z "$qsrc" ]; then
    fetch_orig qrencode "$qrver"
    qsrc=$(find "$cache/src" -maxdepth 1 -type d -name "qrencode-*" | head -n 1)
  fi
  rm -rf "$cache/qrencode-build" "$qrprefix"
  cmake -S "$qsrc" -B "$cache/qrencode-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DWITH_TOOLS=NO -DWITH_TESTS=NO \
        -DCMAKE_INSTALL_PREFIX="$qrprefix"
  nice -n 19 cmake --build "$cache/qrencode-build" -j "$jobs"
  cmake --install "$cache/qrencode-build"
  # Its build installs the DLL beside the import library; DLLs belong in bin/.
  mkdir -p "$qrprefix/bin"
  [ -f "$qrprefix/lib/libqrencode.dll" ] && mv "$qrprefix/lib/libqrencode.dll" "$qrprefix/bin/"
  mkdir -p "$qrprefix/licences"
  cp "$qsrc/COPYING" "$qrprefix/licences/qrencode-COPYING.txt"
  echo "qrencode $qrver" > "$qrprefix/SOURCE-VERSION"
  touch "$qrprefix/.complete"
  rm -rf "$cache/qrencode-build"
fi
echo "Qt for Windows: $qtprefix"
echo "hidapi for Windows: $hidprefix"
echo "libqrencode for Windows: $qrprefix"
