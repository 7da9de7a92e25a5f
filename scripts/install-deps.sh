#!/usr/bin/env bash
# Installs the Debian packages that ORVITA needs. Without an argument: what
# building and running need (`make run`, `make build`). With --test: that and
# what the tests, the fuzz runs and the benchmarks need (`make test`).
# With --print: only list them, one a line, and install nothing.
# Only packages that are missing are installed, so a second run is quick and
# needs no network. Runs as root, or through sudo when that is available.
set -euo pipefail

build_packages=(
  # toolchain
  cmake ninja-build g++ make pkg-config
  # Qt 6, the German Qt dialogs, the fonts the windows are drawn with
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-translations-l10n
  libqt6printsupport6 fonts-dejavu-core
  # the printing system's answer to a print job (refused jobs are reported)
  libcups2-dev
  # iCalendar reading and writing
  libical-dev
  # the nearest Windows-1252 form of names in other scripts (transliteration)
  libicu-dev
  # the desktop's secret store for the sync password
  qtkeychain-qt6-dev
  # the Debian package (`make deb`)
  dpkg-dev fakeroot file
)

test_packages=(
  # the fuzz build, the format check
  clang libclang-rt-14-dev clang-format
  # test and benchmark libraries
  libgtest-dev libgmock-dev libbenchmark-dev
  # an X server for the tests that need a display
  xvfb xauth
  # checking our output: PDF pages, independent dBASE readers
  poppler-utils python3 python3-dbf python3-dbfread libdbd-xbase-perl
  # a printing system of the tests' own with a queue that writes PDF files
  cups printer-driver-cups-pdf
  # independent iCalendar readers for the tests
  python3-icalendar python3-dateutil
  # an independent vCard reader and writer, and an address book program, for the vCard checks
  python3-vobject abook
  # a spreadsheet reading the mail-merge control file, headless
  libreoffice-calc-nogui
  # checking the installer's menu entries, the desktop entry and the AppStream file;
  # GLib's own reader loads and starts the entries
  desktop-file-utils appstream python3-gi gir1.2-glib-2.0 libglib2.0-bin
  # checking the Debian package
  lintian
  # orvita-cli's manual page, rendered by man in the tests
  man-db groff-base
  # watching which files orvita-cli syncs, and in which order
  strace
  # a session bus of their own for the tests of desktop notifications
  dbus-daemon
  # the accessibility bus and a screen reader's view of the windows
  at-spi2-core python3-pyatspi
  # CardDAV/CalDAV servers for the sync tests (Xandikos behind nginx for its
  # password, and over TLS with a certificate made by openssl), Xandikos behind
  # lighttpd for Digest, a secret store of their own
  radicale xandikos nginx-light openssl lighttpd gnome-keyring libsecret-tools
)

# --print lists the packages (one a line) instead of installing them.
with_tests=false
print_only=false
for arg in "$@"; do
  case "$arg" in
    --test) with_tests=true ;;
    --print) print_only=true ;;
    *) echo "usage: install-deps.sh [--test] [--print]" >&2; exit 2 ;;
  esac
done

packages=("${build_packages[@]}")
if $with_tests; then
  packages+=("${test_packages[@]}")
fi

if $print_only; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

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
