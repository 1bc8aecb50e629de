#!/usr/bin/env bash
# scripts/quiet_pulseaudio.sh, which setup.sh runs after it installs the
# tests' packages, on a machine laid out in a folder of its own: Debian's
# pulseaudio enabled for every user (its wants links in /etc/systemd/user),
# beside PipeWire's PulseAudio service or not. The enabling goes where
# PipeWire's service is installed and not masked; elsewhere, and in every
# other respect, the machine stays as it was. Once with systemctl, once
# without it.
#   pulseaudio_left_alone.sh <scripts dir>
set -euo pipefail

quiet=$1/quiet_pulseaudio.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/krb-pulse.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

# A machine: pulseaudio's units, its links as its package makes them, a
# link of another package, and PipeWire's service as the case says
# (none, installed, masked).
machine() {  # root pipewire
  local root=$1
  mkdir -p "$root/usr/lib/systemd/user" "$root/etc/systemd/user/sockets.target.wants" \
    "$root/etc/systemd/user/default.target.wants"
  printf '[Socket]\nListenStream=%%t/pulse/native\n[Install]\nWantedBy=sockets.target\n' \
    >"$root/usr/lib/systemd/user/pulseaudio.socket"
  printf '[Service]\nExecStart=/usr/bin/pulseaudio\n[Install]\nAlso=pulseaudio.socket\nWantedBy=default.target\n' \
    >"$root/usr/lib/systemd/user/pulseaudio.service"
  printf '[Socket]\nListenStream=%%t/gnupg/S.gpg-agent\n[Install]\nWantedBy=sockets.target\n' \
    >"$root/usr/lib/systemd/user/gpg-agent.socket"
  ln -s /usr/lib/systemd/user/pulseaudio.socket "$root/etc/systemd/user/sockets.target.wants/pulseaudio.socket"
  ln -s /usr/lib/systemd/user/pulseaudio.service "$root/etc/systemd/user/default.target.wants/pulseaudio.service"
  ln -s /usr/lib/systemd/user/gpg-agent.socket "$root/etc/systemd/user/sockets.target.wants/gpg-agent.socket"
  case $2 in
    installed | masked)
      printf '[Socket]\nListenStream=%%t/pulse/native\n[Install]\nWantedBy=sockets.target\n' \
        >"$root/usr/lib/systemd/user/pipewire-pulse.socket"
      printf '[Service]\nExecStart=/usr/bin/pipewire-pulse\n' >"$root/usr/lib/systemd/user/pipewire-pulse.service"
      ;;
  esac
  if [ "$2" = masked ]; then
    ln -s /dev/null "$root/etc/systemd/user/pipewire-pulse.socket"
    ln -s /dev/null "$root/etc/systemd/user/pipewire-pulse.service"
  fi
}
state() {  # every file and link below the root, with where a link leads (systemctl
  # may take away a .wants folder it has emptied)
  (cd "$1" && find . ! -type d -printf '%y %p %l\n' | sort)
}

# A bin folder without systemctl, for the second round.
mkdir "$work/bin"
for tool in bash env find rm readlink sort cat id dirname; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
done

# PipeWire's service, and whether the enabling goes.
cases=(
  "installed|goes"
  "none|stays"
  "masked|stays"
)
for tools in with-systemctl without-systemctl; do
  if [ $tools = with-systemctl ] && ! command -v systemctl >/dev/null; then
    echo "no systemctl here: its round is left out"
    continue
  fi
  for c in "${cases[@]}"; do
    IFS='|' read -r pipewire outcome <<<"$c"
    root=$work/$tools-$pipewire
    machine "$root" "$pipewire"
    state "$root" >"$work/before"
    args=(--root "$root")
    if [ $tools = with-systemctl ]; then
      out=$("$quiet" "${args[@]}" 2>&1) || { echo "FAILED: $c ($tools): $out"; failed=1; continue; }
    else
      out=$(PATH=$work/bin "$quiet" "${args[@]}" 2>&1) || { echo "FAILED: $c ($tools): $out"; failed=1; continue; }
    fi
    state "$root" >"$work/after"
    if [ "$outcome" = goes ]; then
      grep -v -e 'sockets.target.wants/pulseaudio.socket ' -e 'default.target.wants/pulseaudio.service ' \
        "$work/before" >"$work/want"
    else
      cp "$work/before" "$work/want"
    fi
    if ! diff -u "$work/want" "$work/after" >"$work/diff"; then
      echo "FAILED: PipeWire's service $pipewire ($tools): the machine should be as + says"
      cat "$work/diff"
      failed=1
    fi
    # A second run finds nothing to do and says nothing.
    out=$(PATH=$work/bin:$PATH "$quiet" "${args[@]}" 2>&1) || true
    [ -z "$out" ] || { echo "FAILED: a second run on $c said: $out"; failed=1; }
  done
done
[ $failed = 0 ] && echo "pulseaudio's enabling went beside PipeWire's service, and only there"
exit $failed
