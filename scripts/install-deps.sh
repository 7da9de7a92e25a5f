#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running ORVITA need.
# Only packages that are missing are installed, so a second run is quick and
# needs no network. Runs as root, or through sudo when that is available.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ clang libclang-rt-14-dev make pkg-config clang-format
  # test and benchmark libraries
  libgtest-dev libgmock-dev libbenchmark-dev
  # Qt 6 and what offscreen rendering needs
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-translations-l10n
  libqt6printsupport6 fonts-dejavu-core xvfb xauth
  # checking our output: PDF pages, independent dBASE readers
  poppler-utils python3 python3-dbf python3-dbfread libdbd-xbase-perl
  # iCalendar: libical for reading and writing, independent readers for the tests
  libical-dev python3-icalendar python3-dateutil
  # an independent vCard reader and writer, and an address book program, for the vCard checks
  python3-vobject abook
  # a spreadsheet reading the mail-merge control file, headless
  libreoffice-calc-nogui
  # checking the installer's menu entries, the desktop entry and the AppStream file
  desktop-file-utils appstream
  # orvita-cli's manual page (rendered by man in the tests) and the Debian package
  man-db groff-base dpkg-dev fakeroot file
  # a session bus of their own for the tests of desktop notifications
  dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
run_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@";
  elif command -v sudo >/dev/null 2>&1; then sudo "$@";
  else echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; fi
}
export DEBIAN_FRONTEND=noninteractive
run_root apt-get update -qq
run_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
