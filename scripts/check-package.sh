#!/usr/bin/env bash
# Makes the Debian package from a configured and built release tree and
# checks it with lintian --pedantic: any error (E:) or warning (W:) fails.
#   check-package.sh RELEASE_BUILD_DIR
# Without a maintainer configured (ORVITA_MAINTAINER, DEBFULLNAME/DEBEMAIL)
# the package made for the check names a placeholder under the reserved
# .invalid domain; it is never shipped.
set -euo pipefail
build=${1:?release build directory}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

contact=$(sed -n 's/^ORVITA_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
args=()
if [ -z "$contact" ]; then
  args=(-D "CPACK_PACKAGE_CONTACT=ORVITA package check <package-check@orvita.invalid>")
fi
(cd "$build" && cpack -G DEB -B "$work" "${args[@]}" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/*.deb)

report=$(lintian --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' || true)
[ -z "$report" ] || echo "$report"
if grep -qE '^[EW]: ' <<< "$report"; then
  echo "check-package: lintian finds errors or warnings in $(basename "$deb")"
  exit 1
fi
echo "check-package: $(basename "$deb") has no lintian error or warning"
