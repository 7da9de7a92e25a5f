#!/usr/bin/env bash
# orvita-dist-data takes options as options: --help prints the usage and
# creates nothing, an unknown option is refused with the usage, and after
# "--" a directory may start with a dash.
#   dist_data_arguments.sh BUILD_DIR
set -euo pipefail
tool=${1:?build directory}/orvita-dist-data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

out=$("$tool" --help) || fail "--help exits with $?"
[[ $out == usage:* ]] || fail "--help prints no usage: $out"

status=0
err=$("$tool" --bogus 2>&1 >/dev/null) || status=$?
[ "$status" -eq 2 ] || fail "an unknown option exits with $status"
[[ $err == *"unknown option --bogus"*usage:* ]] || fail "an unknown option is not told: $err"

status=0
"$tool" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "no directory exits with $status"
[ -z "$(ls -A)" ] || fail "refused calls left: $(ls -A)"

"$tool" -- -daten || fail "a directory after -- is refused"
for table in ADRESSEN KATGORI TERMINE; do
  ls -- -daten | grep -qi "^$table\.dbf$" || fail "-daten lacks $table: $(ls -- -daten)"
done
echo "ok"
