#!/usr/bin/env bash
# Builds the distribution directory the installer runs from:
#   make-dist.sh BUILD_DIR DIST_DIR
# BUILD_DIR is a configured and built tree (orvita, cli/orvita-cli,
# setup/setup, orvita-dist-data).
# DIST_DIR is made afresh with the programs, the icon, the help manual, the
# default ORVITA.INI, the empty tables and a SETUP.INI naming all of them.
set -euo pipefail

build=${1:?build directory}
dist=${2:?distribution directory}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

rm -rf "$dist"
mkdir -p "$dist"
# Another user installs from it too: everything in it is readable by all (it
# holds no personal data), whatever the umask.
chmod 0755 "$dist"

program_files=(orvita orvita-cli setup orvita.png)
for p in orvita cli/orvita-cli setup/setup; do
  name=$(basename "$p")
  install -m 0755 "$build/$p" "$dist/$name"
  strip --strip-debug "$dist/$name" 2>/dev/null || true
done
install -m 0644 "$source_dir/resources/icons/orvita.png" "$dist/orvita.png"
# The installer's manual page, for `man -l setup.1`; not itself installed.
if [ -f "$build/man/setup.1" ]; then
  install -m 0644 "$build/man/setup.1" "$dist/setup.1"
fi
for page in "$source_dir"/resources/help/*.html; do
  install -m 0644 "$page" "$dist/"
  program_files+=("$(basename "$page")")
done

windows_files=(ORVITA.INI)
install -m 0644 "$source_dir/dist/ORVITA.INI" "$dist/ORVITA.INI"

"$build/orvita-dist-data" "$dist"
data_files=()
for f in "$dist"/*.DBF "$dist"/*.DBT; do
  [ -e "$f" ] || continue
  # The program creates its tables for its owner only; these are empty.
  chmod 0644 "$f"
  data_files+=("$(basename "$f")")
done

total=0
for f in "${program_files[@]}" "${windows_files[@]}" "${data_files[@]}"; do
  total=$((total + $(stat -c %s "$dist/$f")))
done

section() { # name files...
  local name=$1; shift
  printf '[%s]\r\nDATEIEN=%d\r\n' "$name" "$#"
  local i=1
  for f in "$@"; do printf 'DATEI%d=%s\r\n' "$i" "$f"; i=$((i + 1)); done
  printf '\r\n'
}

{
  printf '[OPTIONEN]\r\nZIELVERZEICHNIS=ORVITA\r\nGROESSE=%d\r\nINIFILENAME=ORVITA.INI\r\n\r\n' "$total"
  section PROGRAMM "${program_files[@]}"
  section WINDOWS "${windows_files[@]}"
  section DATEN "${data_files[@]}"
  printf '[PROGMANGRUPPEN]\r\nGRUPPE=ORVITA\r\nDATEIEN=1\r\nDATEI1=orvita\r\n'
} > "$dist/SETUP.INI"
chmod 0644 "$dist/SETUP.INI"

echo "make-dist: $dist ($total bytes to install)"
