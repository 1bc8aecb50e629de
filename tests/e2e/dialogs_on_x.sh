#!/usr/bin/env bash
# The game's dialogs as a player meets them on a desktop: a real X server of
# 1024 x 768 with a real window manager (openbox), real clicks and keys
# (xdotool). A saved game with 97 balls is loaded through the files dialog and
# one move fills the board:
#   - "Представьтесь" belongs to the main window (transient for it) and is
#     centred by its frame; a click on a cell and on the title bar of the
#     disabled main window leaves it above and with the keyboard: the name
#     typed afterwards reaches it;
#   - Enter with an empty name warns "Введите имя!" in a box above it; Enter
#     closes the box and the name window has the keyboard again;
#   - Enter presses ОК: the records table comes up, stays above the main
#     window and keeps the keyboard through a click on a cell; Enter closes
#     it, the main window has the keyboard back and the records file holds
#     the name and the score;
#   - "Сохранить игру": the input box is centred, of a fixed size and wide
#     enough for its caption; Esc closes it and the main window has the
#     keyboard back;
#   - the files dialog, and F1's about dialog, likewise; Enter on the chosen
#     game loads it, Esc closes the about dialog;
#   - a dialog minimised goes with the main window and comes back with it;
#   - "Таблица рекордов" hides the main window; the table is still the main
#     window's dialog; Space closes it and the main window comes back in
#     front with the keyboard;
#   - with the keyboard on the board, Ctrl+S and Esc, then Space: the
#     keyboard was back on the board, and the game is as it was.
#   dialogs_on_x.sh <krombiki> <krb_e2e_screen> <artifacts directory>
set -euo pipefail

exe=$1
reader=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_server.sh"
needs_tools Xvfb openbox xdotool xwininfo xprop import

mkdir -p "$out"
rm -f "$out"/dialog-*.png
begin_x_test e2e-dialogs
fail() {
  echo "FAILED: $*"
  shot failed
  echo "screenshots: $out"
  exit 1
}
shot() { import -window root "$out/dialog-$1.png" 2>/dev/null || true; }

game_folder "$exe"
no_sound_environment

# 97 balls, no run possible; free: column 10 rows 9 and 10 (cells 99 and
# 100), and column 9 row 10 (cell 90). Moving the ball of column 9 row 9
# (cell 89) to cell 100 leaves three free cells, and the three new balls fill
# the board.
game_of_97_balls 40 90 99 100 >"$dir/full.krb"

start_x_server 1024x768 "$work/xvfb.log" || fail "no X server"
start_window_manager "$work/openbox.log" || fail "no window manager"
hex() { printf '0x%x' "$1"; }
expect_transient() {  # window owner what
  local owner
  owner=$(xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
  [ "$owner" = "$(hex "$2")" ] || fail "$3 is not transient for the main window (WM_TRANSIENT_FOR ${owner:-none})"
}
# The window stands above the main window in the window manager's stacking.
expect_above() {  # window what
  local stack
  stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  local pos_main=-1 pos_dialog=-1 i=0
  for w in $stack; do
    [ "$w" = "$(hex "$wid")" ] && pos_main=$i
    [ "$w" = "$(hex "$1")" ] && pos_dialog=$i
    i=$((i + 1))
  done
  [ $pos_dialog -gt $pos_main ] || fail "$2 is not above the main window (stacking: $stack)"
}
expect_centred() {  # window what
  settled_inside_of "$1"
  frame_of "$1"
  local cx=$((2 * (IX - FL) + IW + FL + FR)) cy=$((2 * (IY - FT) + IH + FT + FB))
  [ "$FT" -gt 0 ] || fail "$2 has no frame"
  if [ $((cx - 1024)) -lt -1 ] || [ $((cx - 1024)) -gt 1 ] || [ $((cy - 768)) -lt -1 ] || [ $((cy - 768)) -gt 1 ]; then
    fail "$2 is centred by its frame at ($((cx / 2)),$((cy / 2))), not at (512,384)"
  fi
}
click_title() {  # window: its frame's title bar
  settled_inside_of "$1"
  frame_of "$1"
  xdotool mousemove $((IX + IW / 3)) $((IY - FT / 2)) click 1
}

start_game_window 10
expect_active "$wid" "the main window does not have the keyboard at the start"

# --- Load the full board and fill it -----------------------------------------
click_main Loading
files=$(find_window '^Загрузить игру$')
[ -n "$files" ] || fail "no files dialog"
expect_transient "$files" "$wid" "the files dialog"
expect_centred "$files" "the files dialog"
expect_active "$files" "the files dialog does not have the keyboard"
click_main 1
sleep 0.3
expect_above "$files" "after a click on a cell, the files dialog"
expect_active "$files" "after a click on a cell of the main window, the files dialog lost the keyboard"
# Enter on the chosen game loads it, as ОК does.
click_in "$files" $("$reader" files-point File1)
sleep 0.2
xdotool key Return
wait_gone "$files" || fail "Enter on the chosen game did not load it"
expect_active "$wid" "the main window does not have the keyboard back after the files dialog"
sleep 0.3
click_main 89
sleep 0.3
click_main 100

# --- The name window ----------------------------------------------------------
name=$(find_window '^Представьтесь$')
[ -n "$name" ] || fail "no name window at the end of the game"
echo "name window $name"
expect_transient "$name" "$wid" "the name window"
expect_centred "$name" "the name window"
expect_active "$name" "the name window does not have the keyboard"
click_main 1
sleep 0.3
expect_above "$name" "after a click on a cell, the name window"
expect_active "$name" "after a click on a cell of the main window, the name window lost the keyboard"
click_title "$wid"
sleep 0.3
expect_above "$name" "after a click on the main window's title bar, the name window"
expect_active "$name" "after a click on the main window's title bar, the name window lost the keyboard"
shot name

# Enter with nothing typed: the warning, above the name window.
xdotool key Return
warning=$(find_window '^Ввод имени$')
[ -n "$warning" ] || fail "Enter with an empty name did not warn"
expect_transient "$warning" "$name" "the warning"  # it belongs to the name window, which belongs to the main one
expect_active "$warning" "the warning does not have the keyboard"
click_main 1
sleep 0.3
expect_active "$warning" "after a click on a cell, the warning lost the keyboard"
shot warning
xdotool key Return
wait_gone "$warning" || fail "Enter did not close the warning"
expect_active "$name" "the name window does not have the keyboard back after the warning"

xdotool type --delay 30 "Vasya"
xdotool key Return
record=$(find_window '^Таблица рекордов$')
[ -n "$record" ] || fail "Enter with a name did not open the records table"
wait_gone "$name" || fail "the name window stayed open"
expect_transient "$record" "$wid" "the records table"
expect_centred "$record" "the records table"
expect_active "$record" "the records table does not have the keyboard"
click_main 1
sleep 0.3
expect_above "$record" "after a click on a cell, the records table"
expect_active "$record" "after a click on a cell of the main window, the records table lost the keyboard"
shot record
xdotool key Return
wait_gone "$record" || fail "Enter did not close the records table"
expect_active "$wid" "the main window does not have the keyboard back after the table"
printf 'Vasya\r\n40\r\n' >"$work/expected-head"
head -c 11 "$dir/records" | cmp -s - "$work/expected-head" || fail "the records file does not begin with Vasya and 40: $(od -c "$dir/records" | head -2)"
echo "records: Vasya 40"

# --- The input box of the save -------------------------------------------------
click_main Saving
box=$(find_window '^Сохранение игры$')
[ -n "$box" ] || fail "no input box"
expect_transient "$box" "$wid" "the input box"
expect_centred "$box" "the input box"
expect_active "$box" "the input box does not have the keyboard"
hints=$(xprop -id "$box" WM_NORMAL_HINTS)
min=$(sed -n 's/.*minimum size: //p' <<<"$hints")
max=$(sed -n 's/.*maximum size: //p' <<<"$hints")
[ -n "$min" ] && [ "$min" = "$max" ] || fail "the input box can be resized (minimum $min, maximum $max)"
settled_inside_of "$box"
# The caption in the title bar's font, beside openbox's icon and three
# buttons: about 120 pixels for the text and 70 for the rest.
[ "$IW" -ge 260 ] || fail "the input box is $IW pixels wide: too narrow for its caption"
shot input
xdotool key Escape
wait_gone "$box" || fail "Esc did not close the input box"
expect_active "$wid" "the main window does not have the keyboard back after the input box"

# --- The about dialog through F1 -------------------------------------------------
xdotool key F1
about=$(find_window '^О программе$')
[ -n "$about" ] || fail "F1 did not open the about dialog"
expect_transient "$about" "$wid" "the about dialog"
expect_centred "$about" "the about dialog"
expect_active "$about" "the about dialog does not have the keyboard"
xdotool key Escape
wait_gone "$about" || fail "Esc did not close the about dialog"
expect_active "$wid" "the main window did not come back in front after the about dialog"

# --- The records table to look -------------------------------------------------
click_main Records
record=$(find_window '^Таблица рекордов$')
[ -n "$record" ] || fail "no records table from its button"
expect_transient "$record" "$wid" "the records table opened to look"
expect_active "$record" "the records table opened to look does not have the keyboard"
xdotool key space
wait_gone "$record" || fail "Space did not close the records table"
expect_active "$wid" "the main window did not come back in front after the table"
shot back

# --- A dialog's Esc never loses the game -----------------------------------------
# The keyboard on the board (a click on a cell puts it there and selects the
# ball); the save box and its message, then the save box again closed with
# Esc: the keyboard is back on the cell, so Space lets the ball go instead of
# pressing "Новая игра". Saved before and after, the two games are one.
save_as() {  # name
  local box message
  xdotool key ctrl+s
  box=$(find_window '^Сохранение игры$')
  [ -n "$box" ] || fail "Ctrl+S did not open the input box"
  expect_active "$box" "the input box does not have the keyboard"
  xdotool type --delay 30 "$1"
  xdotool key Return
  message=$(find_window '^Игра сохранена!$')
  [ -n "$message" ] || fail "no message after saving $1"
  expect_active "$message" "the message of the save does not have the keyboard"
  xdotool key Return
  wait_gone "$message" || fail "Enter did not close the message of the save"
  expect_active "$wid" "the main window does not have the keyboard back after the save"
}
click_main 45
sleep 0.3
save_as before
xdotool key ctrl+s
box=$(find_window '^Сохранение игры$')
[ -n "$box" ] || fail "Ctrl+S did not open the input box"
expect_active "$box" "the input box does not have the keyboard"
xdotool key Escape
wait_gone "$box" || fail "Esc did not close the input box"
expect_active "$wid" "the main window does not have the keyboard back after Esc"
xdotool key space
sleep 0.3
save_as after
cmp -s "$dir/before.krb" "$dir/after.krb" ||
  fail "Space after the input box's Esc changed the game: $(diff <(tr -d '\r' <"$dir/before.krb") <(tr -d '\r' <"$dir/after.krb") | head -5)"
echo "Esc on the input box left the keyboard on the board"

# --- Minimised, a dialog goes with the main window ------------------------------
# The main window brought back brings it back, in front and with the keyboard.
hidden() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
click_main Saving
box=$(find_window '^Сохранение игры$')
[ -n "$box" ] || fail "no input box"
expect_active "$box" "the input box does not have the keyboard"
xdotool windowminimize "$box"
sleep 0.5
hidden "$wid" || fail "the input box was minimised away from the main window"
xdotool windowactivate --sync "$wid" 2>/dev/null || true
expect_active "$box" "the main window came back without its input box in front"
hidden "$box" && fail "the input box stayed minimised"
xdotool key Escape
wait_gone "$box" || fail "Esc did not close the input box"
echo "the dialogs stay with the game"
