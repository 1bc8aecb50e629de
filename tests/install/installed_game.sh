#!/usr/bin/env bash
# The game as a player installs and plays it:
#   - `cmake --install` of the fresh build into a prefix of its own;
#   - the installed executable started as the unprivileged user nobody, with
#     a bare environment and a home of its own, in a virtual X server, with a
#     session bus and a sound server (a null output) of that user, as a
#     desktop session has them;
#   - the first start makes the player's data folder;
#   - the sounds are opened from the prefix's share/krombiki (seen by strace);
#   - "Сохранить игру" saves into the data folder;
#   - "Загрузить игру" opens the data folder and loads a game of 97 balls laid
#     so that no run can form; one move and the three new balls fill the
#     board: the name entry, then the records table, whose file then lies in
#     the data folder;
#   - "Выход", and the prefix is exactly as installed: no file added, removed
#     or changed, and no file under it opened for writing.
#   installed_game.sh <build dir> <krb_e2e_screen> <artifacts directory>
set -euo pipefail

build=$1
reader=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/x_server.sh"
needs_tools cmake Xvfb xdotool import strace setpriv pulseaudio pactl dbus-daemon sha256sum

umask 022
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log
work=$(mktemp -d "${TMPDIR:-/tmp}/krb-installed.XXXXXX")
work=$(realpath "$work")
chmod 755 "$work"
# The test's own Qt tool (the screen reader) keeps to a runtime folder of its own.
mkdir -m 700 "$work/tools-run"
export XDG_RUNTIME_DIR=$work/tools-run
game_pid=""
pulse_pid=""
bus_pid=""
cleanup() {
  # The player's servers are children of this script, so it reaps them too.
  for pid in $pulse_pid $bus_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  # The player's files belong to nobody; root may remove them all the same.
  end_x_test
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  [ ! -f "$work/trace.log" ] || cp "$work/trace.log" "$out/trace.log"
  [ ! -f "$work/game.log" ] || { echo "--- the game's output:"; cat "$work/game.log"; }
  echo "screenshots: $out"
  exit 1
}

# --- Install ------------------------------------------------------------------
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
exe=$prefix/bin/krombiki
share=$prefix/share/krombiki
[ -x "$exe" ] || fail "no executable $exe"
[ -f "$share/s1.wav" ] && [ -f "$share/s2.wav" ] || fail "no sounds in $share"
# The menu entry starts this executable even when the prefix's bin/ is not
# on the desktop's PATH.
entry=$prefix/share/applications/ru.krombiki.krombiki.desktop
[ "$(grep '^Exec=' "$entry")" = "Exec=$exe" ] || fail "the entry's $(grep '^Exec=' "$entry"), not Exec=$exe"
if command -v desktop-file-validate >/dev/null && [ -n "$(desktop-file-validate "$entry" 2>&1)" ]; then
  desktop-file-validate "$entry" || true
  fail "desktop-file-validate finds fault with the installed entry"
fi
# Every file and folder with its kind, mode, size and checksum.
listing() {
  (cd "$prefix" && find . -printf '%y %m %s %p\n' | sort -k4)
  (cd "$prefix" && find . -type f -print0 | sort -z | xargs -0 sha256sum)
}
listing >"$work/before.txt"

# --- The player: nobody, with a home, a runtime folder and a sound server ----
# As root (as on CI) the player is nobody; otherwise the test's own user plays.
if [ "$(id -u)" = 0 ]; then
  player=nobody
  player_group=$(id -gn "$player")
  become_player=(setpriv --reuid="$player" --regid="$player_group" --clear-groups)
else
  player=$(id -un)
  player_group=$(id -gn)
  become_player=()
fi
as_player() { "${become_player[@]}" "$@"; }
home=$work/home
run=$work/run
mkdir -p "$home" "$run"
chmod 700 "$home" "$run"
chown "$player:$player_group" "$home" "$run"
player_env=(env -i "HOME=$home" "XDG_RUNTIME_DIR=$run" "PATH=/usr/bin:/bin" "LC_ALL=C.UTF-8")
# The sanitizers' settings of a sanitizer build reach the game; nothing else
# of the test's environment does. The leak check cannot run under strace's
# ptrace (the other tests of that build check for leaks); a build without
# sanitizers ignores the setting.
for v in LSAN_OPTIONS UBSAN_OPTIONS; do
  [ -z "${!v:-}" ] || player_env+=("$v=${!v}")
done
player_env+=("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
data=$home/.local/share/ru.krombiki.krombiki

# The servers are started as plain commands, so that $! is the server itself,
# which the clean-up ends. First the session bus, which the sound server and
# the game both find through the address.
bus=unix:path=$run/bus
"${become_player[@]}" "${player_env[@]}" dbus-daemon --session --nofork --nopidfile --address="$bus" \
  >"$work/bus.log" 2>&1 &
bus_pid=$!
player_env+=("DBUS_SESSION_BUS_ADDRESS=$bus")
for _ in $(seq 100); do
  [ -S "$run/bus" ] && break
  kill -0 "$bus_pid" 2>/dev/null || break
  sleep 0.1
done
[ -S "$run/bus" ] || { cat "$work/bus.log"; fail "the player's session bus did not start"; }

"${become_player[@]}" "${player_env[@]}" pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
  --load="module-null-sink sink_name=nul" --load="module-native-protocol-unix" \
  --log-target=stderr >"$work/pulse.log" 2>&1 &
pulse_pid=$!
sound=""
for _ in $(seq 100); do
  if as_player "${player_env[@]}" pactl info >/dev/null 2>&1; then sound=up; break; fi
  kill -0 "$pulse_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$sound" ] || { cat "$work/pulse.log"; fail "the player's sound server did not start"; }

start_x_server 1024x768 "$work/xvfb.log" || fail "no X server"

# --- First start -----------------------------------------------------------------
[ ! -e "$home/.local" ] || fail "the home holds .local before the first start"
strace -f -qq -e trace=openat,open,creat -o "$work/trace.log" \
  "${become_player[@]}" "${player_env[@]}" "DISPLAY=$DISPLAY" "$exe" >"$work/game.log" 2>&1 &
traced=$!

wid=$(find_window '^Кромбики$')
[ -n "$wid" ] || fail "no window named Кромбики"
game_pid=$(xdotool getwindowpid "$wid")
[ "$(stat -c %U "/proc/$game_pid")" = "$player" ] || fail "the game does not run as $player"
echo "the installed game runs as $player, pid $game_pid"
[ -d "$data" ] || fail "the first start did not make the data folder $data"
[ "$(stat -c %U "$data")" = "$player" ] || fail "the data folder is not the player's"
echo "data folder: $data"

shot() { import -window root "$out/$1.png"; }
# Keys go to the window the test names, with or without a window manager.
keys_to() {  # window, then xdotool key arguments
  local w=$1
  shift
  xdotool windowfocus --sync "$w"
  xdotool key --delay 50 "$@"
}
sleep 0.5
shot started

# --- Save: into the data folder ----------------------------------------------------
click_main Saving
box=$(find_window '^Сохранение игры$')
[ -n "$box" ] || fail "no input box after Сохранить игру"
xdotool windowfocus --sync "$box"
xdotool type --delay 30 saved
keys_to "$box" Return
done_box=$(find_window '^Игра сохранена!$')
[ -n "$done_box" ] || { shot no-save; fail "no message Игра сохранена! after the save"; }
keys_to "$done_box" Return
wait_gone "$done_box" 5 || fail "the message did not close on Return"
[ -f "$data/saved.krb" ] || fail "no saved.krb in the data folder"
[ "$(stat -c %U "$data/saved.krb")" = "$player" ] || fail "the saved game is not the player's"
echo "saved:  $data/saved.krb, $(wc -c <"$data/saved.krb") bytes"

# --- A board of 97 balls, then the game over -------------------------------------
# No run possible; cells 45 and 46 (column 5, rows 5 and 6) and 99 are free:
# the ball of cell 44 steps into 45, and the three balls given fill the board.
score=12
game_of_97_balls "$score" 45 46 99 >"$data/full.krb"
chown "$player:$player_group" "$data/full.krb"

# The list is the data folder's, in name order: full.krb, then saved.krb.
load_first_game
wait_gone "$files" 5 || { shot files-open; fail "the files dialog stayed open after ОК"; }
sleep 0.3
shot loaded

click_main 44
sleep 0.3
click_main 45
name_box=$(find_window '^Представьтесь$')
[ -n "$name_box" ] || { shot no-game-over; fail "no name entry after the move that filled the board"; }
shot game-over
xdotool windowfocus --sync "$name_box"
xdotool type --delay 30 Tester
# Tab leads from the name to "ОК", which the space bar presses.
keys_to "$name_box" Tab space
table=$(find_window '^Таблица рекордов$')
[ -n "$table" ] || { shot no-table; fail "no records table after the name"; }
shot table
# "ОК" is the table's only control: Tab finds it wherever the focus is.
keys_to "$table" Tab space
wait_gone "$table" 5 || { shot table-open; fail "the records table stayed open"; }

records=$data/records
[ -f "$records" ] || fail "no records file in the data folder"
[ "$(stat -c %U "$records")" = "$player" ] || fail "the records file is not the player's"
lines=$(tr -d '\r' <"$records" | head -n 2 | paste -sd ' ')
[ "$lines" = "Tester $score" ] || fail "the records file begins with '$lines', not 'Tester $score'"
echo "records: $records begins with Tester, $score"

# --- Выход ---------------------------------------------------------------------------
click_main ExitPr
for _ in $(seq 50); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end on Выход"
game_pid=""
status=0
wait "$traced" || status=$?
[ "$status" = 0 ] || fail "the game ended with status $status"

# --- What the game opened, and what it left -------------------------------------------
opened() {  # the paths opened successfully, with their flags
  grep -E '(openat|open|creat)\(' "$work/trace.log" | grep -v '= -1 ' |
    sed -nE 's/.*open(at)?\((AT_FDCWD, )?"([^"]*)", ([A-Z_|]+).*/\3 \4/p'
}
opened >"$work/opened.txt"
grep -q "^$share/s2.wav O_RDONLY" "$work/opened.txt" ||
  fail "the game never opened its sound $share/s2.wav: $(grep -c . "$work/opened.txt") files opened"
echo "sound:  opened $share/s2.wav"
if grep -E "^$prefix/" "$work/opened.txt" | grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC'; then
  fail "the game opened files under the prefix for writing"
fi
listing >"$work/after.txt"
if ! diff -u "$work/before.txt" "$work/after.txt"; then
  fail "the installed prefix changed while the game ran"
fi
echo "prefix: unchanged ($(grep -c '^f ' "$work/before.txt") files)"
ls -l "$data"
