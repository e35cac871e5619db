#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a distribution checks before it ships Dayscape: the AppStream metainfo validates with no
# warning and shows screenshots that exist; one application id names the metainfo, the desktop
# entry, the icon and the desktop file name the program sets; the manual page formats cleanly and
# has an entry for every option the program's --help lists; the licence is there, and named at the
# top of every source file.
# Usage: check-package.sh SOURCE-FOLDER path/to/dayscape
set -uo pipefail
source="$1"
program="$2"
id=io.github.dayscape.Dayscape
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

metainfo="$source/assets/$id.metainfo.xml"
if command -v appstreamcli >/dev/null; then
  out="$(appstreamcli validate --no-net "$metainfo" 2>&1)" || fail "appstreamcli refuses the metainfo: $out"
  printf '%s\n' "$out" | grep -q '^[WE]:' && fail "appstreamcli warns: $out"
else
  fail "appstreamcli is not installed (scripts/deps installs appstream)"
fi
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo launches another entry"
grep -q '<release version="[^"]*" date=' "$metainfo" || fail "the metainfo has no release entry"
for shot in $(grep -o '/docs/[^<]*\.png' "$metainfo"); do
  [ -f "$source$shot" ] || fail "screenshot $shot is not in the tree"
done

desktop="$source/assets/$id.desktop"
[ -f "$desktop" ] || fail "no desktop entry named $id.desktop"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
grep -qx "StartupNotify=true" "$desktop" || fail "the desktop entry does not ask for startup notification"
main_categories="AudioVideo Audio Video Development Education Game Graphics Network Office Science Settings System Utility"
count=0
for category in $(sed -n 's/^Categories=//p' "$desktop" | tr ';' ' '); do
  case " $main_categories " in *" $category "*) count=$((count + 1)) ;; esac
done
[ "$count" -eq 1 ] || fail "the desktop entry has $count main categories, not one"
grep -q "ApplicationId = \"$id\"" "$source/src/core/Types.h" &&
  grep -q "setDesktopFileName(.*ApplicationId" "$source/app/main.cpp" ||
  fail "the program does not set $id as its desktop file name"
grep -q "\${dayscape_app_id}.png" "$source/cmake/Install.cmake" || fail "the icons are not installed under $id"

man="$source/docs/dayscape.1"
warnings="$(groff -man -Tutf8 -ww -z "$man" 2>&1)"
[ -z "$warnings" ] || fail "the manual page does not format cleanly: $warnings"
options="$("$program" --help | grep -oE '^  (-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+')"
[ -n "$options" ] || fail "--help listed no options"
sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$man" >"${TMPDIR:-/tmp}/dayscape-man-options.$$"
for option in $options; do
  escaped="${option//-/\\\\-}"
  grep -qE "^\.(B|BI|BR) .*${escaped}( |\"|$)" "${TMPDIR:-/tmp}/dayscape-man-options.$$" ||
    fail "the manual page has no entry for $option under OPTIONS"
done
rm -f "${TMPDIR:-/tmp}/dayscape-man-options.$$"

grep -q "GNU GENERAL PUBLIC LICENSE" "$source/LICENSE" 2>/dev/null && grep -q "Version 3" "$source/LICENSE" ||
  fail "no GPL-3.0 LICENSE file"

# Every source file names its licence in its first lines (scripts/add-licence-lines adds the line).
while IFS= read -r file; do
  head -n 3 "$source/$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' ||
    fail "$file has no SPDX licence line (run scripts/add-licence-lines)"
done < <(cd "$source" && git ls-files -- '*.cpp' '*.h' '*.h.in' '*CMakeLists.txt' '*.cmake' '*.sh' 'scripts/*')

if [ "$failures" -eq 0 ]; then echo "package: all checks passed"; fi
exit "$failures"
