# The two commands of the README: `make run` and `make test`.
# Both install what is missing, then build with CMake.

JOBS ?= $(shell nproc)
PRESET ?= default
BIN := build/$(PRESET)/bin

.PHONY: all setup configure build run test bench clean

all: build

setup:
	@./scripts/setup.sh

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	@$(BIN)/krombiki

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@$(BIN)/krombiki_bench

clean:
	rm -rf build
