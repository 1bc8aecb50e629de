#!/usr/bin/env bash
# The game never waits for a sound server that stops answering. In a real X
# server with a window manager, and a sound server of the test's own (a null
# output, recorded with parec): a ball is selected and blinks, its ticks
# heard; then the sound server is stopped (SIGSTOP) while the ball blinks:
#   - a window laid over part of the main window and taken away again is
#     painted again within 100 ms;
#   - "О программе" opens within 1 s of its click, and closes again;
#   - the plays the server never took switch "Звуки" off: once the server
#     goes on (SIGCONT) and has played the one tick already in its hands,
#     the blink is silent;
#   - "Звуки" pressed, the blink's ticks are heard again;
#   - the server killed and started afresh: "Звуки" goes off with the next
#     tick, and pressed again it sounds through the new server.
#   sound_stalled_on_x.sh <krombiki> <krb_e2e_screen> <krb_e2e_uncover> <krb_e2e_cue> <directory of s1.wav and s2.wav>
#                         <artifacts directory>
set -euo pipefail

exe=$1
reader=$2
uncover=$3
cue=$4
cues=$5
out=$6
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_server.sh"
. "$here/sound_server.sh"
needs_tools Xvfb xdotool import openbox pulseaudio pactl pacat parec

mkdir -p "$out"
rm -f "$out"/stalled-*.png "$out"/stalled-*.raw
begin_x_test e2e-stalled
finish() {
  stop_sound_processes
  end_x_test
}
trap finish EXIT

fail() {
  echo "FAILED: $*"
  shot failed
  echo "screenshots: $out"
  exit 1
}
shot() { import -window root "$out/stalled-$1.png" 2>/dev/null || true; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The game runs from a copy in a folder of its own, with its two sounds.
game_folder "$exe" --sounds "$cues"
x_environment
export QT_LOGGING_RULES='*.debug=false'

# A sound server of the test's own, its null output kept playing so that a
# tick is recorded whole (it goes on the same way after a restart).
sound_server_up() {  # what the failure says
  start_sound_server "$work" norewinds=1 || fail "$1: $(tail -n 5 "$work/pulse.log")"
  keep_null_output_playing "$work"
}
sound_server_up "the sound server did not start"

# The separate sounds reaching the output over the next `seconds`.
heard() {  # name seconds
  local raw=$out/stalled-$1.raw
  start_recording "$raw" "$work" || true
  sleep "$2"
  stop_recording
  "$cue" measure "$raw" | cut -d' ' -f3
}

start_x_server 1024x768 "$work/xvfb.log" || fail "no X server"
start_window_manager "$work/openbox.log" || fail "no window manager"
start_game_window
wx=$IX wy=$IY

# --- A ball blinks, its ticks heard ------------------------------------------
sleep 0.5
board=""
for _ in $(seq 20); do
  shot start
  board=$("$reader" board "$out/stalled-start.png" "$wx" "$wy")
  [[ $board =~ ^[0-5]{100}$ ]] && [[ $board =~ [1-5] ]] && break
  sleep 0.2
done
[[ $board =~ [1-5] ]] || fail "the start board cannot be read off the screen: $board"
prefix=${board%%[1-5]*}
ball=$((${#prefix} + 1))
echo "the ball in cell $ball blinks"
click_main "$ball"
ticks=$(heard before 1.5)
echo "server running: $ticks ticks in 1.5 s"
[ "$ticks" -ge 2 ] || fail "the blinking ball's ticks were not heard with the server running ($ticks)"

# --- The sound server stops ---------------------------------------------------
kill -STOP "$SOUND_SERVER_PID"
stopped=$(now_ms)
sleep 0.2
# Over the buttons from "Новая игра" to "Загрузить игру", which stay as they
# are (the pointer rests on the ball's cell).
read -r nx ny <<<"$("$reader" point NewGame 1024 768)"
read -r _ ly <<<"$("$reader" point Loading 1024 768)"
cx=$((wx + nx - 40)) cy=$((wy + ny - 8)) cw=80 ch=$((ly - ny + 16))
probe=$(cd "$work" && "$uncover" "$cx" "$cy" "$cw" "$ch" 200) || {
  cp "$work/uncovered.png" "$out/stalled-uncovered.png" 2>/dev/null || true
  fail "with the sound server stopped, the uncovered part was not painted again: $probe"
}
echo "$probe"
ms=$(sed -n 's/^repainted //p' <<<"$probe")
awk -v ms="$ms" 'BEGIN { exit !(ms <= 100) }' || fail "with the sound server stopped, the uncovered part took $ms ms"

clicked=$(now_ms)
click_main About
about=""
while [ $(($(now_ms) - clicked)) -lt 3000 ]; do
  about=$(xdotool search --onlyvisible --name '^О программе$' 2>/dev/null | head -n 1 || true)
  [ -z "$about" ] || break
  sleep 0.02
done
opened=$(($(now_ms) - clicked))
[ -n "$about" ] || fail "with the sound server stopped, \"О программе\" did not open"
echo "\"О программе\" opened $opened ms after its click, $((clicked - stopped)) ms after the server stopped"
[ "$opened" -le 1000 ] || fail "with the sound server stopped, \"О программе\" took $opened ms to open"
shot about
xdotool key Escape
for _ in $(seq 30); do
  xdotool search --onlyvisible --name '^О программе$' 2>/dev/null | grep -q . || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^О программе$' 2>/dev/null | grep -q . && fail "Esc did not close the about dialog"
# The plays the server never took have failed by now (a second each).
sleep "$(awk -v s="$(($(now_ms) - stopped))" 'BEGIN { w = (2000 - s) / 1000; print (w > 0 ? w : 0) }')"
kill -CONT "$SOUND_SERVER_PID"
echo "the server went on $(($(now_ms) - stopped)) ms after it stopped"
pactl info >/dev/null || fail "the sound server does not answer after SIGCONT"
# The play handed over as the server stopped lies in the server's own input,
# past the game's reach even once it gave up and hung up: the server plays it
# as it goes on, at once, and only that one. Its tick is over by the time
# the listening below begins.
sleep 0.3

# --- "Звуки" went off; pressed, the ticks are heard again -------------------------
ticks=$(heard off 1.5)
echo "server going on, \"Звуки\" not pressed: $ticks ticks in 1.5 s"
[ "$ticks" -eq 0 ] || fail "the failed plays did not switch \"Звуки\" off ($ticks ticks heard)"
click_main Sound
ticks=$(heard again 2)
shot again
echo "\"Звуки\" pressed: $ticks ticks in 2 s"
[ "$ticks" -ge 3 ] || fail "with \"Звуки\" pressed after the server went on, the ticks were not heard ($ticks)"

# --- The server killed and started afresh -------------------------------------------
kill -KILL "$KEEPER_PID" "$SOUND_SERVER_PID"
wait "$SOUND_SERVER_PID" 2>/dev/null || true
KEEPER_PID="" SOUND_SERVER_PID=""
sleep 1  # a tick or two fail: "Звуки" goes off
sound_server_up "the sound server did not start again"
ticks=$(heard restarted-off 1.5)
echo "a new server, \"Звуки\" not pressed: $ticks ticks in 1.5 s"
[ "$ticks" -eq 0 ] || fail "the plays to the killed server did not switch \"Звуки\" off ($ticks ticks heard)"
click_main Sound
ticks=$(heard restarted 2)
echo "\"Звуки\" pressed: $ticks ticks in 2 s through the new server"
[ "$ticks" -ge 3 ] || fail "with \"Звуки\" pressed, the ticks were not heard through the new server ($ticks)"

kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
echo "the game never waited for the stopped server, and sounds again, through a new one too"
