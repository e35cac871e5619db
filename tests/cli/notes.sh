#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The note commands of the real program, with no display: what --set writes --get and --list give
# back and the window's file holds; iCalendar out and in again; and one clear line on standard error
# with a non-zero exit for every input they refuse.
# Usage: notes.sh path/to/dayscape path/to/ics-fixtures
set -uo pipefail
program="$1"
fixtures="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work" TZ=Europe/Paris
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
ini="$work/.config/dayscape/Orbe.INI"
source "$(dirname "$0")/run-support.sh"
expect_out() { # text: the whole standard output
  [ "$(cat "$work/out")" = "$1" ] || fail "printed '$(cat "$work/out")', not '$1'"
}

run 0 --set 1996-03-07 --colour 2 "Dentist 10:00"
run 0 --set 1996-03-08 $'Lunch\nback\\slash\ttab'
run 0 --set 1996-03-09 -- "-not an option"
grep -qx '19960307=2/Dentist 10:00' "$ini" || fail "the file does not hold the window's form: $(cat "$ini")"
run 0 --get 1996-03-08
expect_out $'Lunch\nback\\slash\ttab'
run 0 --get 1996-03-10
[ ! -s "$work/out" ] || fail "a day without a note printed '$(cat "$work/out")'"
run 0 --list 1996-03-01 1996-03-31
expect_out $'1996-03-07\t2\tDentist 10:00\n1996-03-08\t0\tLunch\\nback\\\\slash\\ttab\n1996-03-09\t0\t-not an option'
run 0 --list 1996-03-08
expect_out $'1996-03-08\t0\tLunch\\nback\\\\slash\\ttab'
run 0 --set 1996-03-09 ""
run 0 --list 1996-03-09 1996-03-09
[ ! -s "$work/out" ] || fail "an emptied day is still listed: $(cat "$work/out")"
# Without dates: this month.
run 0 --set "$(date +%Y-%m-15)" "Mid-month"
run 0 --list
expect_out "$(date +%Y-%m-15)"$'\t0\tMid-month'

before="$(cat "$ini")"
long="$(printf 'x%.0s' $(seq 253))"
for bad in "--get 2026-02-30" "--get 1899-12-31" "--get 10000-01-01" "--get 2026-2-3" "--set 2026-01-01 --colour 5 x" \
  "--set 2026-01-01 --colour two x" "--set 2026-01-01 $long" "--set 2026-01-01" "--set 2026-01-01 a b" \
  "--list 2026-03-02 2026-03-01" "--list 2026-01-01 2026-01-02 2026-01-03" "--colour 2" "--from 2026-01-01" \
  "--get 2026-01-01 --list" "--import-ics $work/missing.ics" "--import-ics $fixtures/google.ics --from 2026-13-01" \
  "--export-ics $work/no/such/folder/x.ics"; do
  # shellcheck disable=SC2086 # the cases are words on purpose
  run nonzero $bad
  [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q '^dayscape: ' "$work/err" ||
    fail "$bad: standard error was not one 'dayscape:' line: $(cat "$work/err")"
done
run nonzero --set 2026-01-01 "ends in a blank "
# Messages that name what is wrong with the note's text: a dash that needed "--" before it, bytes
# that are not UTF-8.
run 2 --set 2026-01-01 "-text"
grep -q "'-text' begins with a dash: put -- before it" "$work/err" || fail "a dashed text: $(cat "$work/err")"
run 2 --set 2026-01-01 "$(printf 'caf\351')"
grep -qF "the note's text 'caf\\xe9' is not valid UTF-8" "$work/err" || fail "a Latin-1 text: $(cat "$work/err")"
[ "$before" = "$(cat "$ini")" ] || fail "a refused command changed the file"

# A file that is no calendar is refused as such.
echo "hello" >"$work/plain.ics"
run 2 --import-ics "$work/plain.ics"
grep -q 'no iCalendar' "$work/err" || fail "plain text: $(cat "$work/err")"

# Out: one all-day event per note, and the file is replaced whole.
run 0 --export-ics "$work/notes.ics"
grep -q '^DTSTART;VALUE=DATE:19960307' "$work/notes.ics" || fail "no all-day event for 1996-03-07"
grep -q '^UID:19960307@dayscape' "$work/notes.ics" || fail "no stable uid"
[ "$(grep -c '^BEGIN:VEVENT' "$work/notes.ics")" -eq 3 ] || fail "not one event per note: $(cat "$work/notes.ics")"
ls "$work" | grep -q 'notes.ics.' && fail "the export left a temporary file behind"

# In: a Thunderbird export, twice; the second time changes nothing.
run 0 --import-ics "$fixtures/thunderbird.ics" --from 2026-03-01 --to 2026-03-31
expect_out "3 days changed, 4 events added, 0 events left out"
run 0 --get 2026-03-10
expect_out $'10:00 Dentist\n18:30 Yoga'
copy="$(cat "$ini")"
run 0 --import-ics "$fixtures/thunderbird.ics" --from 2026-03-01 --to 2026-03-31
expect_out "0 days changed, 0 events added, 0 events left out"
[ "$copy" = "$(cat "$ini")" ] || fail "importing twice changed the file"

# What was exported comes back on the same days without doubling a line.
run 0 --set 2026-03-10 "10:00 Dentist"
run 0 --export-ics "$work/again.ics"
run 0 --import-ics "$work/again.ics" --from 2026-03-10 --to 2026-03-10
run 0 --get 2026-03-10
expect_out "10:00 Dentist"

if [ "$failures" -eq 0 ]; then echo "note commands: all cases passed"; fi
exit "$failures"
