#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its benchmarks need.
# Runs quietly when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev
  # The sounds: the desktop's sound server's client library, and libsndfile
  # to read the files into its sample cache.
  libpulse-dev libsndfile1-dev
  # The sound benchmark's other back ends: Qt Multimedia, libcanberra.
  qt6-multimedia-dev libcanberra-dev libcanberra-pulse
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool imagemagick x11-utils openbox
  at-spi2-core python3-pyatspi dbus-x11
  pulseaudio pulseaudio-utils sox
  fonts-dejavu-core
  desktop-file-utils appstream lintian dpkg-dev fakeroot strace file dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "error: packages are missing (${missing[*]}) and this is neither root nor a user with sudo." >&2
  echo "Install them as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
