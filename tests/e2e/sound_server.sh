# Sourced by the sound test and the benchmarks: a PulseAudio server of their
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
