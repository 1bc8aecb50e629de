#!/usr/bin/env bash
# The Debian package made from the fresh build by CPack:
#   - it holds exactly the files that `cmake --install` lays out, under /usr,
#     with the executable in /usr/games, where Debian keeps games;
#   - its control data: the name, the section, the dependencies found from
#     the libraries the executable links;
#   - the copyright file is machine-readable, the changelog and the manual
#     page are compressed without a time stamp at the strongest level;
#   - whoever makes the package is its Maintainer and signs its changelog,
#     its menu entry names the executable plainly, and its texts hold no
#     web or mail address but the copyright format's and the packager's;
#   - AppStream's check of the whole tree and lintian find no error in it.
#   package_contents.sh <build dir>
set -euo pipefail

build=$1
for tool in cmake cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/krb-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

# The one who makes the package is its Maintainer and signs its changelog,
# found as Debian's tools find them.
packager="Krombiki Tester <tester@example.org>"
(cd "$build" && DEBFULLNAME="Krombiki Tester" DEBEMAIL=tester@example.org cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/deb/krombiki_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single krombiki_*.deb: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# --- The same files as an install, under /usr ------------------------------------
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
(cd "$work/prefix" && find . -type f | sed 's|^\./|/usr/|; s|^/usr/bin/krombiki$|/usr/games/krombiki|' | sort) >"$work/installed.txt"
dpkg-deb -c "$deb" >"$work/contents.txt"
awk '$1 !~ /^d/ { print $6 }' "$work/contents.txt" | sed 's|^\./|/|' | sort >"$work/packaged.txt"
if ! diff -u "$work/installed.txt" "$work/packaged.txt"; then
  fail "the package's files differ from the install's (- installed, + packaged)"
fi
echo "files:   the install's $(wc -l <"$work/packaged.txt"), under /usr"
grep -qx /usr/games/krombiki "$work/packaged.txt" || fail "no /usr/games/krombiki"
grep -q '^-rwxr-xr-x root/root .* \./usr/games/krombiki$' "$work/contents.txt" ||
  fail "the executable is not root's with mode 755"
if awk '$1 !~ /^d/ && $1 != "-rw-r--r--" && $6 != "./usr/games/krombiki"' "$work/contents.txt" | grep .; then
  fail "data files with another mode than 644"
fi

# --- Control data ------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = krombiki ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Version)" = 1.0-1 ] || fail "Version: $(field Version)"
[ "$(field Maintainer)" = "$packager" ] || fail "Maintainer: $(field Maintainer), not $packager"
[ -z "$(field Homepage)" ] || fail "Homepage: $(field Homepage): the game has none"
depends=$(field Depends)
# The libraries, and the font of the windows (DejaVu Sans), whose Russian
# letters every caption needs.
for lib in libc6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-dejavu-core; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
echo "depends: $depends"
# The font package named holds the windows' font, with Russian letters.
font=$(dpkg -L fonts-dejavu-core 2>/dev/null | grep '/DejaVuSans\.ttf$' | head -n 1 || true)
if [ -n "$font" ] && command -v fc-query >/dev/null; then
  [ "$(fc-query --format '%{family[0]}' "$font")" = "DejaVu Sans" ] || fail "$font is not DejaVu Sans"
  fc-query --format '%{lang}' "$font" | tr '|' '\n' | grep -qx ru || fail "$font has no Russian letters"
fi

# --- Copyright, changelog, manual page -----------------------------------------------
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
doc=$work/root/usr/share/doc/krombiki
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
# A gzip header: bytes 4..7 the time stamp (zero: none), byte 8 the level
# (2: the strongest).
for gz in "$doc/changelog.Debian.gz" "$work/root/usr/share/man/man6/krombiki.6.gz"; do
  header=$(od -An -tx1 -N9 "$gz" | tr -d ' \n')
  [ "${header:8:8}" = 00000000 ] || fail "$(basename "$gz") carries a time stamp"
  [ "${header:16:2}" = 02 ] || fail "$(basename "$gz") is not compressed at the strongest level"
done
gzip -dc "$doc/changelog.Debian.gz" >"$work/changelog"
head -n 1 "$work/changelog" | grep -q '^krombiki (1\.0-1) ' ||
  fail "the changelog does not begin with version 1.0-1"
grep -q "^ -- $packager  " "$work/changelog" || fail "the changelog is not signed by $packager: $(grep '^ -- ' "$work/changelog")"

# The menu entry under /usr names the executable plainly: /usr/games is on
# every PATH.
entry=$work/root/usr/share/applications/ru.krombiki.krombiki.desktop
[ "$(grep '^Exec=' "$entry")" = Exec=krombiki ] || fail "the package's entry: $(grep '^Exec=' "$entry"), not Exec=krombiki"

# No address the game does not have: the only web address in its texts is
# the copyright format's, the only mail address the packager's.
gzip -dc "$work/root/usr/share/man/man6/krombiki.6.gz" >"$work/manpage"
texts=("$work/changelog" "$work/manpage" "$doc/copyright" "$entry"
  "$work/root/usr/share/metainfo/ru.krombiki.krombiki.metainfo.xml")
addresses=$( (grep -EHo '[a-z]+://[^ <>"]+|[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[a-z]+' "${texts[@]}"; dpkg-deb -f "$deb" | grep -Eo '[a-z]+://[^ <>"]+|[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[a-z]+' | sed 's/^/control:/') |
  grep -v -e ':https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' -e ':tester@example.org$' || true)
[ -z "$addresses" ] || fail "addresses the game does not have: $addresses"

# The desktop entry, the AppStream data and the icons as installed together.
status=0
out=$(appstreamcli validate-tree --no-net --no-color "$work/root" 2>&1) || status=$?
if [ "$status" != 0 ] || grep -Eq '^[EW]: ' <<<"$out"; then
  echo "$out"
  fail "appstreamcli validate-tree finds errors or warnings in the package's tree"
fi

# --- lintian -----------------------------------------------------------------------------
# lintian fails on errors (its default --fail-on error) and when it cannot
# check the package at all; warnings are shown.
status=0
lintian "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.log" || true
if [ "$status" != 0 ] || grep -q '^E: ' "$work/lintian.log"; then
  fail "lintian reports errors (status $status)"
fi
echo "lintian: no error"
