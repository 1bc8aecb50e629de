#!/usr/bin/env bash
# The installed desktop entry starts the game from wherever it was installed:
#   - in any prefix but /usr its Exec is the executable's full path (the
#     desktop's PATH may lack the prefix's bin/), quoted and escaped as the
#     desktop entry format asks when the path holds a blank or a sign such as
#     $, % or ", and desktop-file-validate finds nothing;
#   - under /usr (as the Debian package lays it, through DESTDIR) it is the
#     plain name krombiki;
#   - `cmake --install --prefix` decides, not the prefix of the configure.
#   desktop_exec.sh <build dir>
set -euo pipefail

build=$1
command -v desktop-file-validate >/dev/null || { echo "skipped: desktop-file-validate is missing"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/krb-exec.XXXXXX")
trap 'rm -rf "$work"' EXIT
entry=share/applications/ru.krombiki.krombiki.desktop
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

# The folder below $work, and the Exec line the entry must then hold. (CMake
# itself takes a backslash in a prefix for a folder separator, so none is
# tried.)
cases=(
  'plain|Exec=@/plain/bin/krombiki'
  'with blank|Exec="@/with blank/bin/krombiki"'
  'a$b%c|Exec="@/a\\$b%%c/bin/krombiki"'
  'q"uote|Exec="@/q\\"uote/bin/krombiki"'
  'Игры|Exec="@/Игры/bin/krombiki"'
)
for c in "${cases[@]}"; do
  folder=${c%%|*}
  want=${c#*|}
  want=${want//@/$work}
  prefix=$work/$folder
  cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install into $prefix"; continue; }
  got=$(grep '^Exec=' "$prefix/$entry")
  [ "$got" = "$want" ] || fail "prefix '$prefix': $got, not $want"
  out=$(desktop-file-validate "$prefix/$entry" 2>&1) || true
  [ -z "$out" ] || fail "desktop-file-validate on the entry of '$prefix': $out"
  [ -x "$prefix/bin/krombiki" ] || fail "no executable in '$prefix/bin'"
done

# What a desktop reads from the path with a blank: the quotes and escapes
# undone give the executable itself.
exe=$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$work/with blank/$entry")
[ -x "$exe" ] || fail "the Exec of the entry with a blank is no executable: $exe"

# Under /usr, staged through DESTDIR as CPack does.
DESTDIR=$work/root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install into DESTDIR/usr"; }
got=$(grep '^Exec=' "$work/root/usr/$entry" || true)
[ "$got" = Exec=krombiki ] || fail "under /usr: $got, not Exec=krombiki"

[ $failed = 0 ] && echo "every entry names its executable: ${#cases[@]} prefixes and /usr"
exit $failed
