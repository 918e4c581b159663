# Front door: every target installs what is missing first, then builds with the CMake presets.
JOBS ?= $(shell nproc)
ARGS ?=
# Seconds each fuzz target runs for `make fuzz`.
SECONDS ?= 60

.PHONY: setup build play test test-asan bench fuzz format clean

setup:
	@bash scripts/setup

build: setup
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

play: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target topple
	@./build/release/app/topple $(ARGS)

test: build
	@ctest --preset dev -j $(JOBS)

test-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

bench: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target topple_bench
	@./build/release/bench/topple_bench --benchmark_enable_random_interleaving=true $(ARGS)

fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@bash tools/fuzz/run $(SECONDS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
