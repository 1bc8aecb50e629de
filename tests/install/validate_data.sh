#!/usr/bin/env bash
# The desktop entry and the AppStream description as the desktop's own
# validators judge them: no error and no warning from either.
#   validate_data.sh <desktop file> <metainfo file>
set -euo pipefail

desktop=$1
metainfo=$2
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

failed=0
# desktop-file-validate prints nothing for a clean file, and a line for each
# error, warning or hint.
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
  echo "desktop-file-validate $desktop:"
  echo "$out"
  failed=1
fi

# appstreamcli marks each note E: (error), W: (warning), I: (info) or
# P: (pedantic); the run fails on errors and warnings.
status=0
out=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1) || status=$?
echo "$out"
if [ "$status" != 0 ] || grep -Eq '^[EW]: ' <<<"$out"; then
  echo "appstreamcli validate $metainfo: errors or warnings"
  failed=1
fi

# The names that tie them together: the entry's file name is the component's
# id, and the launchable and the icon carry it too.
id=$(basename "$desktop" .desktop)
grep -qx "Icon=$id" "$desktop" || { echo "the entry's icon is not $id"; failed=1; }
grep -q "<id>$id</id>" "$metainfo" || { echo "the component's id is not $id"; failed=1; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  { echo "the component does not launch $id.desktop"; failed=1; }
grep -q '<content_rating type="oars-' "$metainfo" || { echo "the component has no content rating"; failed=1; }
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || { echo "the metainfo file is not named $id.metainfo.xml"; failed=1; }
exit $failed
