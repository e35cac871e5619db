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
grep -qx $'19960307=2/Dentist 10:00\r' "$ini" || fail "the file does not hold the window's form: $(cat "$ini")"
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

# A note's control characters go out as valid iCalendar: no control byte but the CR LF line ends,
# the lone CR a line break and the others their visible pictures. A full device is an error with the
# system's reason, and stays a device. The device is a node of /dev/full's numbers made in the work
# folder (where root may make one), so that a fault that renamed a file over its target, even
# through a link, could never replace the system's /dev/full.
run 0 --set 2026-06-01 $'bell\a \e[31mred\rcr here'
run 0 --export-ics "$work/notes.ics"
LC_ALL=C grep -q $'[\x01-\x08\x0b\x0c\x0e-\x1f\x7f]' "$work/notes.ics" && fail "control bytes in the calendar"
grep -q $'^SUMMARY:bell\u2407 \u241b\\[31mred\r$' "$work/notes.ics" || fail "summary: $(grep SUMMARY:bell "$work/notes.ics")"
grep -q $'^DESCRIPTION:bell\u2407 \u241b\\[31mred\\\\ncr here\r$' "$work/notes.ics" ||
  fail "description: $(grep DESCRIPTION:bell "$work/notes.ics")"
if mknod "$work/full" c 1 7 2>/dev/null; then
  run 1 --export-ics "$work/full"
  grep -q "cannot write '$work/full': No space left on device" "$work/err" || fail "full disk: $(cat "$work/err")"
  [ -c "$work/full" ] || fail "the export replaced the device with a file"
fi
run 0 --set 2026-06-01 ""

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

# A settings file that cannot be read is no empty calendar: every reading command fails with the
# reason, and the export leaves the calendar it would replace as it was.
mv "$ini" "$work/kept.ini"
echo "the user's calendar" >"$work/subscribed.ics"
for shape in folder pipe loop device too-large unreadable; do
  case "$shape" in
  folder) mkdir "$ini" ;;
  pipe) mkfifo "$ini" ;;
  loop) ln -s "$ini" "$ini" ;;
  device) ln -s /dev/zero "$ini" ;;
  too-large) truncate -s 300M "$ini" ;; # sparse: no disk is spent
  unreadable)
    [ "$(id -u)" -ne 0 ] || continue # root reads whatever the mode says
    cp "$work/kept.ini" "$ini" && chmod 000 "$ini" ;;
  esac
  made="$(ls -a "$(dirname "$ini")")"
  for command in "--get 1996-03-07" "--list 1996-03-01 1996-03-31" "--export-ics $work/subscribed.ics"; do
    # shellcheck disable=SC2086 # the command's words are meant to split
    timeout 20 "$program" $command >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 1 ] || fail "$shape: $command exited $status, not 1: $(cat "$work/err")"
    grep -q "cannot read .*Orbe.INI: ." "$work/err" || fail "$shape: $command gave no reason: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "$shape: $command printed '$(cat "$work/out")'"
  done
  [ "$(cat "$work/subscribed.ics")" = "the user's calendar" ] || fail "$shape: the export replaced the calendar"
  run 1 --set 1996-03-07 "over it"
  grep -q "cannot save .*: ." "$work/err" || fail "$shape: --set gave no reason: $(cat "$work/err")"
  [ ! -e /dev/.zero.lock ] || fail "$shape: a lock was made beside the device"
  [ "$(ls -a "$(dirname "$ini")")" = "$made" ] || fail "$shape: a file was made beside it: $(ls -a "$(dirname "$ini")")"
  rm -rf "$ini"
done
mv "$work/kept.ini" "$ini"

if [ "$failures" -eq 0 ]; then echo "note commands: all cases passed"; fi
exit "$failures"
