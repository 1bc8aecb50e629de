#!/usr/bin/env bash
# The end of a game and the end of the program, on a desktop: a real X server
# with a real window manager (openbox), real clicks on the windows' close
# boxes and a key held down with the keyboard's own repeat (xdotool keydown).
# A saved game with 97 balls is loaded, and one move, three steps long,
# fills the board:
#   - the main window's close box clicked while that ball walks: the game
#     ends once the walk has been shown, whole, without asking the name and
#     without writing the records file;
#   - once the name window is up, the main window's close box leaves both
#     windows as they are: the main window stays under the name window, which
#     keeps the keyboard;
#   - Enter held down on "Сохранить игру" opens one input box, which stays:
#     the key's repeats do not press its ОК;
#   - Enter held down in the name window with nothing typed warns once: the
#     key's repeats do not close the warning and bring another;
#   - once the records table is closed, the close box ends the game.
#   game_over_on_x.sh <krombiki> <krb_e2e_screen> <artifacts directory>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_server.sh"
game_test_arguments "$@"

fail() {
  echo "FAILED: $*"
  import -window root "$out/game-over-failed.png" 2>/dev/null || true
  exit 1
}
open_game_desktop e2e-game-over 'game-over-*.png'

# 97 balls, no run possible; free: column 10, rows 8 to 10 (cells 98 to
# 100). The ball of column 10 row 7 (cell 97) walks down to row 10 (cell 100)
# in three steps, 150 ms; the three new balls then fill the board.
game_of_97_balls 40 98 99 100 >"$dir/full.krb"

wid=""
# Starts the game and loads the full board through the files dialog.
start_game() {
  start_game_window
  load_first_game
  wait_gone "$files" || fail "the files dialog did not load the game"
  sleep 0.3
  click_main 97  # the ball that will fill the board, selected
  sleep 0.3
}
# Where the main window's close box lies on the screen: the last button at
# the right of openbox's title bar.
close_box() {
  settled_inside_of "$wid"
  frame_of "$wid"
  echo "$((IX + IW + FR - 11)) $((IY - FT / 2))"
}
# Holds Enter down for a second and a quarter, the keyboard repeating it,
# and tells how many windows of the given name came up meanwhile.
held_return() {  # name pattern
  local seen="" i
  xdotool keydown Return
  for ((i = 0; i < 25; i++)); do
    seen+=" $(xdotool search --onlyvisible --name "$1" 2>/dev/null | tr '\n' ' ' || true)"
    sleep 0.05
  done
  xdotool keyup Return
  tr ' ' '\n' <<<"$seen" | sort -u | grep -c . || true
}
names() { xdotool search --onlyvisible --name '^Представьтесь$' 2>/dev/null || true; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# --- The close box while the ball walks -----------------------------------------
start_game
read -r cx cy <<<"$(close_box)"
# The move and the close box at once: the close comes while the ball walks.
xdotool mousemove --window "$wid" $("$reader" point 100 1024 768 2>/dev/null) click 1 mousemove "$cx" "$cy" click 1
seen=""
for ((i = 0; i < 30; i++)); do
  seen+=$(names)
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
ended 30
[ -n "$game_status" ] || fail "the close box clicked during the walk did not end the game"
[ "$game_status" = 0 ] || fail "the game ended with status $game_status"
[ -z "$seen" ] || fail "the name was asked for after the close box"
[ ! -e "$dir/records" ] || fail "the records file was written after the close box"
echo "the close box during the walk ended the game"

# --- Enter held down on a button -------------------------------------------------
start_game
# "Сохранить игру" given the keyboard by a press that is let go off it.
xdotool mousemove --window "$wid" $("$reader" point Saving 1024 768 2>/dev/null) mousedown 1 \
  mousemove --window "$wid" 5 5 mouseup 1
sleep 0.3
boxes=$(held_return '^Сохранение игры$')
[ "$boxes" = 1 ] || fail "Enter held down on Сохранить игру brought $boxes input boxes, not one"
box=$(find_window '^Сохранение игры$')
[ -n "$box" ] || fail "the input box did not stay up while Enter was held"
xdotool key Escape
wait_gone "$box" || fail "Esc did not close the input box"
sleep 0.3

# --- The close box under the name window ----------------------------------------
click_main 100
name=$(find_window '^Представьтесь$')
[ -n "$name" ] || fail "no name window at the end of the game"
read -r cx cy <<<"$(close_box)"
xdotool mousemove "$cx" "$cy" click 1
sleep 0.5
ended 1
[ -z "$game_status" ] || fail "the close box under the name window ended the game"
viewable "$wid" || fail "the main window went under the name window"
viewable "$name" || fail "the name window went"
[ "$(xdotool getactivewindow 2>/dev/null)" = "$name" ] || fail "the name window lost the keyboard"
import -window root "$out/game-over-name.png"

# Enter held down with nothing typed: one warning, however long it is held.
warnings=$(held_return '^Ввод имени$')
[ "$warnings" = 1 ] || fail "Enter held down in the name window brought $warnings warnings, not one"
warning=$(find_window '^Ввод имени$')
[ -n "$warning" ] || fail "the warning did not stay up"
xdotool key Return
wait_gone "$warning" || fail "Enter did not close the warning"

sleep 0.3
xdotool type --delay 30 "Vasya"
xdotool key Return
record=$(find_window '^Таблица рекордов$')
[ -n "$record" ] || fail "no records table"
xdotool key Return
wait_gone "$record" || fail "Enter did not close the records table"
sleep 0.3
read -r cx cy <<<"$(close_box)"
xdotool mousemove "$cx" "$cy" click 1
ended 20
[ -n "$game_status" ] || fail "the close box did not end the game after the records table"
[ "$game_status" = 0 ] || fail "the game ended with status $game_status"
echo "the game over keeps its windows, and the close box ends the game"
