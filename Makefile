# Front door: every target installs what is missing first, then builds with the CMake presets.
JOBS ?= $(shell nproc)
ARGS ?=
# Seconds each fuzz target runs for `make fuzz`.
SECONDS ?= 60
# The build tree whose program `make soak` and `make kill-test` play (release, dev or asan), and
# how long they go on.
BUILD ?= release
PLAYS ?= 3000
KILLS ?= 1000
# Where `make install` puts the game: PREFIX/bin/topple, and what it reads in PREFIX/share/topple.
PREFIX ?= /usr/local

# emscripten's tools find Debian's node modules here.
export NODE_PATH ?= /usr/share/nodejs

.PHONY: setup setup-web build play install test test-asan bench bench-web bench-page previews fuzz web play-web \
	test-web soak kill-test determinism format lint clean replays judge

setup:
	@bash scripts/setup

setup-web:
	@bash scripts/setup web

build: setup
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

play: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target topple
	@./build/release/app/topple $(ARGS)

install: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target topple
	@cmake --install build/release --prefix $(PREFIX)

test: build
	@ctest --preset dev -j $(JOBS)

# One clang tree serves the sanitizer suite and the fuzz targets: its libraries carry libFuzzer's
# coverage, which the tests run with too.
# FreeType, which reads the fonts, is built into it the same way, so that the font fuzzer sees
# inside it and AddressSanitizer checks it.
ASAN_FREETYPE = FT_CC=clang FT_AR=ar FT_CFLAGS="-O1 -g -fno-omit-frame-pointer -fsanitize=address \
	-fsanitize=fuzzer-no-link" JOBS=$(JOBS) bash scripts/freetype build/asan-deps
test-asan: setup
	@$(ASAN_FREETYPE)
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

bench: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target topple_bench
	@./build/release/bench/topple_bench --benchmark_enable_random_interleaving=true $(ARGS)

# Re-solves every level and rewrites content/replays (release build of the solver).
replays: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target topple_solver
	@JOBS=$(JOBS) bash tools/solver/replays build/release/tools/solver/topple_solver

# Plays every level many times as players of a few skills would and prints the table.
judge: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target topple_judge
	@./build/release/tools/judge/topple_judge --jobs $(JOBS) $(ARGS)

# A contact sheet per level, from the release build: build/release/previews/KIND_N_pages.png.
previews: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target topple
	@python3 tools/levels/previews.py build/release/app/topple build/release/previews

# The browser build's level build figures, under Node.
bench-web: web
	@cmake --build --preset web -j $(JOBS) --target topple_level_timing
	@cd build/web/bench/web && node --no-experimental-fetch topple_level_timing.js

# The page's first frames beside a three.js and cannon-es page's, in headless Chromium; and the
# bytes a first visit fetches.
bench-page: web
	@cd bench/web && npm ci --no-audit --no-fund --loglevel=error
	@node bench/web/bytes.mjs
	@node bench/web/first-frame.mjs $(or $(ROUNDS),7)

fuzz: setup
	@$(ASAN_FREETYPE)
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS) --target fuzz_targets
	@JOBS=$(JOBS) bash tools/fuzz/run $(SECONDS)

# The browser build: the desktop's atlas packer (and the desktop game the tests compare with) and
# Bullet and FreeType for the browser first, then emscripten.
web: setup-web
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS) --target topple topple_atlas
	@JOBS=$(JOBS) bash web/bullet build/web-deps
	@JOBS=$(JOBS) bash scripts/freetype build/web-deps
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

play-web: web
	@node web/serve.mjs $(or $(PORT),8000)

test-web: web
	@cd web && npm ci --no-audit --no-fund --loglevel=error
	@node --test web/tests/

# Long proofs on one build's program: thousands of plays restarting the game on shared data
# folders, and kills at random moments and within milliseconds of a save.
soak: setup
	@cmake --preset $(BUILD) >/dev/null
	@cmake --build --preset $(BUILD) -j $(JOBS) --target topple
	@python3 tools/proofs/soak.py --build $(BUILD) --plays $(PLAYS)

kill-test: setup
	@cmake --preset $(BUILD) >/dev/null
	@cmake --build --preset $(BUILD) -j $(JOBS) --target topple
	@python3 tools/proofs/kill_test.py --build $(BUILD) --kills $(KILLS)

# Every stored replay on every build already there (dev, release, asan, the browser's under Node).
determinism:
	@python3 tools/proofs/determinism.py

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# The gates CI runs before it builds: every tracked C++ file formatted, and clang-tidy's checks
# (.clang-tidy) clean over the code the game ships and its tools.
lint: setup
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
	@cmake --preset dev >/dev/null
	@JOBS=$(JOBS) bash scripts/tidy

clean:
	@rm -rf build
