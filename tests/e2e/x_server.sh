# Sourced by the end-to-end tests: a virtual X server of their own.
#   start_x_server WIDTHxHEIGHT LOGFILE
# sets DISPLAY and X_SERVER_PID. The server picks a free display itself
# (-displayfd), so tests running side by side never race for one.

start_x_server() {
  local size=$1 log=$2 fifo_dir display=""
  fifo_dir=$(mktemp -d)
  mkfifo "$fifo_dir/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
    3>"$fifo_dir/display" >"$log" 2>&1 &
  X_SERVER_PID=$!
  # The server writes its display number once it accepts clients.
  read -r -t 15 display <"$fifo_dir/display" || true
  rm -rf "$fifo_dir"
  if [ -z "$display" ]; then
    echo "the X server did not start:" >&2
    cat "$log" >&2
    return 1
  fi
  export DISPLAY=":$display"
}

# A real window manager on that display, as on a desktop: frames, stacking
# and click-to-focus.
#   start_window_manager LOGFILE
# sets WM_PID. Returns once openbox manages windows (it owns the screen's
# window manager selection and names itself on the root window).
start_window_manager() {
  local log=$1 i
  command -v openbox >/dev/null || { echo "openbox is missing" >&2; return 1; }
  openbox --sm-disable >"$log" 2>&1 &
  WM_PID=$!
  for ((i = 0; i < 100; i++)); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      return 0
    fi
    kill -0 "$WM_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "the window manager did not start:" >&2
  cat "$log" >&2
  return 1
}

# Where a window's inside lies on the screen, frame left out:
#   inside_of WINDOW
# sets IX, IY (its top left), IW and IH (its size). Under a reparenting window
# manager only xwininfo tells the true top left; xdotool counts the frame twice.
inside_of() {
  local info
  info=$(xwininfo -id "$1") || return 1
  IX=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  IY=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  IW=$(sed -n 's/^ *Width: *//p' <<<"$info")
  IH=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# The frame the window manager put around a window: sets FL, FR, FT, FB
# (left, right, top, bottom), all 0 when it has none.
frame_of() {
  local extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  IFS=, read -r FL FR FT FB <<<"${extents:-0,0,0,0}"
}

# inside_of, once the window has stopped moving: a window placed by its
# frame moves once more when the window manager has framed it.
settled_inside_of() {
  local i last=""
  for ((i = 0; i < 30; i++)); do
    inside_of "$1" || return 1
    [ "$last" = "$IX,$IY,$IW,$IH" ] && return 0
    last="$IX,$IY,$IW,$IH"
    sleep 0.15
  done
}

# The id of the first visible window whose name matches the pattern, once it
# shows; nothing after the given seconds (10 by default). A search that meets
# a window being destroyed fails with BadWindow and finds nothing, so it is
# asked again rather than trusted once.
find_window() {  # pattern [seconds]
  local i w
  for ((i = 0; i < ${2:-10} * 10; i++)); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -z "$w" ] || { echo "$w"; return 0; }
    sleep 0.1
  done
}

# Skips the test (exit status 77) when one of the tools it drives is missing.
needs_tools() {  # tool...
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
  done
}

# The end of a test in a real X server, for its EXIT trap: the game
# ($game_pid), the window manager and the X server it started go, and so
# does its work folder ($work).
end_x_test() {
  [ -z "${game_pid:-}" ] || kill "$game_pid" 2>/dev/null || true
  [ -z "${WM_PID:-}" ] || kill "$WM_PID" 2>/dev/null || true
  [ -z "${X_SERVER_PID:-}" ] || kill "$X_SERVER_PID" 2>/dev/null || true
  [ -z "${work:-}" ] || rm -rf "$work"
}
