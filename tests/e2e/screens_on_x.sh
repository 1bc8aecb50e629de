#!/usr/bin/env bash
# The game on the desktops players have, each in a real X server with a real
# window manager (openbox):
#   - two monitors of different scales on one X screen of 5120 x 2160
#     (xrandr's monitors L, 1280 x 1024 at scale 1, and R, 3840 x 2160 at
#     scale 2): moved onto R the window is fitted again for R, at twice the
#     pixels, whole on R, its balls whole; moved back onto L it is as it was,
#     pixel for pixel;
#   - screens whose logical size is below the design's (1600 x 900 at scale
#     2, 640 x 480 at 1.5 and at 2): the window is fitted to the logical
#     screen, and every ball shows whole, drawn smaller with its cell;
#   - a dark desktop theme (qt6ct's "darker" scheme) with an 18-point font:
#     the texts of the main window, the save box and the records table stand
#     at least 4.5 : 1 against their ground.
# The figures (window sizes, ball sizes, contrast ratios) are printed.
#   screens_on_x.sh <krombiki> <krb_e2e_screen> <artifacts directory>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_server.sh"
game_test_arguments "$@"
needs_tools xrandr compare
shots_as screens
begin_x_test e2e-screens

game_folder "$exe"
no_sound_environment

# Waits until the window's inside is W x H (device pixels); sets IX.. too.
expect_inside_size() {  # window W H what
  local i
  for ((i = 0; i < 50; i++)); do
    settled_inside_of "$1"
    [ "$IW" = "$2" ] && [ "$IH" = "$3" ] && return 0
    sleep 0.1
  done
  fail "$4: the window's inside is ${IW}x${IH}, not ${2}x${3}"
}

# Every ball on the board whole: balls SHOT SW SH DPR (the logical screen);
# sets BALLS to the largest ball's size.
expect_whole_balls() {  # shot sw sh dpr what
  local seen n cut
  seen=$("$reader" balls "$1" "$IX" "$IY" "$2" "$3" "$4" 2>/dev/null) || fail "$5: the board cannot be read"
  read -r _ n _ cut _ bw bh <<<"$seen"
  [ "$n" -ge 3 ] || fail "$5: $n balls on the board, not 3 or more"
  [ "$cut" = 0 ] || fail "$5: $cut of $n balls cut by their cells"
  BALLS="${bw}x${bh}"
}

# --- Two monitors, scales 1 and 2 ---------------------------------------------------

start_x_server 5120x2160 "$work/xvfb.log" || fail "no X server"
start_window_manager "$work/openbox.log" || fail "no window manager"
xrandr --setmonitor L 1280/338x1024/270+0+0 screen >/dev/null
xrandr --setmonitor R 3840/509x2160/286+1280+0 none >/dev/null
xrandr --listmonitors | grep -q ' R ' || fail "no monitor R"
export QT_SCREEN_SCALE_FACTORS="L=1;R=2"

read -r lw lh < <("$reader" window-size 1280 1024 2>/dev/null)
read -r rw rh < <("$reader" window-size 1920 1080 2>/dev/null)  # R's logical size
rw=$((2 * rw)) rh=$((2 * rh))
start_game_window
expect_inside_size "$wid" "$lw" "$lh" "on L"
sleep 0.3
first="$IX,$IY"
import -window root -crop "${IW}x${IH}+${IX}+${IY}" +repage "$out/screens-on-L.png"
echo "on L (1280 x 1024, scale 1): ${IW}x${IH}"

xdotool windowmove "$wid" 1500 100
expect_inside_size "$wid" "$rw" "$rh" "moved onto R"
((IX >= 1280 && IX + IW <= 5120 && IY >= 0 && IY + IH <= 2160)) ||
  fail "on R the window's inside ${IW}x${IH}+${IX}+${IY} is not all on R"
sleep 0.3
shot on-R
expect_whole_balls "$out/screens-on-R.png" 1920 1080 2 "on R"
echo "on R (3840 x 2160, scale 2): ${IW}x${IH} at $IX,$IY; balls $BALLS"

# Back: a move that puts the window's middle on L.
xdotool windowmove "$wid" -1000 100
expect_inside_size "$wid" "$lw" "$lh" "moved back onto L"
((IX >= 0 && IX + IW <= 1280 && IY + IH <= 1024)) ||
  fail "back on L the window's inside ${IW}x${IH}+${IX}+${IY} is not all on L"
sleep 0.3
import -window root -crop "${IW}x${IH}+${IX}+${IY}" +repage "$out/screens-back-on-L.png"
differing=$(compare -metric AE "$out/screens-on-L.png" "$out/screens-back-on-L.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "back on L the window differs from what it was in $differing pixels"
echo "back on L: ${IW}x${IH} at $IX,$IY (first at $first), the same pixels"
# shellcheck disable=SC2046
click_in "$wid" $("$reader" point ExitPr 1280 1024 2>/dev/null)
ended 50
[ -n "$game_status" ] || fail "the game did not end on Выход"
[ "$game_status" = 0 ] || fail "the game ended with status $game_status"
stop_x_processes
unset QT_SCREEN_SCALE_FACTORS

# --- Logical screens smaller than the design's ----------------------------------

for screen in 1600x900/2 640x480/1.5 640x480/2; do
  size=${screen%/*} scale=${screen#*/}
  sw=${size%x*} sh=${size#*x}
  # The logical screen, as Qt rounds it.
  read -r lsw lsh < <(awk -v w="$sw" -v h="$sh" -v f="$scale" 'BEGIN { printf "%d %d\n", w / f + 0.5, h / f + 0.5 }')
  read -r ew eh < <("$reader" window-size "$lsw" "$lsh" 2>/dev/null)
  start_x_server "$size" "$work/xvfb.log" || fail "no X server"
  start_window_manager "$work/openbox.log" || fail "no window manager"
  export QT_SCALE_FACTOR=$scale
  start_game_window
  unset QT_SCALE_FACTOR
  # The inside in device pixels is the fitted logical size at the scale,
  # give or take the rounding of a pixel.
  dw=$(awk -v v="$ew" -v f="$scale" 'BEGIN { printf "%d", v * f + 0.5 }')
  dh=$(awk -v v="$eh" -v f="$scale" 'BEGIN { printf "%d", v * f + 0.5 }')
  ((IW >= dw - 1 && IW <= dw + 1 && IH >= dh - 1 && IH <= dh + 1)) ||
    fail "$size at $scale: the inside is ${IW}x${IH}, not ${dw}x${dh}"
  sleep 0.3
  tag=${size}-at-$scale
  shot "$tag"
  expect_whole_balls "$out/screens-$tag.png" "$lsw" "$lsh" "$scale" "$size at $scale"
  echo "$size at scale $scale (logical ${lsw}x${lsh}): ${IW}x${IH}; balls $BALLS"
  stop_x_processes
done

# --- A dark theme with a large font -----------------------------------------------

mkdir -p "$work/config/qt6ct"
cat >"$work/config/qt6ct/qt6ct.conf" <<EOF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
[Fonts]
general="DejaVu Sans,18,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
EOF
[ -f /usr/share/qt6ct/colors/darker.conf ] || { echo "skipped: qt6ct's darker scheme is missing"; exit 77; }
export XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORMTHEME=qt6ct
start_x_server 1024x768 "$work/xvfb.log" || fail "no X server"
start_window_manager "$work/openbox.log" || fail "no window manager"
start_game_window
sleep 0.3
shot dark-main
worst=99
# The text of a rectangle (window-relative) of a shot against its ground.
expect_contrast() {  # shot x y w h what
  local ratio
  ratio=$("$reader" contrast "$1" "$2" "$3" "$4" "$5" 2>/dev/null | sed -n 's/^ratio //p')
  [ -n "$ratio" ] || fail "$6: no contrast measured"
  awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' || fail "$6: the text stands only $ratio : 1 against its ground"
  echo "  $6: $ratio : 1"
  worst=$(awk -v a="$worst" -v b="$ratio" 'BEGIN { print (b < a ? b : a) }')
}
echo "dark theme, 18-point font:"
for name in Frame2 NewGame Records Saving Loading Sound About ExitPr; do
  read -r x y w h < <("$reader" rect "$name" 1024 768 2>/dev/null)
  # Inside the control's own frame or bevel.
  expect_contrast "$out/screens-dark-main.png" $((IX + x + 3)) $((IY + y + 3)) $((w - 6)) $((h - 6)) "$name"
done

# Opens a dialog by its button and shoots it: sets dialog, and IX.. to its
# inside.
open_dialog() {  # button title tag
  click_main "$1"
  dialog=$(find_window "^$2\$")
  [ -n "$dialog" ] || fail "no window $2 after $1"
  sleep 0.5
  settled_inside_of "$dialog"
  shot "$3"
}
open_dialog Saving 'Сохранение игры' dark-save
# The prompt: the top of the box, above the input line.
expect_contrast "$out/screens-dark-save.png" $((IX + 4)) $((IY + 4)) $((IW * 3 / 4)) $((IH * 3 / 10)) "the save box's prompt"
xdotool key Escape
wait_gone "$dialog" || fail "the save box stayed"

open_dialog Records 'Таблица рекордов' dark-records
# The ten rows, inside the table's frame (120, 120, 4212 x 2772 twips).
expect_contrast "$out/screens-dark-records.png" $((IX + 11)) $((IY + 11)) 275 178 "the records rows"
xdotool key Return
wait_gone "$dialog" || fail "the records table stayed"
echo "the least contrast: $worst : 1"

exit_on_exit_button
echo "screenshots: $out/screens-*.png"
