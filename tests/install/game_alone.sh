#!/usr/bin/env bash
# The player's build (`make run`: the game preset) looks for no test or
# benchmark library: configured afresh with GoogleTest, Google Benchmark and
# Qt Test made unfindable, it configures all the same, and its targets are
# the game, its sounds, its icons and its data. The same settings with the
# tests on fail there, which shows the libraries are truly out of reach.
#   game_alone.sh <source dir>
set -euo pipefail

src=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/krb-alone.XXXXXX")
trap 'rm -rf "$work"' EXIT
unfindable=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON)
failed=0

if ! (cd "$src" && cmake --preset game -B "$work/game" "${unfindable[@]}") >"$work/game.log" 2>&1; then
  cat "$work/game.log"
  echo "FAILED: the game preset does not configure without the test libraries"
  failed=1
else
  cmake --build "$work/game" --target help >"$work/targets.txt"
  for want in krombiki krb_sounds krb_icons krb_data; do
    grep -q "\.\.\. $want\$" "$work/targets.txt" || { echo "FAILED: no target $want"; failed=1; }
  done
  if grep -Ei '\.\.\. .*(test|bench|fuzz)' "$work/targets.txt"; then
    echo "FAILED: the game's build holds test or benchmark targets"
    failed=1
  fi
fi

if (cd "$src" && cmake --preset game -B "$work/tests" -DKRB_TESTS=ON "${unfindable[@]}") >"$work/tests.log" 2>&1; then
  echo "FAILED: with the tests on, the configure still passed: the libraries were never out of reach"
  failed=1
fi
[ $failed = 0 ] && echo "the game alone configures without GoogleTest, Google Benchmark or Qt Test"
exit $failed
