# The two commands of the README: `make run` and `make test`. Both install what is missing,
# configure, build and run.
BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test bench deps build build-asan clean web serve-web bench-web

deps:
	@bash scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/circulus

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCIRCULUS_SANITIZE=ON -DCIRCULUS_WERROR=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test: deps
	cmake -S . -B $(BUILD) -DCIRCULUS_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) build-asan
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DCIRCULUS_BENCH=ON -DCIRCULUS_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# The simulator as a static web page (index.html and the one-file circulus-one-file.html).
web: deps
	bash scripts/build_web.sh $(WEB_BUILD) $(JOBS)

# The page on this machine only: http://127.0.0.1:$(WEB_PORT)/
serve-web: web
	node scripts/serve_web.mjs $(WEB_BUILD) $(WEB_PORT)

# The picture step as WebAssembly under node beside the native build.
bench-web: deps
	bash bench/web_vs_native.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(WEB_BUILD) build-web-bench
