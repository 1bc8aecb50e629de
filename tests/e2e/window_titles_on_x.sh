#!/usr/bin/env bash
# The windows' titles under any locale, on a real X server with a real window
# manager (openbox): the game started with no locale at all (env -i), with
# the C and POSIX locales, with a locale that is not installed and with a
# UTF-8 one. Both titles of the main window and of the about dialog read
# right: _NET_WM_NAME, and WM_NAME, the legacy title that older window
# managers and tools read (xprop decodes it here under UTF-8).
#   window_titles_on_x.sh <krombiki>
set -euo pipefail

exe=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_server.sh"
needs_tools Xvfb openbox xdotool xprop

begin_x_test e2e-titles
game_folder "$exe"
mkdir -p "$work/home"
start_x_server 1024x768 "$work/xvfb.log" || fail "no X server"
start_window_manager "$work/openbox.log" || fail "no window manager"

title_of() {  # window property
  LC_ALL=C.UTF-8 xprop -id "$1" -notype "$2" | sed -n 's/^[^=]*= "\(.*\)"$/\1/p'
}
expect_titles() {  # window title what
  local p got
  for p in WM_NAME _NET_WM_NAME; do
    got=$(title_of "$1" "$p")
    [ "$got" = "$2" ] || fail "$3: $p reads \"$got\", not \"$2\" ($(xprop -id "$1" "$p"))"
  done
}

# Each start: nothing of the test's environment but the display, a home and
# the session bus the test's stage names, if it names one.
bus=${DBUS_SESSION_BUS_ADDRESS:+DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS}
for locale in "" LC_ALL=C LC_ALL=POSIX LANG=ru_RU.KOI8-R LC_ALL=C.UTF-8; do
  what="started with ${locale:-no locale}"
  # shellcheck disable=SC2086
  env -i DISPLAY="$DISPLAY" HOME="$work/home" PULSE_SERVER="unix:$work/no-sound-server" $bus $locale \
    "$dir/krombiki" >"$work/game.log" 2>&1 &
  game_pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --class krombiki 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] || fail "$what: no window of the game"
  expect_titles "$wid" "Кромбики" "$what, the main window"
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  xdotool key F1
  about=$(find_window '^О программе$')
  [ -n "$about" ] || fail "$what: F1 opened no about dialog"
  expect_titles "$about" "О программе" "$what, the about dialog"
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  echo "$what: both titles read right"
done
