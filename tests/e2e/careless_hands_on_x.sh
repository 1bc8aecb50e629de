#!/usr/bin/env bash
# The game under careless hands, on a desktop: a real X server of 1024 x 768
# with a real window manager (openbox), real keys and clicks (xdotool).
#   - Enter pressed twice to close a message, with the main window back in
#     front before the second one and as one quick double press: at the
#     start, after a save, after a load, after a new game dealt from its
#     button and after the records table of a game over, the second Enter
#     acts on the board's cursor cell and never deals a new game (the game
#     saved afterwards is the game as it was);
#   - a double-click on "Таблица рекордов", "О программе" and "Сохранить
#     игру": the dialog that the first click opens keeps the keyboard through
#     the second one (which lands on the desktop where the main window was),
#     so Esc closes it.
#   careless_hands_on_x.sh <krombiki> <krb_e2e_screen> <artifacts directory>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_server.sh"
game_test_arguments "$@"

shots_as careless
begin_x_test e2e-careless

game_folder "$exe"
no_sound_environment
# 97 balls, no run possible; free: cells 90, 99 and 100. Cell 89 to cell 100
# fills the board.
game_of_97_balls 40 90 99 100 >"$dir/full.krb"

start_x_server 1024x768 "$work/xvfb.log" || fail "no X server"
start_window_manager "$work/openbox.log" || fail "no window manager"
# Waits for a window named by the pattern to have the keyboard; sets w.
expect_window() {  # pattern what
  w=$(find_window "$1")
  [ -n "$w" ] || fail "$2: no window $1"
  expect_active "$w" "$2: the window $1 does not have the keyboard"
}
# Enter, twice: the second comes once the main window is in front again.
enter_twice() {  # what
  xdotool key Return
  wait_gone "$w" || fail "$1: Enter did not close $(xdotool getwindowname "$w" 2>/dev/null || echo it)"
  expect_active "$wid" "$1: the main window is not back in front"
  xdotool key Return
  sleep 0.4
}
# Saves the game as NAME through the input box; Enter twice on its message.
save_as() {  # name
  xdotool key ctrl+s
  expect_window '^Сохранение игры$' "Ctrl+S"
  xdotool type --delay 20 "$1"
  xdotool key Return
  expect_window '^Игра сохранена!$' "saving $1"
  enter_twice "the message of saving $1"
  [ -f "$dir/$1.krb" ] || fail "no game saved as $1"
}
same_game() {  # file file what
  cmp -s "$1" "$2" || fail "$3: the game changed: $(diff <(tr -d '\r' <"$1") <(tr -d '\r' <"$2") | head -4 | tr '\n' ' ')"
}
# The 100 codes the board shows, cell 1 left out (a ball selected there by
# an Enter blinks).
board_codes() {
  import -window root "$work/board.png"
  settled_inside_of "$wid"
  "$reader" board "$work/board.png" "$IX" "$IY" | cut -c2-
}

start_game_window 10
expect_active "$wid" "the main window does not have the keyboard at the start"

# --- At the start and after a save ---------------------------------------------
# The first Enter closes the message, the second reaches the main window.
save_as start
save_as start-again
same_game "$dir/start.krb" "$dir/start-again.krb" "Enter twice after the first save"
echo "at the start and after a save: the second Enter left the game alone"

# The same as one quick double press, the second Enter perhaps before the
# main window is in front.
xdotool key ctrl+s
expect_window '^Сохранение игры$' "Ctrl+S"
xdotool type --delay 20 quick
xdotool key Return
expect_window '^Игра сохранена!$' "saving quick"
xdotool key --delay 60 Return Return
wait_gone "$w" || fail "a double Enter did not close the message"
expect_active "$wid" "the main window is not back in front after a double Enter"
sleep 0.4
save_as quick-again
same_game "$dir/start.krb" "$dir/quick-again.krb" "a quick double Enter on the message of a save"

# --- After a load ------------------------------------------------------------------
xdotool key ctrl+o
expect_window '^Загрузить игру$' "Ctrl+O"
enter_twice "Enter on the first game of the files dialog"  # full.krb
save_as loaded
same_game "$dir/full.krb" "$dir/loaded.krb" "Enter twice after the load"
echo "after a load: the second Enter left the game alone"

# --- After a new game from its button ------------------------------------------------
# Tab from the board reaches "Новая игра"; Enter deals; the next Enter acts
# on the board.
xdotool key Tab Return
sleep 0.5
dealt=$(board_codes)
[ "$(tr -cd 0 <<<"$dealt" | wc -c)" -ge 90 ] || fail "Tab and Enter dealt no new game: $dealt"
xdotool key Return
sleep 0.5
again=$(board_codes)
[ "$again" = "$dealt" ] || fail "the Enter after a new game dealt another: $dealt, then $again"
echo "after a new game: the second Enter left the game alone"

# --- After the records table of a game over -------------------------------------------
xdotool key ctrl+o
expect_window '^Загрузить игру$' "Ctrl+O"
xdotool key Return
wait_gone "$w" || fail "Enter did not load the first game"
expect_active "$wid" "the main window is not back after the load"
click_main 89
sleep 0.3
click_main 100
expect_window '^Представьтесь$' "the full board"
xdotool type --delay 20 Vasya
xdotool key Return
expect_window '^Таблица рекордов$' "the name"
enter_twice "Enter on the records table"
save_as over
[ "$(grep -c '^ 0 ' "$dir/over.krb" || true)" = 0 ] || fail "the Enter after the records table emptied the full board"
echo "after the records table: the full board stayed"

# --- Double-clicks ---------------------------------------------------------------------
for button in Records About Saving; do
  # shellcheck disable=SC2046
  xdotool mousemove --window "$wid" $("$reader" point "$button" 1024 768) click --repeat 2 --delay 120 1
  case $button in
    Records) pattern='^Таблица рекордов$' ;;
    About) pattern='^О программе$' ;;
    Saving) pattern='^Сохранение игры$' ;;
  esac
  expect_window "$pattern" "a double-click on $button"
  sleep 0.5
  expect_active "$w" "after a double-click on $button, $(xdotool getwindowname "$w") lost the keyboard"
  shot "double-$button"
  xdotool key Escape
  wait_gone "$w" || fail "Esc did not close the window a double-click on $button opened"
  expect_active "$wid" "the main window is not back after the double-click on $button"
done
echo "after a double-click the dialog keeps the keyboard"
