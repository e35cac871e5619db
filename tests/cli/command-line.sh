#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's command line: one line of help per option, the version, a picture without any
# display, and one clear line on standard error with a non-zero exit for what it cannot do.
# Usage: command-line.sh path/to/dayscape
set -uo pipefail
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
source "$(dirname "$0")/run-support.sh"

run 0 --help
for option in --config-dir --data-dir --render --wallpaper --help --version; do
  [ "$(grep -c -- "^ .*$option" "$work/out")" -eq 1 ] || fail "--help has no line of its own for $option"
done
[ "$(grep -c '^      ' "$work/out")" -eq 0 ] || fail "--help wraps an option onto a second line"

run 0 --version
[ "$(cat "$work/out")" = "Dayscape 1.2" ] || fail "--version printed '$(cat "$work/out")'"

for bad in "--bogus" "--render $work/x.gif" "--render $work/missing/x.png" "surplus"; do
  # shellcheck disable=SC2086 # the cases are words on purpose
  run nonzero --config-dir "$work/config" --data-dir "$work/data" $bad
  [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q '^dayscape: ' "$work/err" ||
    fail "$bad: standard error was not one 'dayscape:' line: $(cat "$work/err")"
done

# A folder named in another encoding than UTF-8 is refused: read as UTF-8 it would be another
# folder, made new, and the files would go there.
latin1="$work/caf$(printf '\351')"
for how in "--data-dir" "--config-dir" "XDG_DATA_HOME" "XDG_CONFIG_HOME"; do
  case "$how" in
    --*) run 2 --config-dir "$work/config" --data-dir "$work/data" "$how" "$latin1" --wallpaper ;;
    *) env "$how=$latin1" "$program" --wallpaper >"$work/out" 2>"$work/err" && fail "$how not UTF-8: exited 0" ;;
  esac
  { [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q 'caf\\xe9.*not valid UTF-8' "$work/err"; } ||
    fail "$how not UTF-8: $(cat "$work/err")"
  [ -z "$(find "$work" -name 'caf*')" ] || fail "$how not UTF-8: a folder was made: $(find "$work" -name 'caf*')"
done

run 1 --config-dir "$work/config" --data-dir "$work/data"
grep -q 'no display' "$work/err" || fail "no display and no --render: $(cat "$work/err")"

run 0 --config-dir "$work/config" --data-dir "$work/data" --render "$work/window.png"
# A PNG's size is in its header: width and height as big-endian numbers at bytes 16 and 20.
size="$(od -An -tu1 -j16 -N8 "$work/window.png" 2>/dev/null | tr -s ' ' | sed 's/^ //')"
[ "$size" = "0 0 2 40 0 0 1 145" ] || fail "the picture is not 552 x 401: header bytes '$size'"
[ ! -s "$work/err" ] || fail "--render wrote to standard error: $(cat "$work/err")"

# Relative folders are taken from the folder the program starts in, and stored as full names.
(cd "$work" && "$program" --config-dir rel/cfg --data-dir rel --render rel.png) 2>"$work/err" ||
  fail "relative folders: $(cat "$work/err")"
grep -qx "ImageDir=$work/rel/cfg/"$'\r' "$work/rel/cfg/Orbe.INI" ||
  fail "ImageDir is not the full name of the configuration folder: $(grep ImageDir "$work/rel/cfg/Orbe.INI")"

# A new user's first picture: the picture panel shows one of the program's own landscapes, not an
# empty panel. The bitmap's rows run bottom-up, 552 pixels of three bytes each (1656 bytes a row).
run 0 --config-dir "$work/fresh" --data-dir "$work/data" --render "$work/first.bmp"
colours="$(for y in 20 60 100 140; do for x in 90 200 310 420 520; do
  od -An -tx1 -j$((54 + (400 - y) * 1656 + 3 * x)) -N3 "$work/first.bmp"
done; done | sort -u | wc -l)"
[ "$colours" -ge 4 ] || fail "the first start shows an empty picture panel ($colours colours in it)"

# A wallpaper refresh that no desktop takes writes the bitmap, says why in one line, and fails: a
# script must not take it for done. No session here, and no bus with a desktop portal.
env -u XDG_CURRENT_DESKTOP -u XDG_SESSION_DESKTOP -u DESKTOP_SESSION -u SWAYSOCK \
  DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" \
  "$program" --config-dir "$work/config" --data-dir "$work/data" --wallpaper >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "--wallpaper with no desktop exited $status, not 1: $(cat "$work/err")"
{ [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q '^dayscape: the desktop wallpaper was not set' "$work/err"; } ||
  fail "--wallpaper with no desktop: standard error was not the one line: $(cat "$work/err")"
[ -s "$work/data/Orbe.BMP" ] || fail "--wallpaper with no desktop wrote no Orbe.BMP"

if [ "$failures" -eq 0 ]; then echo "command line: all cases passed"; fi
exit "$failures"
