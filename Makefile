# The commands of the README: `make run`, `make test`, `make golden`, `make bench`. Each installs
# what it is missing (scripts/deps.sh: `run` only what building and running needs), configures,
# builds and runs. `make package` builds the Debian package in $(BUILD).
BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The suite's builds (plain, sanitized, fuzz, the page) compile through ccache where it is
# installed (deps.sh test installs it), so that a fresh clone of a tree built before compiles
# only what changed. Paths are taken relative to the clone, so that another clone's objects
# serve; set CCACHE_DISABLE=1 for a build from nothing.
CCACHE := $(shell command -v ccache 2>/dev/null)
LAUNCHER = -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: run test test-under-load build-test golden bench fuzz package deps deps-run deps-package deps-web build build-asan clean web serve-web bench-web

deps:
	@bash scripts/deps.sh test

deps-run:
	@bash scripts/deps.sh run

deps-package:
	@bash scripts/deps.sh package

deps-web:
	@bash scripts/deps.sh web

build: deps-run
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: deps-run
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target circulus
	./$(BUILD)/circulus

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCIRCULUS_SANITIZE=ON -DCIRCULUS_WERROR=ON -DCMAKE_BUILD_TYPE=Debug $(LAUNCHER)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The build that the suite runs in: warnings as errors, the benchmarks, the web page.
build-test: deps
	cmake -S . -B $(BUILD) -DCIRCULUS_WERROR=ON -DCIRCULUS_BENCH=ON -DCIRCULUS_WEB_BUILD=$(abspath $(BUILD))/web-page \
	  $(LAUNCHER) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	@# The web page built once, before the tests rather than beside them (where the tool chain is).
	@if command -v emcmake >/dev/null 2>&1; then CIRCULUS_ICONS=$(abspath $(BUILD))/icons bash scripts/build_web.sh $(BUILD)/web-page $(JOBS) -DCIRCULUS_WERROR=ON $(LAUNCHER); fi

test: build-test
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)
	$(MAKE) build-asan
	cd $(ASAN_BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The suite of both builds of `make test` while stress-ng keeps every core busy: a test that
# waits for a time rather than for its condition fails here.
test-under-load: build-test
	$(MAKE) build-asan
	bash scripts/test_under_load.sh $(JOBS) $(BUILD) $(ASAN_BUILD)

# Writes the screen of every golden session (tests/golden/NAME.args) to its NAME.screen; a new
# NAME.args gets its first screen. Read `git diff tests/golden` before committing.
golden: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target circulus
	cd $(BUILD) && GOLDEN_UPDATE=1 ctest -R '^golden\.' --no-tests=error -j $(JOBS)

package: deps-package
	bash packaging/build_deb.sh $(BUILD) $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DCIRCULUS_BENCH=ON -DCIRCULUS_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Every fuzz target (tests/fuzz) for FUZZ_SECONDS each, built by clang in a build of its own.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCIRCULUS_FUZZ=ON $(LAUNCHER)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target circulus_fuzzers
	bash tests/fuzz/run_fuzzers.sh $(FUZZ_BUILD)/tests/fuzz $(FUZZ_SECONDS)

# The simulator as a static web page, ready to publish in $(WEB_BUILD)/site/ (index.html, its
# program, service worker and icons, and the one-file circulus-one-file.html).
web: deps-web
	bash scripts/build_web.sh $(WEB_BUILD) $(JOBS)

# The page on this machine only: http://127.0.0.1:$(WEB_PORT)/
serve-web: web
	node scripts/serve_web.mjs $(WEB_BUILD)/site $(WEB_PORT)

# The picture step as WebAssembly under node beside the native build.
bench-web: deps
	bash bench/web_vs_native.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) build-web-bench
