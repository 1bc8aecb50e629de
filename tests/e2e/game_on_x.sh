#!/usr/bin/env bash
# A game as a player plays it, in a real X server of 1024 x 768 with a real
# window manager (openbox), real mouse clicks and key presses (xdotool),
# checked by screenshots:
#   - the start board shows balls; a click on one makes it blink;
#   - a click on a far free cell: the ball leaves its cell and arrives, and
#     three new balls come;
#   - "Сохранить игру", a name typed into the input box, Return: the success
#     message, and a file in the program's directory that holds exactly the
#     board the screen shows;
#   - "Новая игра", then "Загрузить игру", the file's row in the files dialog
#     and "ОК": the board on the screen is the saved one again, pixel for pixel;
#   - "Выход" ends the program at once and cleanly.
# There is no sound server: the first cue only switches the sound off.
#   game_on_x.sh <krombiki> <krb_e2e_screen> <artifacts directory>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_server.sh"
game_test_arguments "$@"

# The game runs from a copy beside its two cues; the saved game lands there.
open_game_desktop e2e-game '*.png *.krb' --sounds

start_game_window
wx=$IX wy=$IY
[ "$IW" = 754 ] && [ "$IH" = 520 ] || fail "the window is ${IW}x${IH}, not 754x520"
echo "main window at $wx,$wy"

shot() { import -window root "$out/$1.png"; }
board_of() { "$reader" board "$out/$1.png" "$wx" "$wy"; }
count_balls() { local b=${1//0/}; echo ${#b}; }
# Polls the screen until the board read from it satisfies a condition (a shell
# function of the board text); leaves the last screenshot as $1.png.
settle() {  # name seconds condition
  local name=$1 until=$((SECONDS + $2)) cond=$3
  while :; do
    shot "$name"
    board=$(board_of "$name")
    "$cond" "$board" && return 0
    [ $SECONDS -lt $until ] || return 1
    sleep 0.1
  done
}

# --- The start board -------------------------------------------------------
readable() { [[ $1 =~ ^[0-5]{100}$ ]] && [ "$(count_balls "$1")" -gt 0 ]; }
# The same board twice in a row: the first frame is on the screen in full.
last=""
steady() {
  local previous=$last
  last=$1
  readable "$1" && [ "$1" = "$previous" ]
}
settle start 10 steady || fail "the start board cannot be read off the screen: $board"
start=$board
echo "start:  $start ($(count_balls "$start") balls)"
plan=$("$reader" plan "$start") || fail "no move to make on $start"
read -r from to steps <<<"$plan"
echo "move:   the ball in cell $from to cell $to, $steps steps"

# --- Select: the ball blinks -----------------------------------------------
click_main "$from"
hidden() { [ "${1:from-1:1}" = 0 ]; }
settle selected 5 hidden || fail "the ball in cell $from was clicked but never blinked"

# --- Move ------------------------------------------------------------------
click_main "$to"
moved_ok() { "$reader" check-move "$start" "$1" "$from" "$to" 2>/dev/null; }
if ! settle moved $((steps / 10 + 10)) moved_ok; then
  "$reader" check-move "$start" "$board" "$from" "$to" || true
  fail "the move from cell $from to cell $to did not show as it should: $board"
fi
moved=$board
echo "moved:  $moved"

# --- Save through the button and the input box -------------------------------
name=e2e_game
click_main Saving
box=$(find_window '^Сохранение игры$')
[ -n "$box" ] || fail "no input box after Сохранить игру"
xdotool windowfocus --sync "$box"
xdotool type --delay 30 "$name"
sleep 0.2
shot save-name
xdotool key Return
done_box=$(find_window '^Игра сохранена!$')
[ -n "$done_box" ] || fail "no message Игра сохранена! after the save"
shot saved
xdotool windowfocus --sync "$done_box"
xdotool key Return
wait_gone "$done_box" 5 || fail "the message did not close on Return"

file=$dir/$name.krb
[ -f "$file" ] || fail "no file $name.krb in the program's directory"
cp "$file" "$out/"
# The score "0" and the code of every cell as the screen shows it, each line
# ended by CR LF: 101 lines, 503 bytes.
{
  printf '0\r\n'
  for ((k = 0; k < 100; k++)); do printf ' %s \r\n' "${moved:k:1}"; done
} >"$work/expected.krb"
if ! cmp -s "$work/expected.krb" "$file"; then
  echo "the saved file differs from the board on the screen (expected, then saved):"
  diff <(od -c "$work/expected.krb") <(od -c "$file") | head -20 || true
  fail "wrong saved file"
fi
echo "saved:  $file, $(wc -c <"$file") bytes, the board as shown"

# --- Another board, then load the saved one back -----------------------------
click_main NewGame
other() { readable "$1" && [ "$1" != "$moved" ]; }
settle new-game 5 other || fail "Новая игра did not deal a new board: $board"
echo "new:    $board"

load_first_game
wait_gone "$files" 5 || fail "the files dialog stayed open after ОК"
loaded_ok() { [ "$1" = "$moved" ]; }
settle loaded 5 loaded_ok || fail "the loaded board differs from the saved one: $board"
differing=$("$reader" board-diff "$out/moved.png" "$out/loaded.png" "$wx" "$wy")
[ "$differing" = 0 ] || fail "$differing pixels of the board differ between the saved and the loaded game"
echo "loaded: the saved board again, pixel for pixel"

# --- Выход -------------------------------------------------------------------
exit_on_exit_button
echo "ended on Выход"
