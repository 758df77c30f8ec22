# make run : install what is missing, build, stage the program folder and start the program.
# make test: install what is missing, build and run every test.
BUILD ?= build
SANITIZE ?= OFF
JOBS ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all deps configure build test run clean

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

clean:
	rm -rf build build-asan
