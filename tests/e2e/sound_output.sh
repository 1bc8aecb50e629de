#!/usr/bin/env bash
# The game's two cues reach a real sound output. The test starts a sound
# server of its own (PulseAudio with a null output, in its own runtime
# directory) and records what reaches that output while the game's cue logic
# and player play the cues from the event loop at the frames' times, as the
# window does, one recording each:
#   - with nothing played the recording is silent (the measure can tell);
#   - a ball's walk of N steps: exactly N separate ticks (s2.wav) arrive;
#   - a blinking ball shown again N times: exactly N ticks arrive;
#   - a run vanishes: the chime (s1.wav) arrives whole, as one sound;
#   and no play switches "Звуки" off. Then the plays that must fail:
#   - with no sound server the first cue fails and switches "Звуки" off, so
#     no second play is tried;
#   - a file that is no sound fails the same way, with the server there.
#   sound_output.sh <krb_e2e_cue> <directory of s1.wav and s2.wav> <artifacts directory>
set -euo pipefail

player=$1
cues=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_server.sh"
. "$here/sound_server.sh"
needs_tools pulseaudio pacat parec pactl sox
for f in s1.wav s2.wav; do
  [ -f "$cues/$f" ] || { echo "FAILED: no $f in $cues"; exit 1; }
done

mkdir -p "$out"
rm -f "$out"/sound-*.wav
work=$(mktemp -d "${TMPDIR:-/tmp}/krb-e2e-sound.XXXXXX")
cleanup() {
  stop_sound_processes
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  exit 1
}
server_fail() {
  echo "--- sound server log:"
  tail -n 20 "$work/pulse.log"
  fail "$@"
}

export LC_ALL=C.UTF-8 QT_LOGGING_RULES='*.debug=false'
# A sound that starts while the null output has mixed ahead is put in by
# rewinding the output, and its monitor, already recorded, then lacks the
# sound's first milliseconds: a tick would be heard short of its peak. A real
# output plays it whole; without rewinds the null output plays it whole too.
start_sound_server "$work" norewinds=1 || true
kill -0 "$SOUND_SERVER_PID" 2>/dev/null || server_fail "the sound server did not start"
pactl info >/dev/null 2>&1 || server_fail "the sound server does not answer"

raw_format=(-t raw -r 44100 -e signed -b 16 -c 1)
peak_of() { sox "$@" -n stat 2>&1 | awk '/^Maximum amplitude/ {print $3}'; }

keep_null_output_playing "$work"
sleep 0.3

# Records the null output while a command runs; keeps the recording as
# sound-<name>.wav. Sets rec_status (the command's), rec_peak (by sox),
# rec_energy and rec_sounds (separate sounds).
record() {  # name command...
  local name=$1 i size
  shift
  # The first samples before the play, and a second's more after it, which
  # is more than the sound's time.
  start_recording "$work/$name.raw" "$work" || fail "the null output hands out no samples"
  rec_status=0
  "$@" || rec_status=$?
  size=$(stat -c %s "$work/$name.raw")
  for ((i = 0; i < 50; i++)); do
    [ "$(stat -c %s "$work/$name.raw")" -ge $((size + 88200)) ] && break
    sleep 0.1
  done
  ((i < 50)) || fail "the null output stopped handing out samples during '$name'"
  stop_recording
  sox "${raw_format[@]}" "$work/$name.raw" "$out/sound-$name.wav"
  rec_peak=$(peak_of "${raw_format[@]}" "$work/$name.raw")
  read -r _ rec_energy rec_sounds <<<"$("$player" measure "$work/$name.raw")"
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

record silence sleep 0.5
echo "silence: peak $rec_peak"
awk -v p="$rec_peak" 'BEGIN { exit !(p < 0.001) }' ||
  fail "the null output is not silent when nothing plays (peak $rec_peak)"

tick_peak=$(peak_of "$cues/s2.wav")
loud_enough() { at_least "$rec_peak" "$(awk -v p="$tick_peak" 'BEGIN { print p / 2 }')"; }

steps=6
record walk "$player" "$cues" walk "$steps"
echo "walk of $steps steps: $rec_sounds separate sounds, peak $rec_peak (the tick's own: $tick_peak)"
[ "$rec_status" = 0 ] || fail "a step cue switched the sound off (its play failed)"
[ "$rec_sounds" -eq "$steps" ] && loud_enough || fail "$rec_sounds separate sounds for the $steps step ticks of a walk"

shows=3
record blink "$player" "$cues" blink "$shows"
echo "blink, shown again $shows times: $rec_sounds separate sounds, peak $rec_peak"
[ "$rec_status" = 0 ] || fail "a blink cue switched the sound off (its play failed)"
[ "$rec_sounds" -eq "$shows" ] && loud_enough || fail "$rec_sounds separate sounds for the $shows ticks of a blinking ball"

sox "$cues/s1.wav" "${raw_format[@]}" "$work/s1.raw"
read -r chime_peak chime_energy _ <<<"$("$player" measure "$work/s1.raw")"
record removal "$player" "$cues" removal
echo "removal: $rec_sounds sound, energy $rec_energy, peak $rec_peak (the chime's own: $chime_energy, $chime_peak)"
[ "$rec_status" = 0 ] || fail "the removal cue switched the sound off (its play failed)"
[ "$rec_sounds" -eq 1 ] &&
  at_least "$rec_peak" "$(awk -v p="$chime_peak" 'BEGIN { print p * 0.9 }')" &&
  at_least "$rec_energy" "$(awk -v e="$chime_energy" 'BEGIN { print e * 0.9 }')" &&
  at_least "$(awk -v e="$chime_energy" 'BEGIN { print e * 1.1 }')" "$rec_energy" ||
  fail "the removal chime did not arrive whole"
echo "both cues reached the output, each cue of the turn"

# No sound server: the first play fails and the toggle goes off.
status=0
said=$(PULSE_SERVER=unix:$work/no-server "$player" "$cues" walk 3) || status=$?
echo "no sound server: $said"
[ "$status" = 3 ] || fail "with no sound server the toggle stayed on (status $status)"
case $said in "1 plays "*) ;; *) fail "with no sound server a play came after the first had failed" ;; esac

# A file that is no sound, with the server there.
mkdir "$work/broken"
printf 'RIFF\x10\0\0\0WAVEjunkjunkjunk' >"$work/broken/S1.WAV"
status=0
said=$("$player" "$work/broken" removal) || status=$?
echo "a broken chime: $said"
[ "$status" = 3 ] || fail "a file that is no sound left the toggle on (status $status)"
echo "failed plays switch the sound off"
