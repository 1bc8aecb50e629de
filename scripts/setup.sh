#!/usr/bin/env bash
# Installs the Debian packages that one kind of work needs, and no more:
#   setup.sh game      what the game needs to build and run (make run, make install)
#   setup.sh package   the game's, and what makes its Debian package (make package)
#   setup.sh tests     the game's, and what the tests and benchmarks use (make test)
# Several may be named at once. Runs quietly when everything is already there.
#   setup.sh --log FILE ...   one line says what is installed; apt-get's and
#                             dpkg's output goes into FILE, shown in full only
#                             when the installation fails
set -euo pipefail

log=""
if [ "${1:-}" = --log ]; then
  log=$2
  shift 2
fi

# The game: the compiler, CMake, Qt's widgets (which bring the X platform
# plugin and the OpenGL headers Qt's CMake files ask for), the headers of the
# desktop sound server's client library and of libsndfile, which reads the
# sounds into the server's sample cache, and a font with Cyrillic letters.
game=(
  build-essential cmake pkg-config
  qt6-base-dev
  libpulse-dev libsndfile1-dev
  fonts-dejavu-core
)
# The Debian package: dpkg-shlibdeps finds its dependencies, and CPack tells
# the executables among the files with `file`.
package=(dpkg-dev file)
# The tests and the benchmarks.
tests=(
  "${package[@]}"
  # The sound benchmark's other back ends: Qt Multimedia, libcanberra.
  qt6-multimedia-dev libcanberra-dev libcanberra-pulse
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool imagemagick x11-utils openbox
  # Two monitors of different scales on one X screen (xrandr), and a desktop
  # theme's palette and font (qt6ct).
  x11-xserver-utils qt6ct
  # The game natively on Wayland: a compositor and Qt's Wayland platform.
  weston qt6-wayland
  at-spi2-core python3-pyatspi dbus-x11
  # The screen reader a blind player uses, with its speech and a Russian
  # voice; locales holds the Russian locale's sources, which the test makes
  # into a folder of its own (the machine's locales stay as they are).
  orca speech-dispatcher espeak-ng speech-dispatcher-espeak-ng locales
  # Private sound servers with a null output, one for each test that needs one.
  pulseaudio pulseaudio-utils sox
  desktop-file-utils appstream lintian strace dbus-daemon
  # gio launch: GLib's launcher of desktop entries, as the menus start them.
  libglib2.0-bin
)

[ $# -gt 0 ] || set -- game
packages=()
for kind in "$@"; do
  case $kind in
    game) packages+=("${game[@]}") ;;
    package) packages+=("${game[@]}" "${package[@]}") ;;
    tests) packages+=("${game[@]}" "${tests[@]}") ;;
    *)
      echo "usage: $0 [game|package|tests]..." >&2
      exit 2
      ;;
  esac
done

here=$(cd "$(dirname "$0")" && pwd)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    case " ${missing[*]} " in *" $p "*) ;; *) missing+=("$p") ;; esac
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ -n "$log" ]; then
    echo "Installing the Debian packages that are missing, with what they need: ${missing[*]}"
  else
    echo "Installing missing packages: ${missing[*]}"
  fi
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
  install_missing() {
    "${run[@]}" apt-get update -qq &&
      "${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  }
  if [ -z "$log" ]; then
    install_missing
  elif ! { mkdir -p "$(dirname "$log")" && install_missing >>"$log" 2>&1 </dev/null; }; then
    cat "$log"
    echo "Failed: installing ${missing[*]} (all of it is in $log)" >&2
    exit 1
  fi
fi

# The tests start pulseaudio themselves, each with a private null output;
# beside PipeWire's PulseAudio service it must not become a second sound
# server at the next login.
case " ${packages[*]} " in
  *" pulseaudio "*) "$here/quiet_pulseaudio.sh" ;;
esac
