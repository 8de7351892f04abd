# Thin wrapper around CMake. `make` builds build/rinktool and build/rinktool-sample
# (with AddressSanitizer and UndefinedBehaviorSanitizer, as the tests use them).
BUILD    ?= build
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE    ?= cmake
DEMO_DIR ?= $(BUILD)/demo-league

.PHONY: all configure test demo clean

all: configure
	$(CMAKE) --build $(BUILD) -j $(JOBS)

configure:
	@test -f $(BUILD)/CMakeCache.txt || \
	  $(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Debug -DRINKTOOL_SANITIZE=ON

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: all
	rm -rf $(DEMO_DIR)
	$(BUILD)/rinktool-sample $(DEMO_DIR)
	cd $(DEMO_DIR) && ASAN_OPTIONS=detect_leaks=0 ../rinktool

clean:
	rm -rf $(BUILD)
