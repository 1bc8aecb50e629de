#!/usr/bin/env bash
# Starts the game on virtual X screens of every size a player may have
# (640 x 480, 800 x 600, 1024 x 768, 1920 x 1080), each with a real window
# manager (openbox), and for each checks what the desktop sees of the window:
#   - its inside has the size the fitting to that screen gives;
#   - it is centred on the screen by its outer frame, title bar included;
#   - its window class is plain letters (krombiki);
# saves a screenshot, then ends the game with "Выход" and checks that it ended
# at once and cleanly.
#   window_on_x.sh <krombiki> <krb_e2e_screen> <artifacts directory>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_server.sh"
game_test_arguments "$@"
mkdir -p "$out"

begin_x_test window
game_folder "$exe" --sounds
no_sound_environment

status=0
problem() {
  echo "  FAILED: $*"
  status=1
}
fail() {
  echo "$*"
  exit 1
}

for size in 640x480 800x600 1024x768 1920x1080; do
  sw=${size%x*} sh=${size#*x}
  echo "screen $size"
  start_x_server "$size" "$work/xvfb.log"
  start_window_manager "$work/openbox.log"
  start_game_window
  frame_of "$wid"
  read -r ew eh < <("$reader" window-size "$sw" "$sh" 2>/dev/null)
  echo "  inside ${IW}x${IH} at $IX,$IY; frame $FL,$FR,$FT,$FB"
  [ "$IW" = "$ew" ] && [ "$IH" = "$eh" ] || problem "the inside is ${IW}x${IH}, not ${ew}x${eh}"
  [ "$FT" -gt 0 ] || problem "the window manager put no title bar on the window"
  # The outer frame's centre, in half pixels, against the screen's.
  cx=$((2 * (IX - FL) + IW + FL + FR)) cy=$((2 * (IY - FT) + IH + FT + FB))
  if [ $((cx - sw)) -lt -1 ] || [ $((cx - sw)) -gt 1 ] || [ $((cy - sh)) -lt -1 ] || [ $((cy - sh)) -gt 1 ]; then
    problem "the frame is centred at ($((cx / 2)),$((cy / 2))), not at ($((sw / 2)),$((sh / 2)))"
  fi
  class=$(xprop -id "$wid" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = //p')
  echo "  class $class"
  [ "$class" = '"krombiki", "krombiki"' ] || problem "the window class is $class"

  sleep 0.3  # let the first paint reach the screen
  import -window root "$out/window-$size.png"

  click_main ExitPr
  ended 50
  [ -n "$game_status" ] || fail "the game did not end on Выход"
  [ "$game_status" = 0 ] || problem "the game ended with status $game_status"
  stop_x_processes
done
echo "screenshots: $out/window-*.png"
exit $status
