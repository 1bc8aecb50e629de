#!/usr/bin/env bash
# The main window stays alive while a ball travels: in a real X server, a
# saved game with a long corridor is loaded through the files dialog, the ball
# is sent 54 steps (2.7 s) down it, and meanwhile another window covers part of
# the main window and goes away again. The uncovered part must be painted
# again within 100 ms, while the ball is still on its way, and the ball must
# then arrive.
#   repaint_on_x.sh <krombiki> <krb_e2e_screen> <krb_e2e_uncover> <artifacts directory>
set -euo pipefail

exe=$1
reader=$2
uncover=$3
out=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_server.sh"
needs_tools Xvfb xdotool import

mkdir -p "$out"
rm -f "$out"/repaint-*.png
begin_x_test e2e-repaint

# The game runs from a copy in a directory of its own, where the corridor lies
# as its one saved game. No sound: no server, and no cue files.
game_folder "$exe"
no_sound_environment

# Walls in columns 2, 4, 6 and 8, open at the bottom and at the top in turn,
# in colours that change from row to row: from the red ball in the top left
# cell to the bottom right one the only way is a serpentine of 54 steps.
{
  printf '0\r\n'
  for ((c = 1; c <= 10; c++)); do
    for ((r = 1; r <= 10; r++)); do
      code=0
      if ((c % 2 == 0)); then
        if ((c % 4 == 2 && r <= 9)) || ((c % 4 == 0 && r >= 2)); then code=$(((r + c) % 5 + 1)); fi
      fi
      ((c == 1 && r == 1)) && code=1
      printf ' %d \r\n' "$code"
    done
  done
} >"$dir/corridor.krb"

start_x_server 1024x768 "$work/xvfb.log" || fail "no X server"
start_game_window
eval "$(xdotool getwindowgeometry --shell "$wid")"
wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT

shot() { import -window root "$out/repaint-$1.png"; }
board_of() { "$reader" board "$out/repaint-$1.png" "$wx" "$wy"; }

# --- The corridor, through "Загрузить игру" ----------------------------------
sleep 0.5
load_first_game
corridor=""
for _ in $(seq 50); do
  shot loaded
  corridor=$(board_of loaded)
  [ "${corridor:0:1}" = 1 ] && [ "${corridor:99:1}" = 0 ] && [ "${corridor:10:1}" != 0 ] && break
  sleep 0.1
done
[ "${corridor:0:1}" = 1 ] && [ "${corridor:10:1}" != 0 ] || fail "the corridor did not load: $corridor"
echo "loaded: $corridor"

# --- The walk, and a window over the main window meanwhile ---------------------
click_main 1
sleep 0.3
click_main 100
started=$SECONDS
sleep 0.3
# The right part of the board (columns 8 to 10, which the ball reaches only
# after 40 steps) and the top of the panel.
cx=$((wx + ww * 55 / 100)) cy=$((wy + 10)) cw=$((ww * 40 / 100)) ch=$((wh / 2))
probe=$(cd "$work" && "$uncover" "$cx" "$cy" "$cw" "$ch" 300) || {
  cp "$work/uncovered.png" "$out/repaint-uncovered.png" 2>/dev/null || true
  fail "the uncovered part was not painted again: $probe"
}
shot uncovered
echo "$probe"
ms=$(sed -n 's/^repainted //p' <<<"$probe")
walking=$(board_of uncovered)
awk -v ms="$ms" 'BEGIN { exit !(ms <= 100) }' || fail "the uncovered part took $ms ms to be painted again"
[ "${walking:99:1}" = 0 ] || fail "the walk was over before the window was uncovered: $walking"
echo "uncovered part painted again after $ms ms, while the ball was still on its way"

# --- The ball arrives -----------------------------------------------------------
arrived=""
for _ in $(seq 60); do
  shot arrived
  arrived=$(board_of arrived)
  [ "${arrived:99:1}" = 1 ] && break
  sleep 0.1
done
[ "${arrived:99:1}" = 1 ] || fail "the ball never arrived: $arrived"
echo "arrived after about $((SECONDS - started)) s"
