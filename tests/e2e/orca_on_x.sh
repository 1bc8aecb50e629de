#!/usr/bin/env bash
# A whole game played by ear: Debian's screen reader (Orca, with
# speech-dispatcher and espeak-ng's Russian voice into a null output) in a
# Russian locale, on a virtual X server with a window manager, the game
# played by keyboard alone, and every step checked by what Orca said, as its
# debug log tells it ("SPEECH OUTPUT" lines; orca_hook/ flushes the log while
# Orca runs, which Orca 43 does not do itself):
#   - Tab round the seven buttons and the board: each button by its name,
#     "Звуки" as a check box with its state, and its new state on Space; the
#     board's cursor cell on entering it; no panel named as an extra word;
#   - a known game loaded through the files dialog: the chosen game named as
#     the dialog opens, the load told (score and balls), the keyboard back on
#     the board's cell;
#   - a ball selected, a move to a cell with no free path, a move that
#     completes a run (the arrival, the run and its points with the score), a
#     move that brings new balls (their colours and cells);
#   - a save through the input box and the keyboard back on the board; the
#     about dialog's button heard as "ОК";
#   - a game over: told, the name window's title heard once, the records
#     table read whole with the player's own place first;
#   - Ctrl+N: the new game and its balls;
#   - then the game started first and Orca after it: Orca hears it without a
#     restart.
# What Orca said at each step is kept in <artifacts>/orca-speech.txt.
#   orca_on_x.sh <krombiki> <artifacts directory>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_server.sh"
. "$here/sound_server.sh"
. "$here/orca.sh"
if [ "${1:-}" != "--inside" ]; then
  needs_tools Xvfb openbox xdotool xwininfo xprop dbus-run-session dbus-send iconv
  needs_accessibility
  needs_orca
  exec dbus-run-session -- "$0" --inside "$@"
fi
shift
exe=$1
out=$2
mkdir -p "$out"
speech_record=$out/orca-speech.txt
: >"$speech_record"

begin_x_test e2e-orca
end_orca_test() {
  stop_orca
  # Orca's own log beside what it said: which events came, and when.
  cp "${orca_log:-/dev/null}" "$out/orca-debug${orca_run:-}.log" 2>/dev/null || true
  [ -z "${SOUND_SERVER_PID:-}" ] || kill "$SOUND_SERVER_PID" 2>/dev/null || true
  end_x_test
}
trap end_orca_test EXIT
fail() {
  echo "FAILED at the step \"${step_name:-start}\": $*"
  echo "Orca said in this step:"
  spoken_since | sed 's/^/  /'
  import -window root "$out/orca-failed.png" 2>/dev/null || true
  echo "all that was said: $speech_record; Orca's own log: $out/orca-debug${orca_run:-}.log (written as the test ends)"
  spoken_since >>"$speech_record"
  exit 1
}

# Expects Orca to say something matching the pattern in this step.
hears() {  # pattern [seconds]
  wait_spoken "$1" "${2:-20}" || fail "Orca did not say /$1/"
}
# A key, once the step has begun.
key() { xdotool key --clearmodifiers "$@"; }

game_folder "$exe"
start_sound_server "$work" || fail "no sound server"
x_environment
russian_locale || fail "the Russian locale could not be made"
export XDG_RUNTIME_DIR HOME

# The known game: score 24; blue in column 1 row 1, green in column 3 row 5,
# brown in column 4 row 4, lilac in column 7 row 2, blue in column 10 rows 5
# to 8, red in column 10 row 10, brown in column 1 row 9 and lilac in column
# 2 row 10, which wall in the free cell of column 1, row 10.
{
  printf '24\r\n'
  for ((k = 1; k <= 100; k++)); do
    case $k in
      1 | 95 | 96 | 97 | 98) c=3 ;; 25) c=2 ;; 34 | 9) c=4 ;; 62 | 20) c=5 ;; 100) c=1 ;; *) c=0 ;;
    esac
    printf ' %d \r\n' "$c"
  done
} >"$dir/known.krb"
# The records: two filled rows.
{
  printf 'Боря\r\n200\r\nВика\r\n50\r\n'
  for ((i = 3; i <= 10; i++)); do printf '\r\n0\r\n'; done
} | iconv -f UTF-8 -t WINDOWS-1251 >"$dir/records"

start_x_server 1024x768 "$work/xvfb.log" || fail "no X server"
start_window_manager "$work/openbox.log" || fail "no window manager"
start_accessibility_bus
start_speech || fail "no speech-dispatcher"

# --- Orca first, then the game, as a blind player starts it. -------------
begin_step "Orca starts"
start_orca || fail "Orca did not start"
settle_step 3
begin_step "the game starts"
start_game_window 60
hears 'Кромбики' 30
settle_step 3

# --- Tab round the window. --------------------------------------------------
# Wherever the keyboard starts, Tab goes round the seven buttons and the
# board; Space on "Звуки" says its new state.
heard_all=$(spoken)
toggled=""
for ((n = 0; n < 10; n++)); do
  begin_step "Tab"
  key Tab
  hears 'кнопка|Клетка'
  settle_step 2
  said=$(spoken_since)
  heard_all+=$'\n'$said
  if grep -q 'Звуки' <<<"$said" && [ -z "$toggled" ]; then
    grep -q 'Звуки кнопка-флажок отмечено' <<<"$said" || fail "Звуки is not heard as a checked check box"
    begin_step "Space on Звуки"
    key space
    hears 'не отмечено'
    settle_step 2
    begin_step "Space on Звуки again"
    key space
    hears '^(отмечено|Звуки кнопка-флажок отмечено)'
    settle_step 2
    toggled=yes
  fi
  if grep -q '^Поле' <<<"$said"; then
    grep -q 'Клетка [0-9]*, [0-9]*: ' <<<"$said" || fail "the board's cursor cell is not heard on entering it"
    break
  fi
done
[ -n "$toggled" ] || fail "Tab never reached Звуки"
grep -q '^Поле' <<<"$heard_all" || fail "Tab never reached the board"
for b in "Новая игра" "Таблица рекордов" "Сохранить игру" "Загрузить игру" "О программе" "Выход"; do
  grep -q "^$b нажимаемая кнопка" <<<"$heard_all" || fail "the button $b is not heard by its name"
done
if grep -q -E 'Панель|Счёт|рамка' <<<"$heard_all"; then fail "a panel is heard as an extra word"; fi

# --- A known game loaded. ---------------------------------------------------
begin_step "Ctrl+O: the files dialog"
key ctrl+o
hears 'Загрузить игру'
hears 'known'
settle_step 2
begin_step "Enter: the game loads"
key Return
hears 'Игра загружена\. Очки: 24\. Шаров на поле: 11\.'
hears 'Клетка [0-9]+, [0-9]+: '
settle_step 2

# The cursor is wherever the board left it: to column 1, row 1 by arrows
# (what Orca says of them is not waited for: it may skip the cells it is
# too late for), then one step right and back, each heard. Orca says
# nothing of a move that ends on the cell it last named.
begin_step "to column 1, row 1"
key Left Left Left Left Left Left Left Left Left Up Up Up Up Up Up Up Up Up
key Right
hears 'Клетка 2, 1: пусто'
settle_step 2
begin_step "Left"
key Left
hears 'Клетка 1, 1: синий шар'
settle_step 2

# Orca's "where am I" (the keypad's Enter) on the board: the cell by its
# row and column of the table.
begin_step "where am I"
key KP_Enter
hears 'Клетка 1, 1: синий шар'
settle_step 2
spoken_since | grep -q -E 'строка 1|столб' || fail "where am I does not tell the cell's row and column"

begin_step "Space: the blue ball selected"
key space
hears '^Выбран синий шар\.$' 10
settle_step 2

# --- No free path: column 1, row 10 is walled in. -------------------------
begin_step "to column 1, row 10"
key Down Down Down Down Down Down Down Down Down
hears 'Клетка 1, 10: пусто'
settle_step 2
begin_step "Space: no free path"
key space
hears '^Нет пути\.$' 10
settle_step 2

# --- A run: the blue ball to column 10, row 9 completes column 10. --------
begin_step "the blue ball selected again"
key Up Up Up Up Up Up Up Up Up
hears 'Клетка 1, 1: синий шар'
key space
hears '^Выбран синий шар\.$' 10
settle_step 2
begin_step "to column 10, row 9"
key Right Right Right Right Right Right Right Right Right Down Down Down Down Down Down Down Down
hears 'Клетка 10, 9: пусто'
settle_step 2
begin_step "Space: the ball travels and the run vanishes"
key space
hears '^Синий шар в клетке 10, 9\.$' 10
hears '^Убрано: 5 синих шаров, плюс 10\. Очки: 34\.$' 10
settle_step 3
[ "$(count_spoken '^Синий шар в клетке')" = 1 ] || fail "the arrival is heard more than once"
[ "$(count_spoken '^Убрано')" = 1 ] || fail "the run is heard more than once"
if [ "$(count_spoken '^Новы')" != 0 ]; then fail "new balls heard after a run"; fi

# --- New balls: the red ball one cell to the left. ------------------------
begin_step "the red ball"
key Down
hears 'Клетка 10, 10: красный шар'
key space
hears '^Выбран красный шар\.$' 10
settle_step 2
begin_step "Space on column 9, row 10: the move brings new balls"
key Left
hears 'Клетка 9, 10: пусто'
key space
hears '^Красный шар в клетке 9, 10\.$' 10
hears '^Новые шары: [а-яё]+, клетка [0-9]+, [0-9]+; [а-яё]+, клетка [0-9]+, [0-9]+; [а-яё]+, клетка [0-9]+, [0-9]+\.$' 10
settle_step 3

# --- A save through the input box. ---------------------------------------
begin_step "Ctrl+S: the input box"
key ctrl+s
hears 'Введите имя файла'
settle_step 2
begin_step "a name, Enter: saved"
xdotool type --delay 60 mine
key Return
hears 'Игра удачно сохранена'
hears '^ОК нажимаемая кнопка'
settle_step 2
begin_step "Enter on the message: the keyboard back on the board"
key Return
hears 'Клетка 9, 10: '
settle_step 2
[ -s "$dir/mine.krb" ] || fail "the game was not saved"

# --- The about dialog. ------------------------------------------------------
begin_step "F1: the about dialog"
key F1
hears 'О программе диалог'
hears '^ОК нажимаемая кнопка'
settle_step 2
if [ "$(count_spoken '\bOK\b')" != 0 ]; then fail "the about dialog's button is heard in Latin letters"; fi
begin_step "Enter: the keyboard back on the board"
key Return
hears 'Клетка 9, 10: '
settle_step 2
# What was said before the dialog is not said again as the window comes back.
if [ "$(count_spoken '^(Новые шары|Убрано|Выбран|Красный шар)')" != 0 ]; then
  fail "old messages are heard again as the main window comes back"
fi

# --- A game over: 97 balls, a move that brings the last three. -----------
game_of_97_balls 100 45 46 56 >"$dir/full.krb"
begin_step "Ctrl+O: the game of 97 balls"
key ctrl+o
hears 'Загрузить игру'
settle_step 2
# The list is in name order: full, known, mine.
begin_step "Enter: loaded"
key Home Return
hears 'Игра загружена\. Очки: 100\. Шаров на поле: 97\.'
settle_step 2
begin_step "to column 5, row 4"
for ((i = 0; i < 9; i++)); do key Left Up; done
key Right Right Right Right Down Down Down
hears 'Клетка 5, 4: [а-яё]+ шар'
key space
hears '^Выбран [а-яё]+ шар\.$' 10
settle_step 2
begin_step "to column 5, row 6 and Space: the board fills"
key Down Down
hears 'Клетка 5, 6: пусто'
key space
hears 'в клетке 5, 6\.$' 10
hears '^Новые шары: ' 10
hears '^Игра окончена: поле заполнено\. Очки: 100\.$' 10
hears 'Представьтесь диалог' 20
settle_step 3
[ "$(count_spoken '^Игра окончена')" = 1 ] || fail "the game over is not heard once"
if [ "$(count_spoken 'Представьтесь диалог')" != 1 ] || [ "$(count_spoken '^Представьтесь\.?$')" != 0 ]; then
  fail "the name window's title is heard more than once"
fi
hears 'Вы заработали: 100'
begin_step "a name, Enter: the records table"
xdotool type --delay 60 Anya
key Return
hears 'Таблица рекордов диалог'
hears 'Ваше место: 2\. 1\. Боря, 200; 2\. Anya, 100; 3\. Вика, 50\. Места с 4 по 10 свободны\.'
settle_step 2
if [ "$(count_spoken 'нет имени')" != 0 ]; then fail "the empty rows are read one by one"; fi
begin_step "Enter: back to the board"
key Return
hears 'Кромбики|Клетка'
settle_step 2

# --- A new game. ------------------------------------------------------------
begin_step "Ctrl+N: a new game"
key ctrl+n
hears '^Новая игра\. Шары: [а-яё]+, клетка [0-9]+, [0-9]+; [а-яё]+, клетка [0-9]+, [0-9]+; [а-яё]+, клетка [0-9]+, [0-9]+\.'
settle_step 2

# No technical words anywhere, and nothing of the game said twice in a row.
begin_step "the whole game"
spoken_from=0
if spoken | grep -q -E 'frame|table cell|push button|Очки: Очки'; then fail "technical words or a repeated caption"; fi

grep -q 'does not implement table interface' "$orca_log" && fail "Orca finds no table interface on the board"

# --- The game first, Orca after it. --------------------------------------
stop_orca
cp "$orca_log" "$out/orca-debug.log"
orca_run=-late
kill "$game_pid" 2>/dev/null || true
game_pid=""
wait_gone "$wid" 10 || true
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
# As on a desktop where no screen reader has run yet: the accessibility
# bus says that none listens.
for property in IsEnabled ScreenReaderEnabled; do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:$property variant:boolean:false >/dev/null || fail "the bus keeps $property"
done
a11y_status=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Get string:org.a11y.Status string:IsEnabled)
grep -q 'boolean false' <<<"$a11y_status" || fail "the bus still says a screen reader listens"
start_speech || fail "no speech-dispatcher for the second run"
"$dir/krombiki" >>"$work/game.log" 2>&1 &
game_pid=$!
wid=$(find_window '^Кромбики$' 60)
[ -n "$wid" ] || fail "no window named Кромбики"
begin_step "Orca started after the game"
start_orca || fail "Orca did not start after the game"
settle_step 3
begin_step "Tab in the game started before Orca"
xdotool windowactivate --sync "$wid" 2>/dev/null || true
key Tab
hears 'кнопка|Клетка'
settle_step 2
echo "the game is played by ear under Orca; what it said: $speech_record"
