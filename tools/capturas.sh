#!/usr/bin/env bash
# Takes the pictures of the help pages from the programs themselves:
#   bash tools/capturas.sh [BUILD]      (BUILD: a built tree, build-test unless given)
# Each program runs offscreen against the stand-ins (qivosim with the sample map, cansim) with
# throwaway data and configuration folders, in English and in Spanish, at scale 1 and 2. A probe
# loaded into it (tools/capturas/uSondaCapturas.cpp) works its windows, grabs them and writes
# resources/Ayuda/<language>/img/<name>.png and <name>@2x.png. Run it again when a window changes
# and commit the pictures. Called by "bash tools/qivo.sh screenshots".
# To take only some again: CAPTURAS_IDIOMAS="en", CAPTURAS_ESCALAS="1", CAPTURAS_SOLO="emulador
# orvetta" (emulador, canhalvex, cantrelmont, orvetta, usbhalvex).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
build="${1:-build-test}"
bin="$build/bin"
for p in qivoemulator CANHalvex CANTrelmont Orvetta USBHalvex qivosim cansim; do
  [ -x "$bin/$p" ] || { echo "capturas: $bin/$p is missing: build first" >&2; exit 2; }
done

tmp="$(mktemp -d)"
pids=()
limpia() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap limpia EXIT

# The probe, built here on its own: a plain shared library on Qt Widgets.
sonda="$build/capturas/libqivocapturas.so"
mkdir -p "$(dirname "$sonda")"
if [ ! -f "$sonda" ] || [ tools/capturas/uSondaCapturas.cpp -nt "$sonda" ]; then
  # shellcheck disable=SC2046
  g++ -std=c++20 -O1 -shared -fPIC -o "$sonda" tools/capturas/uSondaCapturas.cpp \
      $(pkg-config --cflags --libs Qt6Widgets)
fi
sonda="$(cd "$(dirname "$sonda")" && pwd)/$(basename "$sonda")"

# A screen of 1920 x 1080 logical pixels at either scale.
for e in 1 2; do
  printf '{"screens":[{"name":"captura","x":0,"y":0,"width":%d,"height":%d,"logicalDpi":96}]}\n' \
    $((1920 * e)) $((1080 * e)) > "$tmp/pantalla$e.json"
done

puerto_libre() {
  python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Starts a stand-in in the background; its lines go to $tmp/<name>.log. The subshell drops the
# script's exit trap before it becomes the stand-in, so stopping it early cleans nothing up.
arranca() {
  local nombre="$1"; shift
  ( trap - EXIT; exec "$@" ) </dev/null >"$tmp/$nombre.log" 2>&1 &
  pids+=($!)
}

# Whether a script's pictures are wanted this time (CAPTURAS_SOLO).
quiere() {
  case " ${CAPTURAS_SOLO:-$1} " in *" $1 "*) return 0 ;; *) return 1 ;; esac
}

para() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  pids=()
}

# One program with the probe: captura LANGUAGE SCALE SCRIPT PROGRAM [ARGS...]
captura() {
  local idioma="$1" escala="$2" guion="$3"; shift 3
  local casa="$tmp/casa-$guion-$idioma-$escala" local_idioma=en_US.UTF-8 sufijo=""
  [ "$idioma" = es ] && local_idioma=es_ES.UTF-8
  [ "$escala" = 2 ] && sufijo="@2x"
  rm -rf "$casa"; mkdir -p "$casa/datos" "$casa/config/qivo" "$casa/run"
  chmod 700 "$casa/run"
  local rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY \
      QT_QPA_PLATFORM="offscreen:configfile=$tmp/pantalla$escala.json" QT_SCALE_FACTOR="$escala" \
      QT_QPA_FONTDIR=/usr/share/fonts \
      QIVO_LANG="$idioma" LANG="$local_idioma" LC_ALL="$local_idioma" LANGUAGE= \
      HOME="$casa" QIVO_DATA_DIR="$casa/datos" LOCALAPPDATA="$casa/datos" QIVO_CONFIG_DIR="$casa/config/qivo" \
      XDG_CONFIG_HOME="$casa/config" XDG_DATA_HOME="$casa/datos" XDG_RUNTIME_DIR="$casa/run" \
      ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 \
      QIVO_CAPTURA="$guion" QIVO_CAPTURA_DIR="$here/resources/Ayuda/$idioma/img" QIVO_CAPTURA_SUFIJO="$sufijo" \
      LD_PRELOAD="$sonda" timeout 150 "$@" >"$tmp/$guion.out" 2>&1 || rc=$?
  grep '^CAPTURA ' "$tmp/$guion.out" | sed "s|$here/||" || true
  sed -n 's/^CAPTURA \(.*\.png\) [0-9]*x[0-9]*$/\1/p' "$tmp/$guion.out" >> "$tmp/hechas"
  if [ $rc -ne 0 ]; then
    echo "capturas: $guion ($idioma, x$escala) ended with status $rc:" >&2
    tail -n 30 "$tmp/$guion.out" >&2
    exit 1
  fi
}

for idioma in ${CAPTURAS_IDIOMAS:-en es}; do
  mkdir -p "resources/Ayuda/$idioma/img"
  for escala in ${CAPTURAS_ESCALAS:-1 2}; do
    echo "== $idioma x$escala"
    # The emulator against qivosim: the sample script's two cards, added with /missing.
    if quiere emulador; then
      arranca qivosim "$bin/qivosim" --port 0 --map "$bin/sample.map" --no-lamp-test
      puerto=""
      for _ in $(seq 50); do
        puerto=$(sed -n 's/.*qivosim listening on UDP port \([0-9]*\).*/\1/p' "$tmp/qivosim.log" | head -n 1)
        [ -n "$puerto" ] && break
        sleep 0.1
      done
      [ -n "$puerto" ] || { echo "capturas: qivosim did not start:" >&2; cat "$tmp/qivosim.log" >&2; exit 1; }
      captura "$idioma" "$escala" emulador "$bin/qivoemulator" 127.0.0.1 "$puerto" /missing
      para
    fi

    # The CAN tools against cansim (one dimmer, 5001, and one servo module, 5002).
    if quiere canhalvex || quiere cantrelmont; then
      gw=$(puerto_libre); tool=$(puerto_libre)
      arranca cansim "$bin/cansim" --port "$gw" --tool-port "$tool"
      sleep 0.5
      if quiere canhalvex; then captura "$idioma" "$escala" canhalvex "$bin/CANHalvex" 127.0.0.1 "$gw" "$tool" 0; fi
      if quiere cantrelmont; then captura "$idioma" "$escala" cantrelmont "$bin/CANTrelmont" 127.0.0.1 "$gw" "$tool" 0; fi
      para
    fi
    # The monitor with traffic.
    if quiere orvetta; then
      gw=$(puerto_libre); tool=$(puerto_libre)
      arranca cansim "$bin/cansim" --port "$gw" --tool-port "$tool" --traffic 120 --seconds 60
      captura "$idioma" "$escala" orvetta "$bin/Orvetta" 127.0.0.1 "$gw" "$tool" 0
      para
    fi

    # The USB tool, with no card plugged in.
    if quiere usbhalvex; then captura "$idioma" "$escala" usbhalvex "$bin/USBHalvex"; fi
  done
done

touch "$tmp/hechas"
if command -v optipng >/dev/null; then
  echo "== optipng"
  # Only the pictures taken now; the others were optimised when they were taken.
  xargs -r -d '\n' optipng -quiet -o2 -strip all < "$tmp/hechas"
else
  echo "capturas: optipng is not installed: the pictures are left as Qt wrote them" >&2
fi
du -ch resources/Ayuda/*/img/*.png | tail -n 1
