# The two commands of the README: `make run` and `make test`.
# Both install what is missing, then build with CMake.
#
#   make run    build the game and start it
#   make test   the whole suite in the normal build, again under the address
#               and undefined-behaviour sanitizers, then each fuzz target for
#               a bounded time
#   make bench  the benchmarks: the rules, then the game as a player meets it
#   make install  build, then install the game into PREFIX (~/.local unless
#               PREFIX= says otherwise): the executable, its sounds, the
#               desktop entry, the icons, the AppStream data, the manual page
#   make package  build, then make the Debian package build/package/krombiki_*.deb

JOBS ?= $(shell nproc)
BIN := build/default/bin
PREFIX ?= $(HOME)/.local

.PHONY: all setup build run test test-default test-asan test-fuzz bench install package clean

all: build

setup:
	@./scripts/setup.sh

build: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

run: build
	@$(BIN)/krombiki

test: test-default test-asan test-fuzz

test-default: build
	@ctest --preset default -j $(JOBS)

test-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

test-fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@ctest --preset fuzz -j $(JOBS)

bench: build
	@$(BIN)/krombiki_bench
	@./bench/run_all.sh build/default

install: build
	@cmake --install build/default --prefix "$(PREFIX)"

package: build
	@cd build/default && cpack -G DEB -B "$(CURDIR)/build/package"
	@ls build/package/*.deb

clean:
	rm -rf build
