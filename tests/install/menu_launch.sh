#!/usr/bin/env bash
# The desktop's menu starts the game installed into a prefix whose bin/ is
# not on the desktop's PATH (as ~/.local/bin often is not): the installed
# entry, started by GLib's desktop entry launcher (`gio launch`, which reads
# Exec as gtk-launch and the menus do) with a bare environment and
# PATH=/usr/bin:/bin, opens the game's window. The prefix holds a blank, so
# the entry's quoting is read back by the launcher too.
#   menu_launch.sh <build dir>
set -euo pipefail

build=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/x_server.sh"
needs_tools cmake Xvfb xdotool gio

begin_x_test menu
fail() {
  echo "FAILED: $*"
  [ ! -f "$work/launch.log" ] || { echo "--- the launcher's output:"; cat "$work/launch.log"; }
  exit 1
}

prefix="$work/my games"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
entry=$prefix/share/applications/ru.krombiki.krombiki.desktop
mkdir -m 700 "$work/run"
start_x_server 1024x768 "$work/xvfb.log" || fail "no X server"

# The session bus the test's stage names, if it names one, goes along.
bus=${DBUS_SESSION_BUS_ADDRESS:+DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS}
# shellcheck disable=SC2086
env -i "HOME=$work" "PATH=/usr/bin:/bin" "LC_ALL=C.UTF-8" "DISPLAY=$DISPLAY" "XDG_RUNTIME_DIR=$work/run" $bus \
  gio launch "$entry" >"$work/launch.log" 2>&1 || fail "gio launch refused the entry ($(grep '^Exec=' "$entry"))"
wid=$(find_window '^Кромбики$' 15)
[ -n "$wid" ] || fail "no window named Кромбики after the launch"
game_pid=$(xdotool getwindowpid "$wid")
exe=$(readlink "/proc/$game_pid/exe")
[ "$exe" = "$prefix/bin/krombiki" ] || fail "the window belongs to $exe, not $prefix/bin/krombiki"
echo "the menu entry started $exe"
