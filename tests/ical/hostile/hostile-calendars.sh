#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Hostile calendars against the real program's --import-ics: each ends within its time and memory,
# with the message or the import of its row, and a refused one leaves the notes as they were. The
# calendars are made on the spot by the generator. The limits are generous on purpose (a shared
# machine, a sanitizer build): they catch a hang or a flood of memory, and scripts/bench-ical
# measures the real figures.
# Usage: hostile-calendars.sh path/to/dayscape path/to/dayscape_hostile_calendar
set -uo pipefail
program="$1"
generator="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work" TZ=UTC
unset DISPLAY WAYLAND_DISPLAY
ini="$work/.config/dayscape/Orbe.INI"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$program" --set 2026-03-01 "Kept as it was" || fail "the note to keep could not be set"

# name | generator size | first and last day | exit status | what standard output or error says |
# seconds | megabytes of memory at most
cases="
centuries     | 400000   | 2026-03-01 2026-03-01 | 0 | 1 day changed, 1 event added         | 60 | 400
rdates        | 200000   | 2026-03-01 2026-03-31 | 0 | 0 events added, 1 event left out     | 60 | 400
rdates        | 9000     | 2026-03-02 2026-03-31 | 0 | 30 days changed, 30 events added     | 60 | 400
secondly-zone | 0        | 2026-03-01 2026-03-31 | 2 | time zone 'Restless' repeats         | 30 | 400
minutely-zone | 0        | 2026-03-01 2026-03-31 | 2 | time zone 'Restless' repeats         | 30 | 400
every-second-by-lists | 0 | 2026-01-01 2027-12-31 | 0 | 0 events added, 1 event left out    | 60 | 400
flood         | 200000   | 2026-01-01 2027-12-31 | 2 | more than 100000 events in the range | 60 | 600
flood         | 100000   | 2026-04-01 2026-04-01 | 0 | 1 day changed                        | 60 | 600
cut-off       | 0        | 2026-03-01 2026-03-31 | 2 | VEVENT begun on line 9, before END:VCALENDAR: it looks cut off | 30 | 400
nul-byte      | 0        | 2026-03-01 2026-03-31 | 2 | a NUL byte on line 7                 | 30 | 400
nested        | 200000   | 2026-03-01 2026-03-31 | 2 | nested more than 16 deep on line 19  | 30 | 400
long-line     | 20000000 | 2026-03-01 2026-03-31 | 0 | 0 events added, 1 event left out     | 60 | 600
many-properties | 1000000 | 2026-03-01 2026-03-31 | 0 | 0 events added, 1 event left out    | 60 | 600
/dev/zero     | 0        | 2026-03-01 2026-03-31 | 1 | holds more than 128 MB               | 60 | 800
"
while IFS='|' read -r name size range status says seconds megabytes; do
  name="$(echo $name)" size="$(echo $size)" status="$(echo $status)" seconds="$(echo $seconds)"
  megabytes="$(echo $megabytes)" says="$(echo "$says" | sed 's/^ *//;s/ *$//')"
  [ -n "$name" ] || continue
  read -r from to <<<"$range"
  # A row named by a path reads that path (a device); any other is made in the work folder, where
  # alone anything is removed.
  file="$name"
  made=""
  if [ "${name#/}" = "$name" ]; then
    made="$work/$name.ics"
    file="$made"
    "$generator" "$name" "$size" >"$made" || { fail "$name: the generator failed"; continue; }
  fi
  before="$(cat "$ini")"
  timeout --kill-after=5 "$seconds" /usr/bin/time -f %M -o "$work/memory" \
    "$program" --import-ics "$file" --from "$from" --to "$to" >"$work/out" 2>"$work/err"
  got=$?
  label="$name $size"
  if [ "$got" -eq 124 ] || [ "$got" -eq 137 ]; then
    fail "$label: still running after $seconds s"
    continue
  fi
  [ "$got" -eq "$status" ] || fail "$label: exit $got, not $status: $(head -c 300 "$work/err")"
  grep -qF -- "$says" "$work/out" "$work/err" || fail "$label: said '$(cat "$work/out" "$work/err" | head -c 300)', not '$says'"
  used=$(($(tail -n 1 "$work/memory") / 1024))
  [ "$used" -le "$megabytes" ] || fail "$label: took $used MB, more than $megabytes"
  if [ "$status" -ne 0 ]; then
    [ "$before" = "$(cat "$ini")" ] || fail "$label: the refused calendar changed the notes"
  fi
  [ "$("$program" --get 2026-03-01 | head -n 1)" = "Kept as it was" ] || fail "$label: the note that was there is gone"
  [ -z "$made" ] || rm -f -- "$made"
done <<<"$cases"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "every hostile calendar ended as its row says"
