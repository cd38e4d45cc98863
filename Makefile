# The README's commands. Each installs what is missing (Debian 12 packages), builds, then runs.
#   make run    build and run the main program
#   make test   build and run the whole test suite
#   make asan   the test suite built with AddressSanitizer and UndefinedBehaviorSanitizer
#   make tsan   the tests of worker threads built with ThreadSanitizer
#   make fuzz   build the fuzz targets with clang and run each for a short time
JOBS      ?= $(shell nproc)
BUILD     ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
TSAN_BUILD ?= build-tsan
FUZZ_SECONDS ?= 4

.PHONY: all deps deps-test configure build run test asan tsan fuzz clean

all: build

deps:
	@./tools/install-deps

deps-test:
	@./tools/install-deps test

configure:
	cmake -S . -B $(BUILD) -G Ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@./tools/run-main $(BUILD)

test: deps-test configure
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 600

asan: deps-test
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOR_SANITIZE=ON -DQUOR_BENCH=OFF \
	      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure --timeout 900

# Only the tests that run worker threads (the zone worker and the polygon engine it shares).
tsan: deps-test
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOR_TSAN=ON -DQUOR_BENCH=OFF \
	      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target routing_tests
	TSAN_OPTIONS=halt_on_error=1 $(TSAN_BUILD)/bin/routing_tests \
	  --gtest_filter='ZoneJob.*:ZONEGEN.*:PolygonBoolean.ThreadsShareTheEngine'

fuzz: deps-test
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOR_FUZZ=ON -DQUOR_BENCH=OFF \
	      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	@./tools/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
