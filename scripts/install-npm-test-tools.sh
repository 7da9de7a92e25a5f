#!/usr/bin/env bash
# Installs the npm packages the tests use as independent references into a
# directory of the build (never into the source tree): date-holidays, the
# public holidays the holiday tests compare with. Quick when they are there.
# Usage: install-npm-test-tools.sh DIR
set -euo pipefail

dir=${1:?usage: install-npm-test-tools.sh DIR}
packages=(date-holidays@3.39.2)

if [ -f "$dir/node_modules/date-holidays/package.json" ]; then
  exit 0
fi

# Debian's nodejs and npm, unless a Node.js with npm is there already (its
# own packages would conflict with Debian's npm).
if ! command -v npm >/dev/null 2>&1; then
  run_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@";
    elif command -v sudo >/dev/null 2>&1; then sudo "$@";
    else echo "install-npm-test-tools: need root or sudo to install nodejs and npm" >&2; exit 1; fi
  }
  export DEBIAN_FRONTEND=noninteractive
  run_root apt-get update -qq
  run_root apt-get install -y -qq --no-install-recommends nodejs npm
fi

mkdir -p "$dir"
echo "install-npm-test-tools: installing ${packages[*]} into $dir"
npm install --prefix "$dir" --no-audit --no-fund --silent "${packages[@]}"
