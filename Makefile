# make run : install what is missing, build, stage the program folder and start the program.
# make test: install what is missing, build and run every test.
BUILD ?= build
SANITIZE ?= OFF
JOBS ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all deps configure build test run fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD) $(if $(GENERATOR),-G Ninja) -DORVO_SANITIZE=$(SANITIZE); \
	fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: build
	$(BUILD)/Brivane/brivane

# Every reader of outside data under libFuzzer for a short while, on its seed corpus (clang).
fuzz: deps
	@if [ ! -f build-fuzz/CMakeCache.txt ]; then \
	  CC=clang CXX=clang++ cmake -S . -B build-fuzz $(if $(GENERATOR),-G Ninja) -DORVO_SANITIZE=ON -DORVO_FUZZ=ON; \
	else \
	  cmake -S . -B build-fuzz -DORVO_SANITIZE=ON -DORVO_FUZZ=ON >/dev/null; \
	fi
	cmake --build build-fuzz -j $(JOBS)
	ctest --test-dir build-fuzz -L fuzz --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-asan build-clang build-fuzz
