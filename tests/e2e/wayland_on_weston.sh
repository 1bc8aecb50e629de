#!/usr/bin/env bash
# The game natively on Wayland, as on a Wayland desktop: weston (its X11 back
# end inside a virtual X server of the test's own, which gives it a seat that
# xdotool's keys reach), the game with QT_QPA_PLATFORM=wayland, played by the
# keyboard only. What has the keyboard is asked of the game through AT-SPI,
# as a Wayland client cannot be seen from outside; what was saved is read
# from the files; what the game told the compositor of its windows is read
# from its Wayland log (WAYLAND_DEBUG).
#   - the keyboard starts on the board's cursor;
#   - the save box: a name, Enter, the message, Enter; the game is on disk;
#   - a dialog closed and the first shortcut with no pause, several times:
#     each counts, and the keyboard is back on the board's cursor, so Space
#     acts on the cell (the game saved again is the same game);
#   - the files dialog opens on the list of games with the first one chosen;
#     Enter loads it;
#   - F1's about dialog and Esc;
#   - a move that fills the board: the name window, Enter, the records
#     table, Enter; the records file holds the name and the score;
#   - the records table from its button, Esc, and the keyboard on the button;
#   - weston leaves the decorations to the program: every dialog has Qt's
#     title bar and frame, and a dark line round its inside that a dialog
#     over the main window stands out by (seen on the screen for the files
#     dialog and the message of a save); each dialog opened over the main
#     window names it as its parent, so the compositor may place it there;
#   - at output scale 2, with weston's fade of closed windows: the game
#     starts, saves through its dialogs, takes the first shortcut once the
#     main window is back, lines its files dialog, and ends with Ctrl+Q.
# The compositor places every window; screenshots of both outputs are kept.
#   wayland_on_weston.sh <krombiki> <krb_e2e_screen> <artifacts directory>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_server.sh"
if [ "${1:-}" != "--inside" ]; then
  needs_tools Xvfb weston xdotool import dbus-run-session
  needs_accessibility
  plugins=$(ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so 2>/dev/null | head -n 1 || true)
  [ -n "$plugins" ] || { echo "skipped: qt6-wayland is missing"; exit 77; }
  exec dbus-run-session -- "$0" --inside "$@"
fi
shift
exe=$1
reader=$2
out=$3

mkdir -p "$out"
rm -f "$out"/wayland-*.png
begin_x_test e2e-wayland
weston_pid=""
cleanup() {
  [ -z "$weston_pid" ] || kill "$weston_pid" 2>/dev/null || true
  end_x_test
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  shot failed
  echo "--- game:"; grep -v '^\[ *[0-9.]*\] ' "$work/game.log" 2>/dev/null | tail -n 20 || true
  echo "--- weston:"; tail -n 20 "$work/weston.log" 2>/dev/null || true
  echo "screenshots: $out"
  exit 1
}
shot() { import -window root "$out/wayland-$1.png" 2>/dev/null || true; }

game_folder "$exe"
no_sound_environment
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The platform is named where the game starts; no compositor but the test's.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# Under the sanitizers: what the Wayland platform plugin keeps to the end is
# known by whole stacks only, as the plugin is unloaded before the leak check.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"

# 97 balls, no run possible; free: column 10 rows 9 and 10 (cells 99 and
# 100), and column 9 row 10 (cell 90). Moving the ball of column 9 row 9
# (cell 89) to cell 100 leaves three free cells, and the three new balls fill
# the board.
game_of_97_balls 40 90 99 100 >"$dir/full.krb"

start_x_server 2048x1536 "$work/xvfb.log" || fail "no X server"
start_accessibility_bus

# weston on its own socket, its output an X window of the virtual screen:
#   start_weston SCALE
# sets WAYLAND_DISPLAY and weston_pid once weston takes clients and its
# window has the X keyboard. Further lines go into weston's [shell] section.
start_weston() {
  local i w
  WAYLAND_DISPLAY=krb-$$-$1
  printf '[core]\nidle-time=0\n[shell]\nlocking=false\n' >"$work/weston.ini"
  [ $# -lt 2 ] || printf '%s\n' "${@:2}" >>"$work/weston.ini"
  weston --config="$work/weston.ini" --backend=x11-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" \
    --width=1024 --height=768 --scale="$1" >"$work/weston.log" 2>&1 &
  weston_pid=$!
  ready_or_gone "$weston_pid" weston "$work/weston.log" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ||
    fail "weston did not open its socket"
  for ((i = 0; i < 100; i++)); do
    w=$(xdotool search --class weston 2>/dev/null | head -n 1 || true)
    [ -n "$w" ] && break
    sleep 0.1
  done
  [ -n "$w" ] || fail "no weston window"
  xdotool mousemove 10 10
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  export WAYLAND_DISPLAY
}
stop_weston() {
  kill "$weston_pid" 2>/dev/null || true
  wait "$weston_pid" 2>/dev/null || true
  weston_pid=""
}
start_game() {
  # Wayland, with DISPLAY set as on a desktop that runs X programs too; what
  # the game asks of the compositor goes into its log.
  WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland "$dir/krombiki" >"$work/game.log" 2>&1 &
  game_pid=$!
  expect_active Кромбики "the game did not start with the keyboard"
}

ask() { /usr/bin/python3 "$here/top_window.py" "$@"; }
expect_active() {  # window what
  kill -0 "$game_pid" 2>/dev/null || fail "the game stopped ($2)"
  ask active "$1" || fail "$2"
}
expect_focused() {  # window control what
  ask focused "$1" "$2" || fail "$3"
}
# A saved game of 101 lines.
expect_saved() {  # name
  local i
  for ((i = 0; i < 50; i++)); do
    [ -f "$dir/$1.krb" ] && [ "$(wc -l <"$dir/$1.krb")" = 101 ] && return 0
    sleep 0.1
  done
  fail "no game saved as $1"
}
# Every window of that title had Qt's title bar and frame, and named the
# parent's as its own (- for none).
expect_window() {  # title parent
  /usr/bin/python3 "$here/wayland_windows.py" "$work/game.log" check "$1" "$2" >"$work/windows.txt" ||
    fail "$(cat "$work/windows.txt")"
}
# The window of that title on the screen, lined on all four sides by the dark
# edge of the game's dialogs, one pixel of the screen's at the output's scale.
expect_lined() {  # title [scale]
  local size w h
  size=$(/usr/bin/python3 "$here/wayland_windows.py" "$work/game.log" size "$1") || fail "no size of \"$1\" in the log"
  read -r w h <<<"$size"
  import -window root "$work/lined.png"
  "$reader" outline "$work/lined.png" $((w * ${2:-1})) $((h * ${2:-1})) >/dev/null 2>&1 ||
    { shot unlined; fail "\"$1\" ($size at scale ${2:-1}) is not lined on the screen"; }
}
save_as() {  # name
  xdotool key ctrl+s
  expect_active "Сохранение игры" "Ctrl+S did not open the input box"
  xdotool type --delay 20 "$1"
  xdotool key Return
  expect_active "Игра сохранена!" "no message after saving $1"
  xdotool key Return
  expect_active Кромбики "the main window does not have the keyboard back after the save"
  expect_saved "$1"
}

# --- Output scale 1 -------------------------------------------------------------
# Without weston's fade of a closed window: while a window fades, weston gives
# the keyboard to no window at all, and keys typed meanwhile reach no
# program (the scale 2 part below keeps the fade).
start_weston 1 close-animation=none
start_game
expect_focused Кромбики "Клетка 1, 1:*" "at the start the keyboard is not on the board's cursor"
# The save's message, lined on the screen.
xdotool key ctrl+s
expect_active "Сохранение игры" "Ctrl+S did not open the input box"
xdotool type --delay 20 saved
xdotool key Return
expect_active "Игра сохранена!" "no message after saving saved"
sleep 0.3
expect_lined "Игра сохранена!"
shot message
xdotool key Return
expect_active Кромбики "the main window does not have the keyboard back after the save"
expect_saved saved
shot main

# A dialog closed and, with no pause, the first shortcut: it counts, every
# time, after Esc on the input box and after Enter on the message of a save.
# The keys come at the pace of a quick hand, 50 ms apart: then the game has
# closed the dialog before they come, and they reach the main window, on a
# busy machine before Qt has made it the active window again (it waits a
# round trip to the compositor). Keys quicker than the game can close the dialog go to
# the dialog as weston sees it, and Qt's Wayland platform drops them, with
# no window of the game to take them.
xdotool key ctrl+s
expect_active "Сохранение игры" "Ctrl+S did not open the input box"
for ((i = 1; i <= 4; i++)); do
  xdotool key --delay 50 Escape ctrl+s
  expect_active "Сохранение игры" "the Ctrl+S right after Esc on the input box (time $i) was lost"
done
xdotool type --delay 20 "saved3"
xdotool key Return
expect_active "Игра сохранена!" "no message after saving saved3"
xdotool key --delay 50 Return ctrl+s
expect_active "Сохранение игры" "the Ctrl+S right after Enter on the message was lost"
xdotool key Escape
expect_active Кромбики "the main window does not have the keyboard back after Esc"
expect_focused Кромбики "Клетка 1, 1:*" "after Esc the keyboard is not on the board's cursor"
# Space acts on the cell of the cursor and deals no new game: twice, so the
# ball selected is let go again, and the game saved is the first one.
xdotool key space space
save_as saved2
cmp -s "$dir/saved.krb" "$dir/saved2.krb" || fail "Space after the dialogs changed the game"

# The files dialog: the keyboard on the games, the first one chosen.
xdotool key ctrl+o
expect_active "Загрузить игру" "Ctrl+O did not open the files dialog"
expect_focused "Загрузить игру" "Игры" "the files dialog does not open on the list of games"
expect_focused "Загрузить игру" "full.krb" "the first game is not chosen"
xdotool key Down
expect_focused "Загрузить игру" "saved.krb" "Down did not choose the next game"
xdotool key Up
expect_focused "Загрузить игру" "full.krb" "Up did not choose the game before"
shot files
expect_lined "Загрузить игру"
xdotool key Return  # full.krb, the first game
expect_active Кромбики "Enter in the files dialog did not load the chosen game"
expect_focused Кромбики "Клетка 1, 1:*" "after the load the keyboard is not on the board's cursor"

# The about dialog through F1, then the first shortcut once the main window
# is back: the about dialog hides the main window, and weston gives the
# keyboard back only when the main window is on the screen again.
xdotool key F1
expect_active "О программе" "F1 did not open the about dialog"
shot about
xdotool key Escape
expect_active Кромбики "the main window did not come back after the about dialog"
xdotool key ctrl+s
expect_active "Сохранение игры" "the first Ctrl+S after the about dialog was lost"
xdotool key Escape
expect_active Кромбики "the main window does not have the keyboard back after Esc"

# The move that fills the board: cell 89 (column 9, row 9) to cell 100.
for ((i = 0; i < 8; i++)); do xdotool key Right Down; done
expect_focused Кромбики "Клетка 9, 9:*" "the arrows did not bring the cursor to column 9, row 9"
xdotool key space Right Down space
expect_active "Представьтесь" "the full board did not ask for the name"
shot name
xdotool type --delay 20 "Wayland"
xdotool key Return
expect_active "Таблица рекордов" "Enter in the name window did not open the records table"
shot record
xdotool key Return
expect_active Кромбики "the main window does not have the keyboard back after the records table"
expect_focused Кромбики "Клетка 10, 10:*" "after the game over the keyboard is not on the board"
# Every dialog so far had its title bar and frame; those over the main
# window named it as their parent. The about dialog hides the main window,
# which then has no window on the compositor to name.
expect_window "Сохранение игры" Кромбики
expect_window "Игра сохранена!" Кромбики
expect_window "Загрузить игру" Кромбики
expect_window "Представьтесь" Кромбики
expect_window "Таблица рекордов" Кромбики
expect_window "О программе" -
printf 'Wayland\r\n40\r\n' >"$work/expected-head"
head -c 13 "$dir/records" | cmp -s - "$work/expected-head" ||
  fail "the records file does not begin with Wayland and 40: $(od -c "$dir/records" | head -2)"

# The records table from its button: Tab from the board reaches it.
xdotool key Tab Tab
expect_focused Кромбики "Таблица рекордов" "Tab did not reach the records button"
xdotool key space
expect_active "Таблица рекордов" "Space on the button did not open the records table"
xdotool key Escape
expect_active Кромбики "the main window did not come back after the records table"
expect_focused Кромбики "Таблица рекордов" "the keyboard is not back on the records button"

xdotool key ctrl+q
ended 50
[ -n "$game_status" ] || fail "Ctrl+Q did not end the game"
[ "$game_status" = 0 ] || fail "the game ended with status $game_status"
stop_weston
echo "scale 1: played through by keyboard"

# --- Output scale 2 -------------------------------------------------------------
# With weston's fade of a closed window: the first shortcut once the main
# window has the keyboard back counts.
start_weston 2
start_game
save_as scale2
shot scale2
for ((i = 1; i <= 3; i++)); do
  xdotool key ctrl+s
  expect_active "Сохранение игры" "the first Ctrl+S after the main window came back (time $i) was lost"
  xdotool key Escape
  expect_active Кромбики "the main window does not have the keyboard back after Esc at scale 2"
done
xdotool key ctrl+o
expect_active "Загрузить игру" "Ctrl+O did not open the files dialog at scale 2"
sleep 0.3
expect_lined "Загрузить игру" 2
shot files-scale2
xdotool key Escape
expect_active Кромбики "the main window does not have the keyboard back after the files dialog at scale 2"
xdotool key F1
expect_active "О программе" "F1 did not open the about dialog at scale 2"
xdotool key Return
expect_active Кромбики "the main window did not come back after the about dialog at scale 2"
xdotool key ctrl+q
ended 50
[ -n "$game_status" ] || fail "Ctrl+Q did not end the game at scale 2"
echo "scale 2: starts, saves and ends"
echo "the game plays natively on Wayland"
