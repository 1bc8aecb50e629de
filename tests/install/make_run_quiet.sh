#!/usr/bin/env bash
# `make run` says one line a step and keeps the rest in build/make.log: the
# README's command, run from a copy of the Makefile and the scripts, with
# apt-get, dpkg-query and cmake standing in for the real ones (each talks as
# much as the real one does: some 400 lines of dpkg, a build's lines):
#   - a package missing: one line names it, one line each for the build's
#     configuring and building and the game's start, and nothing else but
#     the game's own output; the log holds everything the tools said;
#   - nothing missing: no line about packages, and the log is new;
#   - the installation failing, and the build failing: the log is shown in
#     full, the step that failed is named, make fails and the game does not
#     start.
#   make_run_quiet.sh <source dir>
set -euo pipefail

src=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/krb-quiet.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

tree=$work/tree
mkdir -p "$tree" "$work/bin"
cp "$src/Makefile" "$tree/"
cp -r "$src/scripts" "$tree/"

# The stand-ins. FAKE_MISSING names the packages dpkg-query does not find;
# FAKE_APT and FAKE_BUILD are the exit statuses of the install and the build.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
for p in $FAKE_MISSING; do [ "$p" = "$3" ] && exit 1; done
printf 'install ok installed'
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
[ "$1" = install ] || exit 0
for i in $(seq 100); do
  printf 'Selecting previously unselected package dummy%s.\nPreparing to unpack dummy%s ...\nUnpacking dummy%s ...\nSetting up dummy%s ...\n' "$i" "$i" "$i" "$i"
done
exit "${FAKE_APT:-0}"
EOF
cat >"$work/bin/sudo" <<'EOF'
#!/bin/sh
exec "$@"
EOF
cat >"$work/bin/cmake" <<'EOF'
#!/bin/sh
if [ "$1" = --preset ]; then
  for i in $(seq 30); do echo "-- configuring step $i"; done
  exit 0
fi
for i in $(seq 120); do echo "[ $i%] Building CXX object part$i.cpp.o"; done
mkdir -p build/game/bin
printf '#!/bin/sh\necho "the game runs"\n' >build/game/bin/krombiki
chmod +x build/game/bin/krombiki
exit "${FAKE_BUILD:-0}"
EOF
chmod +x "$work/bin"/*

# make run in the copy: sets status, and the output in $work/out.
run() {  # VAR=value...
  status=0
  # As from a shell, whatever make runs this test.
  (cd "$tree" && env -u MAKELEVEL -u MAKEFLAGS -u MFLAGS -u KRB_LOG_STARTED PATH="$work/bin:$PATH" "$@" \
    make run JOBS=2) >"$work/out" 2>&1 || status=$?
}
lines() { wc -l <"$1"; }

# --- A package missing, everything works ----------------------------------------
run FAKE_MISSING=fonts-dejavu-core
[ "$status" = 0 ] || { cat "$work/out"; fail "make run failed with status $status"; }
expected="Installing the Debian packages that are missing, with what they need: fonts-dejavu-core
Configuring the game's build in build/game
Building the game in build/game (its sounds and icons too)
Starting the game: build/game/bin/krombiki
the game runs"
[ "$(cat "$work/out")" = "$expected" ] || { cat "$work/out"; fail "make run said more (or less) than one line a step"; }
log=$tree/build/make.log
[ "$(grep -c '^Setting up dummy' "$log")" = 100 ] || fail "the log lacks dpkg's lines"
[ "$(grep -c '^\[ .*%\] Building' "$log")" = 120 ] || fail "the log lacks the build's lines"
[ "$(grep -c '^-- configuring' "$log")" = 30 ] || fail "the log lacks the configuring's lines"
echo "a package missing: $(lines "$work/out") lines on the terminal, $(lines "$log") in build/make.log"

# --- Nothing missing ---------------------------------------------------------------
run
[ "$status" = 0 ] || { cat "$work/out"; fail "make run failed with status $status"; }
[ "$(cat "$work/out")" = "$(tail -n 4 <<<"$expected")" ] || { cat "$work/out"; fail "with nothing missing make run said other lines"; }
! grep -q dummy "$log" || fail "the log was not started afresh"
echo "nothing missing: $(lines "$work/out") lines"

# --- The installation fails ---------------------------------------------------------
run FAKE_MISSING=fonts-dejavu-core FAKE_APT=100
[ "$status" != 0 ] || fail "make run succeeded although the installation failed"
[ "$(grep -c '^Setting up dummy' "$work/out")" = 100 ] || fail "the failed installation's log was not shown in full"
grep -q '^Failed: installing fonts-dejavu-core (all of it is in build/make.log)$' "$work/out" ||
  fail "the failed step is not named: $(tail -n 3 "$work/out")"
! grep -q 'the game runs\|^Building' "$work/out" || fail "the build went on after the installation failed"
echo "the installation failed: the log shown, $(lines "$work/out") lines"

# --- The build fails -------------------------------------------------------------------
run FAKE_BUILD=2
[ "$status" != 0 ] || fail "make run succeeded although the build failed"
[ "$(grep -c '^\[ .*%\] Building' "$work/out")" = 120 ] || fail "the failed build's log was not shown in full"
[ "$(grep -c '^-- configuring' "$work/out")" = 30 ] || fail "the log shown lacks the steps before the failed one"
grep -q '^Failed: Building the game in build/game' "$work/out" || fail "the failed step is not named: $(tail -n 3 "$work/out")"
! grep -q 'the game runs' "$work/out" || fail "the game started although its build failed"
echo "the build failed: the log shown, $(lines "$work/out") lines"
