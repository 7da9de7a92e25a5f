#!/usr/bin/env bash
# A distribution one user made can be installed by another: `make dist`'s
# script is run on the built programs, then every file SETUP.INI names and
# SETUP.INI itself are read as another Unix user (an unused uid with no
# groups). Changing users needs root; otherwise the test is skipped.
#   dist_readable_by_others.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=${1:?source directory}
build=${2:?build directory}

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: reading as another user needs root to change the user id"
  exit 77
fi
other=54321
if getent passwd "$other" >/dev/null; then
  echo "SKIP: uid $other belongs to a real user here"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
# The maker's umask must not decide what others can read.
(umask 077 && "$source_dir/scripts/make-dist.sh" "$build" "$work/dist" >/dev/null)

names=$(tr -d '\r' < "$work/dist/SETUP.INI" | sed -n 's/^DATEI[0-9]*=//p' | sort -u)
[ -n "$names" ] || { echo "SETUP.INI names no file"; exit 1; }
failed=0
for name in SETUP.INI $names; do
  if ! setpriv --reuid="$other" --regid="$other" --clear-groups -- cat "$work/dist/$name" >/dev/null 2>&1; then
    echo "uid $other cannot read $name ($(stat -c %A "$work/dist/$name"))"
    failed=1
  fi
done
exit $failed
