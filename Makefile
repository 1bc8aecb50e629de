# The commands of the README. Each installs the Debian packages it needs and
# no others (scripts/setup.sh), then builds with CMake.
#
#   make run    the player's command: build the game alone (its sounds and
#               icons, no tests) in build/game and start it
#   make install  the same build, then install the game into PREFIX
#               (~/.local unless PREFIX= says otherwise): the executable, its
#               sounds, the desktop entry, the icons, the AppStream data, the
#               manual page
#   make package  the same build, then the Debian package build/package/krombiki_*.deb
#   make test   the developer's command: the game with every test in
#               build/default, the whole suite there, again under the address
#               and undefined-behaviour sanitizers, then each fuzz target for
#               a bounded time
#   make bench  the benchmarks: the rules, then the game as a player meets it

JOBS ?= $(shell nproc)
# CMake's own make runs below this one: without this it would name every
# folder it enters and leaves.
MAKEFLAGS += --no-print-directory
GAME_BIN := build/game/bin
BIN := build/default/bin
PREFIX ?= $(HOME)/.local
# The player's commands (run, install, package) say in one line what each
# step installs or builds, and keep the whole output of the steps here; it is
# shown in full only when a step fails. Each command started from a shell
# starts it afresh; the make that `make package` runs below it goes on with
# it (it has the tree's folder in KRB_LOG_STARTED).
LOG := build/make.log
ifneq ($(KRB_LOG_STARTED),$(CURDIR))
  $(shell mkdir -p build && : >$(LOG))
  export KRB_LOG_STARTED := $(CURDIR)
endif
# $(call step,WHAT,COMMAND): the line WHAT, COMMAND's output into the log, and
# the log on the terminal when COMMAND fails.
step = echo "$(1)"; { $(2); } >>$(LOG) 2>&1 || { cat $(LOG); echo "Failed: $(1) (all of it is in $(LOG))" >&2; exit 1; }

.PHONY: all setup-game setup-package setup game run build test test-default test-asan test-fuzz bench install package clean

all: game

setup-game:
	@./scripts/setup.sh --log $(LOG) game

setup-package:
	@./scripts/setup.sh --log $(LOG) package

setup:
	@./scripts/setup.sh tests

# The game alone: no test, benchmark or fuzz library is looked for.
game: setup-game
	@$(call step,Configuring the game's build in build/game,cmake --preset game)
	@$(call step,Building the game in build/game (its sounds and icons too),cmake --build --preset game -j $(JOBS))

run: game
	@echo "Starting the game: $(GAME_BIN)/krombiki"
	@$(GAME_BIN)/krombiki

# The game with its tests and benchmarks.
build: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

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

install: game
	@$(call step,Installing the game into $(PREFIX),cmake --install build/game --prefix "$(PREFIX)")

package: setup-package
	@$(MAKE) --no-print-directory game
	@$(call step,Making the Debian package in build/package,cd build/game && cpack -G DEB -B "$(CURDIR)/build/package")
	@ls build/package/*.deb

clean:
	rm -rf build
