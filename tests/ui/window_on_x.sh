#!/usr/bin/env bash
# Starts the game in a virtual X server of 1024 x 768, finds its window by its
# caption, checks its size, saves a screenshot, then ends the game with
# "Выход" and checks that it ended at once and cleanly.
#   window_on_x.sh <krombiki> <artifacts directory>
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
  done
  mkdir -p "$2"
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside "$1" "$2"
fi

exe=$2
out=$3
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

"$exe" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

wid=$(timeout 20 xdotool search --sync --onlyvisible --name 'Кромбики' | head -n 1 || true)
[ -n "$wid" ] || { echo "no window named Кромбики"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"

# 1024 x 768 at 96 DPI are 15360 x 11520 twips: the window of 7065 x 4875
# twips is fitted to 11304 x 7800, which are 754 x 520 pixels.
echo "window $wid: ${WIDTH}x${HEIGHT} at $X,$Y"
status=0
if [ "$WIDTH" != 754 ] || [ "$HEIGHT" != 520 ]; then
  echo "expected 754x520"
  status=1
fi

sleep 0.5  # let the first paint reach the screen
import -window root "$out/window-1024x768.png"
echo "screenshot: $out/window-1024x768.png"

# "Выход" lies at 525, 461 in the window, 206 x 39 pixels on this screen.
xdotool mousemove --window "$wid" 628 480 click 1
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the game did not end on Выход"
  exit 1
fi
trap - EXIT
wait "$pid" || { echo "the game ended with status $?"; exit 1; }
exit $status
