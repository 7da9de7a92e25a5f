#!/usr/bin/env bash
# `make run` installs what building and running need, `make test` also the
# test tools: the build list of scripts/install-deps.sh names none of the
# tools only the tests use, the test list names every one of them.
set -u
script="$1/scripts/install-deps.sh"

# Used by the tests, the fuzz runs or the benchmarks only.
test_tools=(
  libreoffice-calc-nogui lintian python3-vobject python3-icalendar python3-dbf python3-dbfread
  libdbd-xbase-perl abook radicale xandikos nginx-light gnome-keyring libsecret-tools strace
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format xvfb
  poppler-utils desktop-file-utils appstream at-spi2-core python3-pyatspi
)

build_list=$("$script" --print) || { echo "FAIL: install-deps.sh --print did not run"; exit 1; }
test_list=$("$script" --test --print) || { echo "FAIL: install-deps.sh --test --print did not run"; exit 1; }

failed=0
has() { grep -qxF -- "$2" <<<"$1"; }
for tool in "${test_tools[@]}"; do
  if has "$build_list" "$tool"; then
    echo "FAIL: the build list (make run) installs the test tool $tool"
    failed=1
  fi
  if ! has "$test_list" "$tool"; then
    echo "FAIL: the test list (make test) does not install $tool"
    failed=1
  fi
done
# What building needs comes with the tests too.
while read -r package; do
  has "$test_list" "$package" || { echo "FAIL: the test list lacks the build package $package"; failed=1; }
done <<<"$build_list"
has "$build_list" qt6-base-dev || { echo "FAIL: the build list lacks qt6-base-dev"; failed=1; }

[ "$failed" -eq 0 ] && echo "install-deps: build list without test tools, test list with them"
exit "$failed"
