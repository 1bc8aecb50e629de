#!/usr/bin/env bash
# Runs the benchmarks of the game as a player meets it and prints their
# figures beside the targets: start-up against a bare Qt window, the animated
# move, the processor time of a blinking ball, hostile saved games of 1 GiB,
# the files dialog in a folder of 100,000 saved games (FILES_GAMES),
# "Выход" to the end of the process, and the sound back ends side by side
# (bench/sound_bench.sh, SOUND_RUNS turns each, 10 here by default).
# The windows open in a virtual X server of their own; when PulseAudio is
# installed a sound server with a null output of its own plays the cues, so
# the figures include the sound.
#   bench/run_all.sh [build directory]      build/default by default
# Build with optimisation first (the default preset is RelWithDebInfo).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/default}
bin=$build/bin
for b in krb_startup_bench krb_move_bench krb_blink_cpu_bench krb_load_bench krb_files_dialog_bench krb_exit_bench \
  krb_sound_bench; do
  [ -x "$bin/$b" ] || { echo "no $bin/$b: build first (make build)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/setup.sh installs it)" >&2; exit 1; }
. "$here/../tests/e2e/x_server.sh"
. "$here/../tests/e2e/sound_server.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/krb-bench.XXXXXX")
sound_pid=""
cleanup() {
  [ -z "$sound_pid" ] || kill -CONT "$sound_pid" 2>/dev/null || true
  [ -z "$sound_pid" ] || kill "$sound_pid" 2>/dev/null || true
  [ -z "${X_SERVER_PID:-}" ] || kill "$X_SERVER_PID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 QT_LOGGING_RULES='*.debug=false;qt.multimedia*=false'

sound="none"
if command -v pulseaudio >/dev/null && command -v pactl >/dev/null; then
  if start_sound_server "$work"; then sound="a null output"; fi
  sound_pid=$SOUND_SERVER_PID
else
  mkdir -p "$work/home" && export HOME=$work/home
fi
start_x_server 1024x768 "$work/xvfb.log"

echo "Кромбики benchmarks: $(nproc) cores, X server $DISPLAY (1024 x 768), sound: $sound"
echo
"$bin/krb_startup_bench" "${STARTUP_RUNS:-21}"
echo
echo "An animated move of 54 steps, its frames 50 ms apart"
"$bin/krb_move_bench" "${MOVES:-5}"
echo
echo "A blinking ball"
"$bin/krb_blink_cpu_bench" "${BLINK_SECONDS:-10}"
echo
"$bin/krb_load_bench"
echo
echo "\"Загрузить игру\" in a folder of many saved games"
"$bin/krb_files_dialog_bench" "${FILES_GAMES:-100000}"
echo
echo "\"Выход\" to the end of the process, a ball having blinked"
if [ "$sound" != none ]; then
  printf 'with the sound server: '
  "$bin/krb_exit_bench" "${EXIT_RUNS:-10}" "$bin/krb_exit_game_probe"
  # The server stopped (SIGSTOP) before the game starts: its tick is never
  # taken, and the game must not wait for it to end.
  printf 'with the sound server stopped: '
  kill -STOP "$sound_pid"
  "$bin/krb_exit_bench" "${EXIT_RUNS:-10}" "$bin/krb_exit_game_probe"
  kill -CONT "$sound_pid"
fi
printf 'without a sound server: '
PULSE_SERVER=unix:$work/no-sound-server "$bin/krb_exit_bench" "${EXIT_RUNS:-10}" "$bin/krb_exit_game_probe"
if [ "$sound" != none ]; then
  echo
  kill "$sound_pid" 2>/dev/null || true
  wait "$sound_pid" 2>/dev/null || true
  sound_pid=""
  # The sound back ends side by side, with a sound server of their own.
  SOUND_RUNS=${SOUND_RUNS:-10} "$here/sound_bench.sh" "$build"
fi
