#!/usr/bin/env bash
# The bash completion of the suite's commands, as bash-completion runs it: options and their
# values read from each program's --help, qivomap's commands, and the files qivotest and qivomap
# read. Usage: completado.sh FOLDER-OF-THE-PROGRAMS SCRIPT
set -u
bin=$1 script=$2
comun=/usr/share/bash-completion/bash_completion
if [ ! -r "$comun" ]; then
  echo "Skipped: bash-completion is not installed"; exit 77
fi
# shellcheck disable=SC1090
source "$comun"
# shellcheck disable=SC1090
source "$script"

fallos=0
# completa EXPECTED WORD...: the last word is the one being completed.
completa() {
  local esperado=$1; shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _qivo_suite "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local obtenido
  obtenido=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' ')
  if [ "$obtenido" != "$esperado" ]; then
    echo "FAIL: ${COMP_WORDS[*]}| gave '$obtenido', expected '$esperado'"; fallos=1
  else
    echo "ok: ${COMP_WORDS[*]}| $obtenido"
  fi
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/sub"
touch "$tmp/cabina.map" "$tmp/cabina.ssi" "$tmp/piloto.qt"
cd "$tmp" || exit 1

completa "--map" "$bin/qivosim" --ma
completa "--no-lamp-test --no-loopback" "$bin/qivosim" --no
completa "canet peak" "$bin/cansim" --layout ""
completa "canet" "$bin/cansim" --layout=c
completa "en es" "$bin/CANHalvex" --lang ""
completa "--lang" "$bin/qivoemulator" --la
completa "--panel" "$bin/qivoemulator" --pan
completa "--help" "$bin/USBHalvex" --version --he
completa "check diff show verify" "$bin/qivomap" ""
completa "verify" "$bin/qivomap" --json ve
completa "cabina.ssi sub" "$bin/qivomap" verify ""
completa "cabina.map sub" "$bin/qivomap" --var 3 show ""
completa "piloto.qt sub" "$bin/qivotest" --server 127.0.0.1 ""
completa "cabina.map sub" "$bin/qivosim" --map ""
completa "8093" "$bin/qivoemulator" --web ""
completa "/missing" "$bin/qivoemulator" 192.168.1.20 /
completa "/missing" "$bin/qivoemulator" ""
completa "cabina.map cabina.ssi piloto.qt sub" "$bin/qivotest" --junit ""
exit $fallos
