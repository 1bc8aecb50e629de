#!/usr/bin/env bash
# The game with no graphical display to show its window on, built and
# installed alike: one line on the standard error that says so and names
# DISPLAY and WAYLAND_DISPLAY, nothing on the standard output, status 1 and
# no abort; whether no display is named at all, or the one named does not
# answer.
#   no_display.sh <game executable> <build dir>
set -euo pipefail

game=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/krb-nodisplay.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }

# An X display number that no server listens on, as a file socket or an
# abstract one.
n=917
while [ -e "/tmp/.X11-unix/X$n" ] || grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix; do
  n=$((n + 1))
done

expected="krombiki: no graphical display was found (DISPLAY or WAYLAND_DISPLAY names one)"
failed=0
# What the environment holds besides a home and PATH, one case a line.
cases=(
  ""
  "DISPLAY=:$n"
  "WAYLAND_DISPLAY=krb-none-$n XDG_RUNTIME_DIR=$work/run"
  "DISPLAY=:$n WAYLAND_DISPLAY=krb-none-$n XDG_RUNTIME_DIR=$work/run"
  "QT_QPA_PLATFORM=xcb"
)
for exe in "$game" "$work/prefix/bin/krombiki"; do
  for c in "${cases[@]}"; do
    status=0
    # shellcheck disable=SC2086  # each case is a list of assignments
    env -i "HOME=$work" "PATH=/usr/bin:/bin" $c "$exe" >"$work/out" 2>"$work/err" </dev/null || status=$?
    what="$exe with {${c:-no display named}}"
    if [ "$status" != 1 ]; then
      echo "FAILED: $what ended with status $status, not 1"
      failed=1
    fi
    if [ "$(cat "$work/err")" != "$expected" ]; then
      echo "FAILED: $what said on stderr:"
      sed 's/^/  | /' "$work/err"
      failed=1
    fi
    if [ -s "$work/out" ]; then
      echo "FAILED: $what wrote on stdout: $(head -c 200 "$work/out")"
      failed=1
    fi
  done
done
[ $failed = 0 ] && echo "every start without a display said: $expected"
exit $failed
