#!/usr/bin/env bash
# Every system call of a save and of a records write, one at a time, killed
# (SIGKILL) and failed (EIO, ENOSPC) by strace's fault injection, through the
# game's own save and records code (fault_writer). After each:
#   - killed: the file is its old or its new version, whole; the next write
#     in that folder (once what the kill left is older than any write could
#     take) succeeds at once, holding the lock, and leaves only the game's two
#     files behind;
#   - failed: what the player is told is what the file holds (saved or
#     unconfirmed: the new version; not saved: the old one, whole), and
#     nothing is left beside it.
# And every call of a load failed: the board is the file's, or the player
# is told that the file could not be read, never that a whole file is
# damaged, and never nothing with a board that is not the file's.
# It prints the table of calls, outcomes and files left.
#   fault_points.sh <fault_writer> [save|records|load]...
set -euo pipefail

writer=$1
shift
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(save records load)
command -v strace >/dev/null || { echo "skipped: strace is missing"; exit 77; }
# The leak checker would trace the process itself at its end, which the
# tracer already does.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
work=$(mktemp -d "${TMPDIR:-/tmp}/krb-fault-points.XXXXXX")
trap 'rm -rf "$work"' EXIT
dir=$work/game
mkdir "$dir"
strace -qq -o /dev/null true 2>/dev/null || { echo "skipped: strace cannot trace here"; exit 77; }

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

file_of() { [ "$1" = records ] && echo records || echo game.krb; }
put() {
  rm -rf "$dir"
  mkdir "$dir"
  "$writer" "$dir" put || { echo "FAILED: the first versions were not written"; exit 1; }
}
# Which version a file is: old, new, none or mixed.
version() {  # file
  if [ ! -e "$dir/$1" ]; then echo none
  elif cmp -s "$dir/$1" "$work/old.$1"; then echo old
  elif cmp -s "$dir/$1" "$work/new.$1"; then echo new
  else echo mixed
  fi
}
left() {  # the names beside the game's two files
  local names
  names=$(cd "$dir" && ls -A | grep -v -x -e game.krb -e records | sed 's/^\.krombiki-[a-z0-9]\{8\}$/.krombiki-xxxxxxxx/' | sort | tr '\n' ' ')
  echo "${names:-none}"
}

for kind in "${kinds[@]}"; do
  file=$(file_of "$kind")
  # The two versions, and the write's calls as a trace shows them.
  put
  cp "$dir/game.krb" "$work/old.game.krb"
  cp "$dir/records" "$work/old.records"
  strace -qq -o "$work/$kind.trace" "$writer" "$dir" "$kind" >/dev/null || {
    echo "FAILED: the $kind does not work"
    exit 1
  }
  cp "$dir/game.krb" "$work/new.game.krb"
  cp "$dir/records" "$work/new.records"
  # Each call after "go" up to the line that tells the outcome, with the
  # number of its name's calls since the start: strace counts them so.
  # The sanitizers' own calls (a pipe they write to, to look at memory) and
  # the memory and thread calls are not the write's.
  awk '
    { name = $1; sub(/\(.*/, "", name); n[name]++ }
    name == "pipe2" { split($0, fds, /[][, ]+/); pipe[fds[2]] = 1; pipe[fds[3]] = 1; next }
    name ~ /^(read|write|close)$/ {
      fd = $0; sub(/^[a-z]+\(/, "", fd); sub(/[,)].*/, "", fd)
      if (fd in pipe) { if (name == "close") delete pipe[fd]; next }
    }
    !on && name == "write" && $0 ~ /^write\(1, "go\\n"/ { on = 1; next }
    on && name == "write" && $0 ~ /^write\(1,/ { exit }
    on && name !~ /^(futex|brk|mmap|munmap|mprotect|madvise|getpid|gettid|sched_yield)$/ {
      what = $0; sub(/ += .*/, "", what)
      printf "%s %d %s\n", name, n[name], what
    }' "$work/$kind.trace" >"$work/$kind.calls"
  calls=$(wc -l <"$work/$kind.calls")
  echo "=== the $kind: $calls calls"
  printf '%-4s %-52s | %-34s | %-40s | %s\n' "#" "call" "killed: file, left; next write" "EIO: told, file, left" "ENOSPC: told, file, left"
  k=0
  while read -r name nth what; do
    k=$((k + 1))
    killed="-"
    if [ "$kind" != load ]; then
    # Killed at the call.
    put
    status=0
    # (In a shell of its own, which says nothing of the kill.)
    (strace -qq -o "$work/killed.trace" -e inject="$name:signal=KILL:when=$nth" "$writer" "$dir" "$kind"; exit $?) \
      >/dev/null 2>&1 || status=$?
    # strace stopped it at that call: the last one traced, the nth of its name.
    last=$(grep -v -e '^+++' -e '^---' "$work/killed.trace" | tail -n 1)
    last=${last%%(*}
    seen=$(grep -c "^$name(" "$work/killed.trace" || true)
    [ "$status" = 137 ] || fail "$kind, call $k ($what): not killed there (status $status)"
    [ "$last" = "$name" ] && [ "$seen" = "$nth" ] || fail "$kind, call $k: killed at $last ($seen), not at $name ($nth)"
    v=$(version "$file")
    l=$(left)
    case $v in old | new) ;; *) fail "$kind killed at call $k ($what): the file is $v" ;; esac
    # The next write, once what the kill left is old.
    find "$dir" -name '.krombiki-*' -exec touch -d '-1 hour' {} +
    start=$(date +%s%N)
    next=0
    "$writer" "$dir" "$kind" >/dev/null 2>&1 || next=$?
    ms=$((($(date +%s%N) - start) / 1000000))
    after=$(left)
    nextv=$(version "$file")
    [ "$next" = 0 ] && [ "$nextv" = new ] || fail "$kind killed at call $k ($what): the next write failed ($next, $nextv)"
    [ "$after" = none ] || fail "$kind killed at call $k ($what): after the next write the folder holds $after"
    [ "$ms" -lt 1000 ] || fail "$kind killed at call $k ($what): the next write took $ms ms"
    killed="$v, $l; ${ms} ms, $after"
    fi
    # Failed with an error of the disk.
    errors=()
    for error in EIO ENOSPC; do
      put
      status=0
      told=$(strace -qq -o /dev/null -e inject="$name:error=$error:when=$nth" "$writer" "$dir" "$kind" 2>/dev/null | tail -n 1) || status=$?
      v=$(version "$file")
      l=$(left)
      case $kind:$status:$v:$told in
        load:0:*) short=loaded ;;
        load:3:*:"Не удалось открыть файл сохраненной игры!") short=unreadable ;;
        load:*) short="status $status: $told"; fail "$kind, $error at call $k ($what): told '$told' (status $status)" ;;
        *:0:new:*) short=saved ;;
        *:4:new:*) short=unconfirmed ;;
        *:3:old:*) short="not saved" ;;
        *) short="status $status"; fail "$kind, $error at call $k ($what): told '$told' (status $status), the file is $v" ;;
      esac
      # Only the lock's own removal, failing, leaves the lock behind: it
      # names this game, and is taken over at once once the game is gone.
      [ "$l" = none ] || { [[ $what == unlink*records.lock* ]] && [ "$l" = "records.lock " ]; } ||
        fail "$kind, $error at call $k ($what): left $l"
      errors+=("$short, $v, $l")
    done
    shown=$(sed -e "s|$dir|…|g" -e 's/krombiki-[a-z0-9]\{8\}/krombiki-xxxxxxxx/g' <<<"$what")
    printf '%-4s %-52.52s | %-34s | %-40s | %s\n' "$k" "$shown" "$killed" "${errors[0]}" "${errors[1]}"
  done <"$work/$kind.calls"
done
[ "$failures" = 0 ] || { echo "$failures failures"; exit 1; }
echo "every call of the writes killed and failed: the files whole, the player told the truth, the folder clean"
