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

exe=$1
reader=$2
out=$3
here=$(cd "$(dirname "$0")/../e2e" && pwd)
. "$here/x_server.sh"
needs_tools Xvfb openbox xdotool xwininfo xprop import
mkdir -p "$out"

work=$(mktemp -d "${TMPDIR:-/tmp}/krb-window.XXXXXX")
pid=""
stop_all() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  [ -z "${WM_PID:-}" ] || kill "$WM_PID" 2>/dev/null || true
  [ -z "${X_SERVER_PID:-}" ] || kill "$X_SERVER_PID" 2>/dev/null || true
  pid="" WM_PID="" X_SERVER_PID=""
}
trap 'stop_all; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 HOME=$work XDG_RUNTIME_DIR=$work
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI

status=0
problem() {
  echo "  FAILED: $*"
  status=1
}

for size in 640x480 800x600 1024x768 1920x1080; do
  sw=${size%x*} sh=${size#*x}
  echo "screen $size"
  start_x_server "$size" "$work/xvfb.log"
  start_window_manager "$work/openbox.log"
  "$exe" >"$work/game.log" 2>&1 &
  pid=$!

  wid=$(find_window '^Кромбики$' 20)
  [ -n "$wid" ] || { echo "no window named Кромбики"; exit 1; }
  settled_inside_of "$wid"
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

  read -r x y < <("$reader" point ExitPr "$sw" "$sh" 2>/dev/null)
  xdotool mousemove --window "$wid" "$x" "$y" click 1
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "the game did not end on Выход"
    exit 1
  fi
  game=0
  wait "$pid" || game=$?
  pid=""
  [ "$game" = 0 ] || problem "the game ended with status $game"
  stop_all
done
echo "screenshots: $out/window-*.png"
exit $status
