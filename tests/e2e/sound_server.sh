# Sourced by the sound tests and the benchmarks: a PulseAudio server of their
# own with a null output named "nul", found only through its own runtime
# directory, so it never meets a desktop's server.
#   start_sound_server WORKDIR [NULL-SINK ARGUMENTS]
# sets HOME, XDG_RUNTIME_DIR and the Pulse client settings, starts the server
# with its log in WORKDIR/pulse.log and sets SOUND_SERVER_PID. Returns
# non-zero when the server did not come up within 10 s.
# (As root the server warns that it is not meant for root; harmless here.)

start_sound_server() {
  local work=$1
  shift
  mkdir -p "$work/home" "$work/run"
  chmod 700 "$work/run"
  export HOME=$work/home XDG_RUNTIME_DIR=$work/run
  export PULSE_SERVER=unix:$work/run/pulse/native
  printf 'autospawn = no\n' >"$work/client.conf"
  export PULSE_CLIENTCONFIG=$work/client.conf
  pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
    --load="module-null-sink sink_name=nul $*" --load="module-native-protocol-unix" \
    --log-target=stderr >"$work/pulse.log" 2>&1 &
  SOUND_SERVER_PID=$!
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && return 0
    kill -0 "$SOUND_SERVER_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# The null output made the default one and kept playing. With no stream it
# plays nothing: what it has rendered ahead is gone from its monitor, and a
# sound it mixes in over that stretch loses its start there (a tick most of
# itself), where a sound card would play it whole. A silent stream keeps it
# playing, as a busy desktop's output would be.
#   keep_null_output_playing WORKDIR
# sets KEEPER_PID; the stream's messages go to WORKDIR/pacat.log.
keep_null_output_playing() {
  pactl set-default-sink nul
  pacat --playback --raw --format=s16le --rate=44100 --channels=1 --latency-msec=20 </dev/zero \
    2>>"$1/pacat.log" &
  KEEPER_PID=$!
}

# Records what reaches the null output into FILE (raw, 16 bits, mono, 44.1
# kHz). The null output hands out its first samples only once it has played
# what it had made ahead before the recorder asked for a short latency: this
# returns once they are in FILE, non-zero when none came within 5 s.
#   start_recording FILE WORKDIR
# sets RECORDER_PID; the recorder's messages go to WORKDIR/parec.log.
start_recording() {
  local i
  : >"$1"
  parec -d nul.monitor --format=s16le --rate=44100 --channels=1 --latency-msec=20 \
    >>"$1" 2>>"$2/parec.log" &
  RECORDER_PID=$!
  for ((i = 0; i < 50; i++)); do
    [ "$(stat -c %s "$1")" -gt 0 ] && return 0
    sleep 0.1
  done
  return 1
}

# Ends the recorder of start_recording; an interrupt makes it write out what
# it holds.
stop_recording() {
  kill -INT "$RECORDER_PID" 2>/dev/null || true
  wait "$RECORDER_PID" 2>/dev/null || true
  RECORDER_PID=""
}

# Ends the recorder, the silent stream and the server, a stopped server too.
stop_sound_processes() {
  [ -z "${RECORDER_PID:-}" ] || kill "$RECORDER_PID" 2>/dev/null || true
  [ -z "${KEEPER_PID:-}" ] || kill "$KEEPER_PID" 2>/dev/null || true
  if [ -n "${SOUND_SERVER_PID:-}" ]; then
    kill -CONT "$SOUND_SERVER_PID" 2>/dev/null || true
    kill "$SOUND_SERVER_PID" 2>/dev/null || true
    wait "$SOUND_SERVER_PID" 2>/dev/null || true
  fi
  RECORDER_PID="" KEEPER_PID="" SOUND_SERVER_PID=""
}
