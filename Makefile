# Two commands on a fresh Debian machine: `make run` and `make test`.
# Each installs what is missing, configures and builds by itself.

JOBS    ?= $(shell nproc)
GEN     := -G Ninja
RELEASE := build/release
TESTB   := build/test
FUZZB   := build/fuzz
DIST    := build/dist

.PHONY: all deps test-deps build run dist deb test test-build fuzz bench format format-check clean

all: build

# What building and running need; the tests, fuzz runs and benchmarks need more.
deps:
	@./scripts/install-deps.sh

test-deps:
	@./scripts/install-deps.sh --test

$(RELEASE)/build.ninja: | deps
	cmake -S . -B $(RELEASE) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVITA_TESTS=OFF -DORVITA_BENCH=OFF

build: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)

run: build
	@if [ -x $(RELEASE)/orvita ]; then exec $(RELEASE)/orvita; \
	else echo "orvita: build/release/orvita was not built."; exit 1; fi

# The distribution directory the installer runs from: programs, SETUP.INI,
# default settings, empty tables, manual and icon.
dist: build
	./scripts/make-dist.sh $(RELEASE) $(DIST)

# The Debian package build/release/orvita_VERSION_ARCH.deb, made by CPack from
# what `cmake --install` puts in place. It needs a maintainer: configure with
# -DORVITA_MAINTAINER="Name <address>" or set DEBFULLNAME and DEBEMAIL.
# `make test` makes one and checks it with lintian (scripts/check-package.sh).
deb: build
	cd $(RELEASE) && cpack -G DEB

# The test build runs under AddressSanitizer and UndefinedBehaviorSanitizer.
$(TESTB)/build.ninja: | test-deps
	cmake -S . -B $(TESTB) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DORVITA_SANITIZE=ON -DORVITA_BENCH=OFF

# The fuzz targets need clang's libFuzzer; each gets a bounded run.
$(FUZZB)/build.ninja: | test-deps
	CXX=clang++ cmake -S . -B $(FUZZB) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DORVITA_FUZZ=ON -DORVITA_SANITIZE=ON -DORVITA_BENCH=OFF

test-build: test-deps $(TESTB)/build.ninja
	cmake --build $(TESTB) -j $(JOBS)

fuzz: test-deps $(FUZZB)/build.ninja
	cmake --build $(FUZZB) -j $(JOBS)
	cd $(FUZZB) && ctest --output-on-failure -j $(JOBS)

test: format-check test-build build
	cd $(TESTB) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)
	./scripts/check-package.sh $(RELEASE)
	$(MAKE) fuzz

# The sources stay as .clang-format describes them; `make format` applies it.
format-check: test-deps
	@./scripts/format.sh --check

format: test-deps
	@./scripts/format.sh

# The benchmarks are part of the release build once asked for.
bench: test-deps build
	cmake -S . -B $(RELEASE) -DORVITA_BENCH=ON
	cmake --build $(RELEASE) -j $(JOBS)
	@for b in $(RELEASE)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build
