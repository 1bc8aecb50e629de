#!/usr/bin/env bash
# The game as a screen reader meets it: a real X server with a window manager,
# the accessibility bus (at-spi-bus-launcher) on a private session bus, and the
# game's accessible tree read through AT-SPI with pyatspi, as Orca reads it.
#   - a known saved game, loaded through the files dialog with real clicks:
#     every cell tells its column, row and ball ("Клетка 3, 5: зелёный шар"),
#     the score is read as "Очки: 24", every control has a name, "Звуки" is
#     read as checked;
#   - a click on the ball of column 1, row 1: it is read as selected, and
#     stays so while it blinks;
#   - the arrow keys move the keyboard's cursor, and the reader follows it;
#   - keys pressed while a ball walks are not lost and act in order; the move
#     removes a run, so no new ball comes and every cell is known after it.
#   accessible_on_x.sh <krombiki> <krb_e2e_screen> <artifacts directory>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_server.sh"
if [ "${1:-}" != "--inside" ]; then
  needs_tools Xvfb openbox xdotool xwininfo xprop dbus-run-session
  needs_accessibility
  exec dbus-run-session -- "$0" --inside "$@"
fi
shift
exe=$1
reader=$2
out=$3
mkdir -p "$out"

begin_x_test e2e-a11y
fail() {
  echo "FAILED: $*"
  import -window root "$out/a11y-failed.png" 2>/dev/null || true
  exit 1
}

game_folder "$exe"
no_sound_environment
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# The known game: score 24; blue in column 1 row 1 (cell 1), green in column
# 3 row 5 (cell 25), brown in column 4 row 4 (cell 34), lilac in column 7
# row 2 (cell 62), blue in column 10 rows 5 to 8 (cells 95 to 98), red in
# column 10 row 10 (cell 100). The one move the test makes, the blue ball of
# cell 1 to column 10 row 9, completes a run of five blue: the run vanishes
# and no new ball comes, so the board after it is known to the last cell.
{
  printf '24\r\n'
  for ((k = 1; k <= 100; k++)); do
    case $k in
      1 | 95 | 96 | 97 | 98) c=3 ;; 25) c=2 ;; 34) c=4 ;; 62) c=5 ;; 100) c=1 ;; *) c=0 ;;
    esac
    printf ' %d \r\n' "$c"
  done
} >"$dir/known.krb"

start_x_server 1024x768 "$work/xvfb.log" || fail "no X server"
start_window_manager "$work/openbox.log" || fail "no window manager"
start_accessibility_bus
start_game_window

load_first_game
sleep 0.5

/usr/bin/python3 "$here/accessible_tree.py" loaded || fail "the loaded game does not read right"
click_main 1
/usr/bin/python3 "$here/accessible_tree.py" selected || fail "the selected ball does not read right"
/usr/bin/python3 "$here/accessible_tree.py" focused "Клетка 1, 1: синий шар, выбран" ||
  fail "the clicked cell does not have the keyboard"
xdotool key Right
/usr/bin/python3 "$here/accessible_tree.py" focused "Клетка 2, 1: пусто" || fail "Right did not move the cursor"
xdotool key Down Down Down Down
/usr/bin/python3 "$here/accessible_tree.py" focused "Клетка 2, 5: пусто" || fail "Down did not move the cursor"
import -window root "$out/a11y-cursor.png"

# Keys pressed while a ball walks are not lost and act in order: the blue
# ball walks from column 1, row 1 to column 10, row 9, where it completes
# the run of column 10 that then vanishes with it (10 points); Down and Space
# pressed at once, during the walk, move the cursor to column 10, row 10 and
# select the red ball there. The blue ball is still the selected one.
/usr/bin/python3 "$here/accessible_tree.py" selected || fail "the blue ball is no longer selected"
click_main 99
xdotool key Down space
/usr/bin/python3 "$here/accessible_tree.py" has "Клетка 1, 1: пусто" "Клетка 10, 5: пусто" "Клетка 10, 9: пусто" \
  "Очки: 34" "Клетка 10, 10: красный шар, выбран" || fail "the keys pressed during the walk did not act after it"
/usr/bin/python3 "$here/accessible_tree.py" board 4 || fail "the board does not read as it was left"
/usr/bin/python3 "$here/accessible_tree.py" focused "Клетка 10, 10: красный шар, выбран" ||
  fail "the cursor did not follow the keys pressed during the walk"
echo "a screen reader hears the board"
