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
