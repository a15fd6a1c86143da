# ZUVO Duzov: `make run` starts the app, `make test` runs every test.
# Both install whatever is missing first (Debian packages, npm ci).

SHELL := /bin/bash
BUILD_DIR := build
JOBS ?= $(shell nproc)
DUZOV_ENV := DUZOV_DEVICE_PREFIX DUZOV_FALLBACK_PASSPHRASE DUZOV_SCRAMBLE_KEY DUZOV_DB_PASSPHRASE DUZOV_DEFAULT_ADMIN_PASSWORD

.PHONY: setup pages host tidy build run test check-format test-host test-pages test-browser test-window bench format clean
.PHONY: sanitize-build test-sanitize fuzz-build fuzz test-fuzz-corpus
.PHONY: test-windows soak package package-test

setup:
	@bash scripts/setup.sh

# The pages' production build, which the host embeds. The DUZOV_* build settings
# reach it through the environment. Vite alone: check-format runs the type checker over the
# same sources, so make test does not run it twice (npm run build still does both).
pages: setup
	cd pages && npx vite build

# The host embeds the pages' build, so the pages come first (make builds each target
# once per run; a host built before the pages would keep the stand-in page).
host: pages
	cmake --preset default -DDUZOV_WERROR=ON >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS)

# clang-tidy (.clang-tidy) over the host's own code: the portable core, the Linux window and the
# tools; the tests and fuzz targets are left out. The builds compile their sources in batches
# (unity builds), so tidy reads the compile commands of its own configure-only folder, one per
# source file; it needs no build and no pages.
TIDY_DIR := build-tidy
TIDY_SOURCES := ^$(CURDIR)/host/(core|tools|platform/linux)/(?!tests/)

# clang-tidy 22 leaves the system headers' declarations out of its matching, which makes it four
# times as fast here as Debian's default clang-tidy 14; setup installs it where the archive has it
# and the older one stands in otherwise.
CLANG_TIDY = $(shell command -v clang-tidy-22 || echo clang-tidy)
RUN_CLANG_TIDY = $(shell command -v run-clang-tidy-22 || echo run-clang-tidy)

tidy: setup
	cmake --preset tidy -DDUZOV_WERROR=ON >/dev/null
	$(RUN_CLANG_TIDY) -clang-tidy-binary $(CLANG_TIDY) -p $(TIDY_DIR) -j $(JOBS) -quiet '$(TIDY_SOURCES)' >$(TIDY_DIR)/tidy.log 2>&1 || \
	  { grep -E -A3 '(warning|error):' $(TIDY_DIR)/tidy.log; echo "make tidy: clang-tidy found the above"; exit 1; }

build: pages host

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "zuvo-duzov: no display to open the window on (set DISPLAY, or run under xvfb-run)"; exit 1; fi
	./$(BUILD_DIR)/zuvo-duzov

check-format: setup
	clang-format --dry-run -Werror $$(git ls-files 'host/*.cpp' 'host/*.hpp' 'host/*.h')
	cd pages && npm run lint && npm run typecheck

test-host: host
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test-pages: host
	cd pages && npm test

test-browser: pages
	cd pages && npm run test:browser

# The power-cut test kills the program this many times in `make test`; `make soak` runs more.
POWER_CUTS ?= 15

test-window: build
	cd pages && DUZOV_POWER_CUTS=$(POWER_CUTS) npm run test:window

# The host's unit tests once more, under AddressSanitizer and UndefinedBehaviorSanitizer, and the
# fuzz targets once over their corpus: one clang build serves both, the fuzz build unoptimised
# (preset "sanitize-clang"), which compiles in less than half the time and still runs the tests
# in seconds. (The "sanitize" preset builds the same tests with gcc, by hand.)
SANITIZE_DIR := build-sanitize-clang

sanitize-build: setup
	cmake --preset sanitize-clang >/dev/null
	cmake --build $(SANITIZE_DIR) -j $(JOBS) --target duzov_fuzzers duzov_core_tests

test-sanitize: sanitize-build
	LSAN_OPTIONS=suppressions=$(CURDIR)/host/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
	  $(SANITIZE_DIR)/host/tests/duzov_core_tests --gtest_brief=1

# libFuzzer targets (host/fuzz): `make fuzz` runs each for FUZZ_SECONDS and prints executions and
# coverage, built optimised; test-fuzz-corpus runs make test's build of them once over each
# corpus of seeds and kept crashes.
FUZZ_SECONDS ?= 60

fuzz-build: setup
	cmake --preset fuzz >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target duzov_fuzzers duzov_core_tests

fuzz: fuzz-build
	bash host/fuzz/run_fuzzers.sh fuzz $(FUZZ_SECONDS)

test-fuzz-corpus: sanitize-build
	FUZZ_BUILD_DIR=$(SANITIZE_DIR) bash host/fuzz/run_fuzzers.sh corpus

# The portable core and the Windows system pieces (host/platform/windows), cross-built with
# mingw-w64 and run under Wine. A console program needs no display; the Wine prefix lives in the
# build folder, made once, without Wine's Mono and Gecko (nothing here uses .NET or HTML).
WINDOWS_BUILD_DIR := build-windows
WINE := $(shell command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
WINE_ENV := WINEPREFIX=$(abspath $(WINDOWS_BUILD_DIR))/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=

test-windows: setup
	cmake --preset windows -B $(WINDOWS_BUILD_DIR) >/dev/null
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS) --target duzov_windows_tests
	@test -d $(WINDOWS_BUILD_DIR)/wine-prefix || $(WINE_ENV) $(WINE) wineboot -i
	$(WINE_ENV) $(WINE) $(WINDOWS_BUILD_DIR)/host/platform/windows/tests/duzov_windows_tests.exe --gtest_brief=1

# Each stage in turn, its time printed at its end (scripts/test-stages.sh).
TEST_STAGES := setup check-format tidy test-host test-sanitize test-fuzz-corpus test-windows \
               test-pages test-browser test-window

test:
	@bash scripts/test-stages.sh $(TEST_STAGES)
	@echo "make test: all checks and tests passed"

# The long runs kept out of `make test`: the power-cut test with 50 cuts, the venue's counter
# programs through 20 rounds of the server's and the counters' failures, and the benchmarks'
# fills (make bench).
soak: build
	cd pages && DUZOV_POWER_CUTS=50 npx vitest run --config vitest.window.config.ts e2e/window/powerCut.test.ts
	cd pages && DUZOV_UPGRADE_TICKETS=100000 npx vitest run --config vitest.window.config.ts e2e/window/upgrade.test.ts
	DUZOV_VENUE_PASSES=20 $(BUILD_DIR)/host/tests/duzov_venue_counter_processes_tests --gtest_brief=1
	bash scripts/bench.sh

bench: build
	bash scripts/bench.sh

# The Debian package, build/package/zuvo-duzov_<version>_amd64.deb: CPack's DEB generator over
# the build above (host/platform/linux/package), so packing compiles nothing again.
PACKAGE_DIR := $(BUILD_DIR)/package

package: build
	rm -rf $(PACKAGE_DIR)
	cd $(BUILD_DIR) && cpack -G DEB -B $(CURDIR)/$(PACKAGE_DIR) >cpack.log 2>&1 || \
	  { cat cpack.log; echo "make package: cpack failed (log above, also in $(BUILD_DIR)/cpack.log)"; exit 1; }
	@echo "make package: $$(ls $(PACKAGE_DIR)/*.deb)"

# lintian and the desktop's checkers over the package, then apt-get installs it, an ordinary
# user starts it from its menu entry under Xvfb and sells a ticket, and apt-get removes it
# (pages/e2e/package). It installs into this machine, so it needs root, as CI has.
package-test: package
	cd pages && npx vitest run --config vitest.package.config.ts

format: setup
	clang-format -i $$(git ls-files 'host/*.cpp' 'host/*.hpp' 'host/*.h')
	cd pages && npm run format

clean:
	rm -rf $(BUILD_DIR) $(TIDY_DIR) build-core build-sanitize build-sanitize-clang build-fuzz build-windows pages/dist
