#!/usr/bin/env bash
# The sound back ends side by side, in one run, on one sound server of our
# own (PulseAudio with a null output, its monitor recorded with parec):
#   - a turn's cues (a walk of 6 steps, 3 blink ticks, the removal chime),
#     driven from the event loop at the frame times, SOUND_RUNS times per back
#     end (40 by default), the back ends taking turns; idle, then with a busy
#     loop on every core; every cue counted in the recording and its start
#     timed against its frame (see bench/sound_bench.cpp for how);
#   - processor time while a ball blinks;
#   - the time from the decision to quit to the end of the process, with the
#     sound server, without one, and with the server stopped (SIGSTOP);
#   - a tick every 50 ms while the server is stopped: how long each play holds
#     the thread, when the failure is told, and whether plays are taken again
#     once it goes on (SIGCONT);
#   - a play with no sound server must fail;
#   - start-up to the first frame and peak memory of a bare window with each
#     back end linked in (in a virtual X server of its own).
#   bench/sound_bench.sh [build directory]     build/default by default
# BACKENDS (by default every one the program knows), SOUND_RUNS, BLINK_SECONDS
# and STARTUP_RUNS change what runs and for how long; SOUND_KEEP=DIR keeps the
# recordings and their logs there.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/default}
bin=$build/bin
bench=$bin/krb_sound_bench
for b in krb_sound_bench krb_exit_bench krb_startup_bench; do
  [ -x "$bin/$b" ] || { echo "no $bin/$b: build first (make build)" >&2; exit 1; }
done
for tool in pulseaudio pactl parec Xvfb; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
. "$here/../tests/e2e/sound_server.sh"
. "$here/../tests/e2e/x_server.sh"

runs=${SOUND_RUNS:-40}
backends=${BACKENDS:-$("$bench" list)}
work=$(mktemp -d "${TMPDIR:-/tmp}/krb-sound-bench.XXXXXX")
sound_pid=""
recorder_pid=""
busy=()
cleanup() {
  [ -z "$sound_pid" ] || kill -CONT "$sound_pid" 2>/dev/null || true
  for p in "${busy[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -z "$recorder_pid" ] || kill "$recorder_pid" 2>/dev/null || true
  [ -z "$sound_pid" ] || kill "$sound_pid" 2>/dev/null || true
  [ -z "${X_SERVER_PID:-}" ] || kill "$X_SERVER_PID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export LC_ALL=C.UTF-8 QT_LOGGING_RULES='*.debug=false;qt.multimedia*=false'

start_sound_server "$work" || { echo "the sound server did not start" >&2; exit 1; }
sound_pid=$SOUND_SERVER_PID
pactl set-default-sink nul
with_server=$PULSE_SERVER
no_server=unix:$work/no-such-server

# One recording of the monitor while every back end plays its runs in turn.
turns() {  # name
  local raw=$work/$1.raw log=$work/$1.log aborted="" i b
  : >"$raw"
  : >"$log"
  parec -d nul.monitor --format=s16le --rate=44100 --channels=1 --latency-msec=20 >"$raw" 2>/dev/null &
  recorder_pid=$!
  # The null output hands out its first samples only once it has played
  # what it had made ahead before the recorder asked for a short latency.
  for i in $(seq 100); do [ "$(stat -c %s "$raw")" -gt 0 ] && break; sleep 0.05; done
  for ((i = 0; i < runs; i++)); do
    for b in $backends; do
      "$bench" play "$b" "$bin" >>"$log" 2>>"$work/play.err" || aborted="$aborted $b"
    done
  done
  sleep 0.3
  kill -INT "$recorder_pid" && wait "$recorder_pid" || true
  recorder_pid=""
  "$bench" analyse "$raw" "$log" "$bin"
  echo "runs that did not end cleanly (an abort or a crash as the process ended):"
  for b in $backends; do
    printf '  %-15s %s\n' "$b" "$(tr ' ' '\n' <<<"$aborted" | grep -cx "$b" || true)"
  done
  [ -z "${SOUND_KEEP:-}" ] || { mkdir -p "$SOUND_KEEP" && cp "$raw" "$log" "$SOUND_KEEP/"; }
}

echo "Sound back ends: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), $runs runs each"
echo
echo "== A turn's cues, the machine otherwise as it is"
turns idle
echo
echo "== The same with a busy loop on each of the $(nproc) cores"
for ((i = 0; i < $(nproc); i++)); do
  bash -c 'while :; do :; done' &
  busy+=($!)
done
turns busy
for p in "${busy[@]}"; do kill "$p" 2>/dev/null || true; done
busy=()
echo
echo "== Processor time while a ball blinks (${BLINK_SECONDS:-10} s)"
for b in $backends; do "$bench" blink "$b" "$bin" "${BLINK_SECONDS:-10}" 2>/dev/null; done
echo
echo "== Quit to the end of the process (10 runs each)"
for b in $backends; do
  printf '%-15s with the server:    ' "$b"
  PULSE_SERVER=$with_server "$bin/krb_exit_bench" 10 "$bench" exit "$b" "$bin" 2>/dev/null || echo "did not end cleanly"
  printf '%-15s without a server:   ' "$b"
  PULSE_SERVER=$no_server "$bin/krb_exit_bench" 10 "$bench" exit "$b" "$bin" 2>/dev/null || echo "did not end cleanly"
  # A player that waits for the server waits here until libpulse gives up.
  printf '%-15s server stopped:     ' "$b"
  kill -STOP "$sound_pid"
  PULSE_SERVER=$with_server timeout 20 "$bin/krb_exit_bench" 3 "$bench" exit "$b" "$bin" 2>/dev/null ||
    echo "did not end within 20 s for 3 runs"
  kill -CONT "$sound_pid"
  pactl info >/dev/null
done
echo
echo "== A tick every 50 ms with the server stopped for 2.5 s, then going on"
for b in $backends; do
  timeout 15 "$bench" stall "$b" "$bin" "$sound_pid" 2>/dev/null ||
    printf '%-15s server stopped: a play held the thread for more than 15 s\n' "$b"
  kill -CONT "$sound_pid"
  pactl info >/dev/null
done
echo
echo "== A play with no sound server"
for b in $backends; do PULSE_SERVER=$no_server "$bench" fails "$b" "$bin" 2>/dev/null; done
echo
echo "== Start-up of a bare window with each back end linked in"
start_x_server 1024x768 "$work/xvfb.log"
probes=()
for b in $backends; do [ -x "$bin/krb_startup_${b}_probe" ] && probes+=("krb_startup_${b}_probe"); done
QT_QPA_PLATFORM=xcb "$bin/krb_startup_bench" "${STARTUP_RUNS:-21}" "${probes[@]}"
