# Sourced by the screen reader test: Debian's Orca with speech-dispatcher and
# espeak-ng, all private to the test, in a Russian locale, and what Orca
# says read from its own debug log. Needs x_server.sh and sound_server.sh,
# a D-Bus session of the test's own and the accessibility bus on it.
#
# Nothing here touches the player's desktop: the locale is made into the
# test's work folder (LOCPATH), Orca's settings live there too (its -u
# folder, and XDG_CONFIG_HOME and GSettings in memory), speech-dispatcher
# runs on a socket in the test's runtime folder, and the speech goes to the
# null output of the test's own sound server.

# Skips (77) without Orca, speech-dispatcher, espeak-ng's voice or the
# locale sources, or while another Orca runs for this user: Orca refuses to
# start beside one, and the test never ends a player's screen reader.
needs_orca() {
  needs_tools orca speech-dispatcher localedef pulseaudio pactl
  [ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] ||
    { echo "skipped: speech-dispatcher-espeak-ng is missing"; exit 77; }
  [ -e /usr/share/i18n/locales/ru_RU ] || { echo "skipped: the locales package is missing"; exit 77; }
  if pgrep -u "$(id -u)" -x orca >/dev/null 2>&1; then
    echo "skipped: another Orca runs for this user"
    exit 77
  fi
}

# The Russian locale, made into $work/locale, for every program started after.
russian_locale() {
  mkdir -p "$work/locale"
  localedef -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" >"$work/localedef.log" 2>&1 ||
    [ -e "$work/locale/ru_RU.UTF-8/LC_CTYPE" ] || return 1
  export LOCPATH=$work/locale LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 LANGUAGE=ru
  export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
  export GSETTINGS_BACKEND=memory
}

# speech-dispatcher with espeak-ng's Russian voice into the sound server's
# null output, on a socket of the test's own; sets SPEECH_PID.
start_speech() {
  mkdir -p "$work/speechd/modules" "$XDG_RUNTIME_DIR/speech-dispatcher"
  cp /etc/speech-dispatcher/modules/espeak-ng.conf "$work/speechd/modules/"
  cat >"$work/speechd/speechd.conf" <<CONF
LogLevel 2
LogDir "$work"
AudioOutputMethod "pulse"
DefaultLanguage "ru"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
  local socket=$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock
  speech-dispatcher -s -t 0 -C "$work/speechd" -S "$socket" -P "$work/speechd.pid" -L "$work" \
    >"$work/speechd.out" 2>&1 &
  SPEECH_PID=$!
  export SPEECHD_ADDRESS=unix_socket:$socket
  ready_or_gone "$SPEECH_PID" speech-dispatcher "$work/speechd.out" test -S "$socket"
}

# Orca, its debug log in $orca_log, flushed by the hook in orca_hook/; sets
# ORCA_PID. Returns once Orca has said that it runs.
start_orca() {
  orca_log=$work/orca.log
  spoken_from=0
  PYTHONPATH=$here/orca_hook${PYTHONPATH:+:$PYTHONPATH} \
    orca -u "$work/orca-settings" --debug-file="$orca_log" >"$work/orca.out" 2>&1 &
  ORCA_PID=$!
  wait_spoken 'Чтение с экрана включено' 60 || { cat "$work/orca.out" >&2; return 1; }
}

# Ends Orca and speech-dispatcher, and waits for them to be gone: a second
# Orca refuses to start while the first one runs.
stop_orca() {
  local pid i
  for pid in ${ORCA_PID:-} ${SPEECH_PID:-}; do
    kill "$pid" 2>/dev/null || continue
    for ((i = 0; i < 50; i++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  ORCA_PID="" SPEECH_PID=""
}

# Everything Orca has said, one utterance a line, from its log.
spoken() {
  [ -n "${orca_log:-}" ] || return 0
  sed -n "/SPEECH OUTPUT: '/{s/.*SPEECH OUTPUT: '//; s/' *{'established'.*\$//; s/'\$//; p}" "$orca_log" 2>/dev/null || true
}

# What Orca said since the last step began (begin_step).
spoken_since() {
  spoken | tail -n +$((spoken_from + 1))
}

# A step of the game: what is said from here on belongs to it; the record
# of every step goes to $speech_record.
begin_step() {  # name
  spoken_from=$(spoken | wc -l)
  step_name=$1
  printf '\n== %s\n' "$1" >>"$speech_record"
}

# Succeeds once Orca has said something matching the extended regular
# expression since the step began, within the seconds given (20 by default).
wait_spoken() {  # pattern [seconds]
  local i
  for ((i = 0; i < ${2:-20} * 10; i++)); do
    if spoken_since | grep -q -E -- "$1"; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# The step's speech into the record, once it has settled: nothing new said
# for half a second (at most the seconds given, 10 by default).
settle_step() {  # [seconds]
  local i last=-1 now quiet=0
  for ((i = 0; i < ${1:-10} * 10; i++)); do
    now=$(spoken | wc -l)
    if [ "$now" = "$last" ]; then
      quiet=$((quiet + 1))
      ((quiet < 5)) || break
    else
      quiet=0
    fi
    last=$now
    sleep 0.1
  done
  spoken_since >>"$speech_record"
}

# How many times Orca said something matching the pattern since the step began.
count_spoken() {  # pattern
  spoken_since | grep -c -E -- "$1" || true
}
