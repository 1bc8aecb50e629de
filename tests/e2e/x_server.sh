# Sourced by the end-to-end tests: a virtual X server of their own.
#   start_x_server WIDTHxHEIGHT LOGFILE
# sets DISPLAY, X_SERVER_PID and X_SCREEN (the size). The server picks a free
# display itself (-displayfd), so tests running side by side never race for one.
# The helpers below that drive the game use fail (the script's own, or the
# plain one here), $work (its work folder), $reader (krb_e2e_screen) and $wid
# (the main window).

start_x_server() {
  local size=$1 log=$2 fifo_dir display=""
  fifo_dir=$(mktemp -d)
  mkfifo "$fifo_dir/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
    3>"$fifo_dir/display" >"$log" 2>&1 &
  X_SERVER_PID=$!
  X_SCREEN=$size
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
  local log=$1
  command -v openbox >/dev/null || { echo "openbox is missing" >&2; return 1; }
  openbox --sm-disable >"$log" 2>&1 &
  WM_PID=$!
  ready_or_gone "$WM_PID" "the window manager" "$log" window_manager_named
}

window_manager_named() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# A program just started in the background, given 10 s to become ready:
#   ready_or_gone PID WHAT LOGFILE COMMAND...
# returns 0 as soon as COMMAND succeeds; when the program ends first or the
# time runs out, says that WHAT did not start, shows its log and returns 1.
ready_or_gone() {
  local pid=$1 what=$2 log=$3 i
  shift 3
  for ((i = 0; i < 100; i++)); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$what did not start:" >&2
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

# Skips the test (exit status 77) without the accessibility bus or pyatspi.
needs_accessibility() {
  [ -x /usr/libexec/at-spi-bus-launcher ] || { echo "skipped: at-spi2-core is missing"; exit 77; }
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is missing"; exit 77; }
}

# The accessibility bus on the session bus the test runs in; sets ATSPI_PID.
start_accessibility_bus() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
  ATSPI_PID=$!
}

# The test's work folder $work (krb-TAG.XXXXXX), and end_x_test as it ends.
begin_x_test() {  # tag
  work=$(mktemp -d "${TMPDIR:-/tmp}/krb-$1.XXXXXX")
  game_pid=""
  trap end_x_test EXIT
}

# Screenshots of the whole screen into $out, each named PREFIX-NAME.png
# (shot NAME); the old ones of that prefix go. The plain failure below then
# takes one ("failed") before it says what failed.
shots_as() {  # prefix
  shot_prefix=$1
  mkdir -p "$out"
  rm -f "$out/$1"-*.png
}
shot() {  # name
  [ -z "${shot_prefix:-}" ] || import -window root "$out/$shot_prefix-$1.png" 2>/dev/null || true
}

# A failure and where the screenshots are; a script may define its own.
fail() {
  echo "FAILED: $*"
  [ -z "${shot_prefix:-}" ] || shot failed
  echo "screenshots: ${out:-none}"
  exit 1
}

# The window manager's active window, "none" when there is none.
active() { xdotool getactivewindow 2>/dev/null || echo none; }
# Waits until the active window is the one given (5 s at most); fails, with
# the window that is active instead, when it does not become so.
expect_active() {  # window what
  local i
  for ((i = 0; i < 50; i++)); do
    [ "$(active)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2 (the active window is $(active), $(xdotool getwindowname "$(active)" 2>/dev/null || true))"
}

# Ends the game ($game_pid) and the servers the test started.
stop_x_processes() {
  [ -z "${game_pid:-}" ] || kill "$game_pid" 2>/dev/null || true
  [ -z "${ATSPI_PID:-}" ] || kill "$ATSPI_PID" 2>/dev/null || true
  [ -z "${WM_PID:-}" ] || kill "$WM_PID" 2>/dev/null || true
  [ -z "${X_SERVER_PID:-}" ] || kill "$X_SERVER_PID" 2>/dev/null || true
  game_pid="" ATSPI_PID="" WM_PID="" X_SERVER_PID=""
}

# The end of a test in a real X server, for its EXIT trap: its processes go,
# and so does its work folder ($work).
end_x_test() {
  stop_x_processes
  [ -z "${work:-}" ] || rm -rf "$work"
}

# The game copied into $dir ($work/game), where its saves and records land;
# --sounds puts the two cues beside it, from the folder named or from the
# game's own.
game_folder() {  # krombiki [--sounds [folder]]
  local cues=${3:-$(dirname "$1")}
  dir=$work/game
  mkdir -p "$dir"
  cp -l "$1" "$dir/krombiki" 2>/dev/null || cp "$1" "$dir/krombiki"
  [ "${2:-}" != --sounds ] || cp "$cues/s1.wav" "$cues/s2.wav" "$dir/"
}

# Qt on X, UTF-8 and no scaling from the environment.
x_environment() {
  export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
  unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI
}

# No sound server anywhere (none at the address, none started on demand), a
# home of the test's own, and x_environment.
no_sound_environment() {
  mkdir -p "$work/home" "$work/run"
  chmod 700 "$work/run"
  export HOME=$work/home XDG_RUNTIME_DIR=$work/run
  export PULSE_SERVER=unix:$work/no-sound-server
  printf 'autospawn = no\n' >"$work/client.conf"
  export PULSE_CLIENTCONFIG=$work/client.conf
  x_environment
}

# The arguments of the game's real-window tests, <krombiki> <krb_e2e_screen>
# <artifacts directory>, as $exe, $reader and $out, and the tools they drive
# the desktop with (the test is skipped without them).
game_test_arguments() {  # krombiki reader artifacts
  exe=$1 reader=$2 out=$3
  needs_tools Xvfb openbox xdotool xwininfo xprop import
}

# The start the game's real-window tests share, after game_test_arguments:
# the screenshots of an earlier run
# that match `pattern` gone from $out, a work folder, the game's folder (with
# its cues, given --sounds), no sound server, and a 1024 x 768 X server with
# its window manager.
open_game_desktop() {  # tag pattern [--sounds]
  local tag=$1 pattern=$2
  shift 2
  mkdir -p "$out"
  (cd "$out" && rm -f $pattern)
  begin_x_test "$tag"
  game_folder "$exe" "$@"
  no_sound_environment
  start_x_server 1024x768 "$work/xvfb.log" || fail "no X server"
  start_window_manager "$work/openbox.log" || fail "no window manager"
}

# A saved game, on stdout, of 97 balls among which no run can form: the colour
# (c + 2r) mod 5 + 1 in column c, row r, but for the three free cells named.
game_of_97_balls() {  # score cell cell cell
  local k c r code
  printf '%s\r\n' "$1"
  for ((k = 1; k <= 100; k++)); do
    c=$(((k - 1) / 10 + 1)) r=$(((k - 1) % 10 + 1))
    case $k in "$2" | "$3" | "$4") code=0 ;; *) code=$(((c + 2 * r) % 5 + 1)) ;; esac
    printf ' %s \r\n' "$code"
  done
}

# Starts the game: game_pid; wid once its window shows (seconds, 20) and stays.
start_game_window() {  # [seconds]
  "$dir/krombiki" >>"$work/game.log" 2>&1 &
  game_pid=$!
  wid=$(find_window '^Кромбики$' "${1:-20}")
  [ -n "$wid" ] || fail "no window named Кромбики"
  settled_inside_of "$wid"
}

# A click at a point inside a window.
click_in() {  # window x y
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# A click on a cell of the main window (1 to 100) or on a button, by its name.
click_main() {  # cell or button
  local p
  p=$("$reader" point "$1" "${X_SCREEN%x*}" "${X_SCREEN#*x}")
  # shellcheck disable=SC2086
  click_in "$wid" $p
}

# Loads the first game of "Загрузить игру" (sets files), with shots if any.
load_first_game() {
  click_main Loading
  files=$(find_window '^Загрузить игру$')
  [ -n "$files" ] || fail "no files dialog after Загрузить игру"
  sleep 0.3
  ! declare -F shot >/dev/null || shot files
  # shellcheck disable=SC2046
  click_in "$files" $("$reader" files-point File1)
  sleep 0.2
  ! declare -F shot >/dev/null || shot files-chosen
  # shellcheck disable=SC2046
  click_in "$files" $("$reader" files-point Command1)
}

# Succeeds once the window has left the screen, within seconds (5 by default).
wait_gone() {  # window [seconds]
  local i
  for ((i = 0; i < ${2:-5} * 10; i++)); do
    xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}

# Sets game_status once the game has ended, within tenths; empty if it runs.
# Never in $(...): a subshell that sees the game end cannot learn its status.
ended() {  # tenths
  local i
  game_status=""
  for ((i = 0; ; i++)); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      game_status=0
      wait "$game_pid" || game_status=$?
      game_pid=""
      return 0
    fi
    ((i < $1)) || return 0
    sleep 0.1
  done
}

# "Выход" clicked, and the game ends on it, with status 0, within 5 s.
exit_on_exit_button() {
  click_main ExitPr
  ended 50
  [ -n "$game_status" ] || fail "the game did not end on Выход"
  [ "$game_status" = 0 ] || fail "the game ended with status $game_status"
}
