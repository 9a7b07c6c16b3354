# Nelk: a thin Makefile over CMake (Ninja generator).
#   make / make build   set up, configure (once) and build into build/
#   make run            build, then run build/nelk (without a display, its guided tour)
#   make test           build, then run the whole test suite
#   make test-asan      the unit tests again, built with ASan + UBSan into build-asan/
#   make test-tsan      the threading tests, built with ThreadSanitizer into build-tsan/
#   make bench          build, then run every benchmark program in build/bench/
#   make fuzz           build the fuzz targets with clang into build-fuzz/, run each FUZZ_SECONDS
#   make format         clang-format the C++ sources
#   make format-check   fail where a C++ source is not clang-formatted
#   make clean          remove the build trees

CMAKE ?= cmake
CTEST ?= ctest
JOBS ?= $(shell nproc)

# libbenchmark 1.7 takes a plain number of seconds.
BENCH_MIN_TIME ?= 0.2
BENCH_ARGS ?=

# Each fuzz/NAME_fuzz.cpp runs on its own copy of fuzz/corpus/NAME/ in build-fuzz/corpus/NAME/,
# which keeps what the runs add; crashing inputs land in build-fuzz/artifacts/NAME/.
FUZZ_SECONDS ?= 30
FUZZ_ARGS ?=
FUZZ_TARGETS := $(patsubst fuzz/%_fuzz.cpp,%,$(wildcard fuzz/*_fuzz.cpp))

ASAN_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

# The tests that send, post and call between threads, race threads into the run-time's one-time
# initialisation and its registry, or share semaphores, atoms and queues between threads.
TSAN_TESTS := ^(ThreadTest|MutexSem|CritSec|AtomThreads|BlockedGetMsg|QueueHandles|ZeqThreads|ZeqInitRuntime|ZeqRegistry)\.|Thread|^MessageLoop\.SentMessages|^(DialogBox|MessageBox)\.BadCalls
TSAN_ENV := TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/tsan.supp

FORMAT_DIRS := $(wildcard formats platform app runtime resources tools tests bench fuzz examples)

.DEFAULT_GOAL := build
.PHONY: setup build run test asan test-asan tsan test-tsan bench fuzz format format-check clean

# Debian packages; re-checked only when the script changes (or after make clean).
setup: build/.setup-done

build/.setup-done: scripts/setup-debian.sh
	bash scripts/setup-debian.sh
	@mkdir -p build
	@touch $@

# Configure only when the tree has no build.ninja; after that Ninja re-runs CMake itself.
build/build.ninja: | build/.setup-done
	$(CMAKE) -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release

build-asan/build.ninja: | build/.setup-done
	$(CMAKE) -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=asan

build-tsan/build.ninja: | build/.setup-done
	$(CMAKE) -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=tsan

build-fuzz/build.ninja: | build/.setup-done
	CC=clang CXX=clang++ $(CMAKE) -S . -B build-fuzz -G Ninja -DNELK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: build/.setup-done build/build.ninja
	$(CMAKE) --build build

# With a display, the program in its window; without one (neither DISPLAY nor WAYLAND_DISPLAY
# set), build/nelk-tour: the program on the headless display under its guided tour.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    echo ./build/nelk; ./build/nelk; \
	else \
	    echo "No display (DISPLAY and WAYLAND_DISPLAY are not set): a guided tour of Nelk on the headless display."; \
	    echo ./build/nelk-tour; ./build/nelk-tour; \
	fi

test: build
	$(CTEST) --test-dir build --output-on-failure --no-tests=error -j$(JOBS)

asan: build/.setup-done build-asan/build.ninja
	$(ASAN_ENV) $(CMAKE) --build build-asan

test-asan: asan
	$(ASAN_ENV) $(CTEST) --test-dir build-asan --output-on-failure --no-tests=error -j$(JOBS)

tsan: build/.setup-done build-tsan/build.ninja
	$(TSAN_ENV) $(CMAKE) --build build-tsan

test-tsan: tsan
	$(TSAN_ENV) $(CTEST) --test-dir build-tsan --output-on-failure --no-tests=error -j$(JOBS) -R '$(TSAN_TESTS)'

bench: build
	@for b in build/bench/*; do \
	    if [ -f "$$b" ] && [ -x "$$b" ]; then \
	        echo "== $$b"; \
	        "$$b" --benchmark_min_time=$(BENCH_MIN_TIME) $(BENCH_ARGS) || exit 1; \
	    fi; \
	done

fuzz: build/.setup-done build-fuzz/build.ninja
	$(CMAKE) --build build-fuzz --target fuzz
	@for t in $(FUZZ_TARGETS); do \
	    echo "== $$t ($(FUZZ_SECONDS) s)"; \
	    mkdir -p build-fuzz/corpus/$$t build-fuzz/artifacts/$$t; \
	    [ ! -d fuzz/corpus/$$t ] || cp -R fuzz/corpus/$$t/. build-fuzz/corpus/$$t/; \
	    dict=; [ ! -f fuzz/$$t.dict ] || dict=-dict=fuzz/$$t.dict; \
	    $(ASAN_ENV) ./build-fuzz/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	        -artifact_prefix=build-fuzz/artifacts/$$t/ $$dict $(FUZZ_ARGS) build-fuzz/corpus/$$t || exit 1; \
	done

format:
	@[ -n "$(FORMAT_DIRS)" ] || exit 0; \
	find $(FORMAT_DIRS) -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -r clang-format -i

# Fails, naming each file and line, where a C++ source is not as clang-format would write it.
format-check: build/.setup-done
	@[ -n "$(FORMAT_DIRS)" ] || exit 0; \
	find $(FORMAT_DIRS) -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -r clang-format --dry-run --Werror

clean:
	rm -rf build build-asan build-tsan build-fuzz
