# Thin wrapper around CMake. `make` builds build/rinktool and build/rinktool-sample
# (with AddressSanitizer and UndefinedBehaviorSanitizer, as the tests use them).
BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE      ?= cmake
BUILD_DEMO ?= build-demo
DEMO_DIR   ?= $(BUILD_DEMO)/demo-league

.PHONY: all configure test demo clean

all: configure
	$(CMAKE) --build $(BUILD) -j $(JOBS)

# Warnings are errors here (and so in CI, which runs make test); a tree configured before
# that was the rule is configured again.
configure:
	@grep -qs '^RINKTOOL_WERROR:BOOL=ON' $(BUILD)/CMakeCache.txt || \
	  $(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Debug -DRINKTOOL_SANITIZE=ON -DRINKTOOL_WERROR=ON

# Everything: the Linux tests, then the Windows build's under Wine (make test-windows), both
# run whatever the other's outcome, then one line that counts them all. Each run leaves its
# results in ctest-results.xml in its tree; a run that leaves none is counted as failed.
TEST_RESULTS = ctest-results.xml

test: all
	@rm -f $(BUILD)/$(TEST_RESULTS) $(BUILD_WINDOWS)/$(TEST_RESULTS)
	@status=0; \
	  (cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --output-junit $(TEST_RESULTS)) || status=1; \
	  $(MAKE) --no-print-directory test-windows || status=1; \
	  $(CMAKE) -DLINUX_RESULTS=$(abspath $(BUILD))/$(TEST_RESULTS) \
	    -DWINDOWS_RESULTS=$(abspath $(BUILD_WINDOWS))/$(TEST_RESULTS) \
	    -P cmake/test_summary.cmake || status=1; \
	  exit $$status

# The first run: an optimised tree of its own with only the program and the generator
# (no test framework, no sanitizers), a fresh sample league, and the editor on it.
demo:
	$(CMAKE) -S . -B $(BUILD_DEMO) -DCMAKE_BUILD_TYPE=MinSizeRel -DRINKTOOL_SANITIZE=OFF \
	  -DRINKTOOL_TESTS=OFF -DRINKTOOL_FUZZ=OFF -DRINKTOOL_BENCH=OFF
	$(CMAKE) --build $(BUILD_DEMO) -j $(JOBS) --target rinktool rinktool-sample
	rm -rf $(DEMO_DIR)
	$(BUILD_DEMO)/rinktool-sample $(DEMO_DIR)
	$(BUILD_DEMO)/rinktool $(DEMO_DIR)

clean:
	rm -rf $(BUILD) $(BUILD_DEMO)

# Installing: a release tree without sanitizers or tests, installed under PREFIX, staged
# under DESTDIR when that is set: make install [PREFIX=/usr/local] [DESTDIR=/tmp/stage]
BUILD_RELEASE ?= build-release
PREFIX        ?= /usr/local
DESTDIR       ?=
CPACK         ?= cpack

define build_release
	$(CMAKE) -S . -B $(BUILD_RELEASE) -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DRINKTOOL_SANITIZE=OFF -DRINKTOOL_TESTS=OFF -DRINKTOOL_FUZZ=OFF
	$(CMAKE) --build $(BUILD_RELEASE) -j $(JOBS)
endef

.PHONY: install uninstall package

install:
	$(build_release)
	DESTDIR="$(DESTDIR)" $(CMAKE) --install $(BUILD_RELEASE) --prefix "$(PREFIX)" --strip

# Removes what the last install from $(BUILD_RELEASE) put in place: the files its manifest
# names (under PREFIX as it was then), staged under DESTDIR when that is given again.
uninstall:
	@test -f $(BUILD_RELEASE)/install_manifest.txt || \
	  { echo "uninstall: no $(BUILD_RELEASE)/install_manifest.txt: nothing was installed from this tree" >&2; exit 1; }
	@while IFS= read -r f || [ -n "$$f" ]; do rm -fv -- "$(DESTDIR)$$f"; done < $(BUILD_RELEASE)/install_manifest.txt

# The Debian package, built from the release tree; prints the path of the .deb.
package:
	$(build_release)
	rm -rf $(BUILD_RELEASE)/packages
	cd $(BUILD_RELEASE) && $(CPACK) -G DEB -B "$$PWD/packages"
	@ls -1 "$(abspath $(BUILD_RELEASE))"/packages/*.deb

# Benchmarks, apart from `make test` (they take a minute and their times are noisy): an
# optimised build in $(BUILD_BENCH), then the engine on the largest sample league and the
# editor under a pseudo-terminal, each figure beside its limit in one table; the import's
# memory and the site's speed beside the export. Needs
# libbenchmark-dev.
BUILD_BENCH ?= build-bench

.PHONY: bench

bench:
	$(CMAKE) -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=MinSizeRel -DRINKTOOL_SANITIZE=OFF \
	  -DRINKTOOL_TESTS=OFF -DRINKTOOL_FUZZ=OFF -DRINKTOOL_BENCH=ON
	$(CMAKE) --build $(BUILD_BENCH) -j $(JOBS) --target rinktool-bench rinktool-sample rinktool-export rinktool-import \
	  rinktool-site
	bash bench/import_memory.sh $(BUILD_BENCH)
	bash bench/site_speed.sh $(BUILD_BENCH)
	$(BUILD_BENCH)/bench/rinktool-bench

# Fuzzing, with clang: `make fuzz [FUZZTIME=600]` builds the session fuzzer in $(BUILD_FUZZ)
# and runs it that many seconds, growing its corpus there; `make fuzz-smoke` runs it one
# minute from the seeds alone, as `make test` does. Faulty inputs: $(BUILD_FUZZ)/fuzz-artifacts.
# `make fuzz-import [FUZZTIME=600]` fuzzes the import's CSV and JSON readers the same way,
# `make fuzz-filter [FUZZTIME=600]` the list filter's parser and evaluator.
BUILD_FUZZ ?= build-fuzz
FUZZTIME   ?= 600

.PHONY: fuzz fuzz-smoke fuzz-import fuzz-filter

fuzz:
	bash fuzz/run.sh $(BUILD_FUZZ) $(FUZZTIME)

fuzz-smoke:
	bash fuzz/run.sh $(BUILD_FUZZ) 60 --fresh

fuzz-import:
	FUZZ_TARGET=import bash fuzz/run.sh $(BUILD_FUZZ) $(FUZZTIME)

fuzz-filter:
	FUZZ_TARGET=filter bash fuzz/run.sh $(BUILD_FUZZ) $(FUZZTIME)

# Windows: the six programs cross-compiled with MinGW-w64 into $(BUILD_WINDOWS) (.exe,
# statically linked), their zip, and their tests under Wine. The Wine end-to-end test
# compares them with the Linux programs of $(BUILD).
BUILD_WINDOWS ?= build-windows

.PHONY: windows package-windows test-windows

# Warnings are errors here too; a tree configured before that was the rule is configured
# again.
windows:
	@grep -qs '^RINKTOOL_WERROR:BOOL=ON' $(BUILD_WINDOWS)/CMakeCache.txt || \
	  $(CMAKE) -S . -B $(BUILD_WINDOWS) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
	    -DCMAKE_BUILD_TYPE=Release -DRINKTOOL_SANITIZE=OFF -DRINKTOOL_WERROR=ON \
	    -DRINKTOOL_LINUX_BUILD=$(abspath $(BUILD))
	$(CMAKE) --build $(BUILD_WINDOWS) -j $(JOBS)

package-windows: windows
	rm -rf $(BUILD_WINDOWS)/packages
	cd $(BUILD_WINDOWS) && $(CPACK) -G ZIP -B "$$PWD/packages"
	@ls -1 "$(abspath $(BUILD_WINDOWS))"/packages/*.zip

# One Wine server for the whole run, ended by the run (and only this tree's).
test-windows: all windows
	$(BUILD_WINDOWS)/wine-run --start
	cd $(BUILD_WINDOWS) && ctest --output-on-failure -j $(JOBS) --output-junit $(TEST_RESULTS); \
	  status=$$?; ./wine-run --stop; exit $$status
