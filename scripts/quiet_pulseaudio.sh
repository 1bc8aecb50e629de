#!/usr/bin/env bash
# The tests need the pulseaudio program for their private servers, each with a
# null output, started and ended by the test itself. Debian's pulseaudio
# package also enables its per-user socket and service for every user
# (/etc/systemd/user/*.wants/pulseaudio.*). On a desktop whose sound server is
# PipeWire's PulseAudio service, both then want the same socket at the next
# login, and the two race for the sound. So where PipeWire's PulseAudio
# service is installed (and not masked), this takes back that enabling, and
# nothing else. A machine with no PipeWire service is left as it is: there
# pulseaudio is the only server, the one the game's sounds go to (Debian's
# libcanberra-pulse brings it in where neither is installed). Each user may
# still start pulseaudio by hand, as the tests do, or enable it for
# themselves.
#   quiet_pulseaudio.sh [--root DIR]
set -euo pipefail

root=/
while [ $# -gt 0 ]; do
  case $1 in
    --root)
      root=$2
      shift
      ;;
    *)
      echo "usage: $0 [--root DIR]" >&2
      exit 2
      ;;
  esac
  shift
done
root=${root%/}
user_units=$root/etc/systemd/user

# PipeWire's PulseAudio service as a package installs it; a mask in /etc
# (a link to /dev/null) means the administrator chose another server.
pipewire_pulse() {
  local unit dir
  for unit in pipewire-pulse.socket pipewire-pulse.service; do
    [ "$(readlink "$user_units/$unit" 2>/dev/null)" = /dev/null ] && return 1
  done
  for dir in usr/lib/systemd/user lib/systemd/user; do
    for unit in pipewire-pulse.socket pipewire-pulse.service; do
      [ -f "$root/$dir/$unit" ] && return 0
    done
  done
  return 1
}

# The links that enable pulseaudio for every user.
enabling_links() {
  [ -d "$user_units" ] || return 0
  find "$user_units" -mindepth 2 -maxdepth 2 -type l \
    \( -name pulseaudio.socket -o -name pulseaudio.service \) -path '*.wants/*'
}

links=$(enabling_links)
[ -n "$links" ] || exit 0
pipewire_pulse || exit 0

if [ ! -w "$user_units" ]; then
  if command -v sudo >/dev/null 2>&1; then
    exec sudo "$0" --root "${root:-/}"
  fi
  echo "warning: pulseaudio is enabled for every user beside the desktop's sound server;" \
    "as root: systemctl --global disable pulseaudio.socket pulseaudio.service" >&2
  exit 0
fi

# systemctl edits the links without a running systemd (--global never talks
# to a service manager), so it works in a container too; without systemctl
# the links themselves go, which is all that `disable` does here.
if command -v systemctl >/dev/null 2>&1; then
  root_arg=()
  [ -z "$root" ] || root_arg=(--root="$root")
  systemctl "${root_arg[@]}" --global --quiet disable pulseaudio.socket pulseaudio.service
else
  while IFS= read -r link; do
    rm -f -- "$link"
  done <<<"$links"
fi

left=$(enabling_links)
if [ -n "$left" ]; then
  echo "error: pulseaudio is still enabled for every user: $left" >&2
  exit 1
fi
echo "pulseaudio: its per-user socket and service are disabled for every user;" \
  "the tests start their own servers, and the desktop keeps its own"
