#!/usr/bin/env bash
# Two promises of the sound player, against a sound server of the test's own
# (PulseAudio with a null output), counting the plays the server starts (each
# a new sink input, as `pactl subscribe` tells them):
#   - a tick the server cannot take at its moment is dropped, not played
#     late: with the server stopped (SIGSTOP), the tick already handed to it
#     plays once it goes on, but the ticks that waited behind it for more
#     than 100 ms never play; the next tick plays at its moment;
#   - a server that went away while no sound played is connected afresh:
#     killed and started again between two ticks, the second tick plays
#     through the new server and "Звуки" stays on.
#   sound_late_and_renewed.sh <krb_e2e_cue> <directory of s1.wav and s2.wav>
set -euo pipefail

player=$1
cues=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_server.sh"
. "$here/sound_server.sh"
needs_tools pulseaudio pacat pactl stdbuf
[ -f "$cues/s2.wav" ] || { echo "FAILED: no s2.wav in $cues"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/krb-e2e-late.XXXXXX")
SUBSCRIBER_PID=""
stop_subscriber() {
  [ -z "$SUBSCRIBER_PID" ] || { kill "$SUBSCRIBER_PID" 2>/dev/null || true; wait "$SUBSCRIBER_PID" 2>/dev/null || true; }
  SUBSCRIBER_PID=""
}
cleanup() {
  stop_subscriber
  stop_sound_processes
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  echo "--- sound server log:"
  tail -n 20 "$work/pulse.log" 2>/dev/null || true
  exit 1
}
export LC_ALL=C.UTF-8 QT_LOGGING_RULES='*.debug=false'

# A fresh server, its output kept playing, and the plays it starts counted
# from now on into EVENTS.
server_up() {  # events
  start_sound_server "$work" || fail "the sound server did not start"
  keep_null_output_playing "$work"
  sleep 0.3  # the silent stream's own sink input is not counted
  stdbuf -oL pactl subscribe >"$1" 2>>"$work/pactl.log" &
  SUBSCRIBER_PID=$!
  sleep 0.3
}
plays_in() { grep -c "'new' on sink-input" "$1" || true; }

# --- Ticks the stopped server could not take at their moment --------------------
server_up "$work/stalled.events"
said=$("$player" "$cues" stalled "$SOUND_SERVER_PID") || fail "a play failed while the server was stopped for 0.6 s: $said"
sleep 0.5
stop_subscriber
plays=$(plays_in "$work/stalled.events")
echo "stopped server: $said; the server started $plays plays"
# The first tick, the one handed over as the server stopped, the last one.
[ "$plays" -eq 3 ] || fail "the server started $plays plays for the 3 ticks taken at their moment (late ones played?)"

# --- A server that went away while nothing played ----------------------------------
stop_sound_processes
server_up "$work/first.events"
mkfifo "$work/go"
"$player" "$cues" twice <"$work/go" >"$work/twice.out" &
twice_pid=$!
exec 3>"$work/go"  # the player's input, held open until its line
for _ in $(seq 100); do
  grep -q '^played$' "$work/twice.out" && break
  sleep 0.1
done
grep -q '^played$' "$work/twice.out" || fail "the first tick was not played"
stop_subscriber
[ "$(plays_in "$work/first.events")" -eq 1 ] || fail "the first tick did not reach the server"
# Killed and started afresh while the player is idle.
kill -KILL "$KEEPER_PID" "$SOUND_SERVER_PID"
wait "$SOUND_SERVER_PID" 2>/dev/null || true
KEEPER_PID="" SOUND_SERVER_PID=""
sleep 0.3
server_up "$work/second.events"
echo go >&3
exec 3>&-
status=0
wait "$twice_pid" || status=$?
said=$(tail -n 1 "$work/twice.out")
sleep 0.3
stop_subscriber
plays=$(plays_in "$work/second.events")
echo "the server started afresh between two ticks: $said; the new server started $plays plays"
[ "$status" = 0 ] || fail "the tick after the server came back switched \"Звуки\" off (status $status)"
[ "$plays" -eq 1 ] || fail "the tick after the server came back was not played by the new server ($plays plays)"
echo "late ticks dropped, a new server connected afresh"
