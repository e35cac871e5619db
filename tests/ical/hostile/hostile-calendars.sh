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
# AddressSanitizer keeps up to 256 MB of freed memory to catch late uses; with a small quarantine the
# memory column measures the program rather than the sanitizer.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8"
ini="$work/.config/dayscape/Orbe.INI"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$program" --set 2026-03-01 "Kept as it was" || fail "the note to keep could not be set"

# name | generator size | first and last day | exit status | what standard output or error says |
# seconds | megabytes of memory at most
cases="
centuries     | 400000   | 2026-03-01 2026-03-01 | 0 | 1 day changed, 1 event added         | 60 | 200
rdates        | 200000   | 2026-03-01 2026-03-31 | 0 | 0 events added, 1 event left out     | 60 | 200
rdates        | 9000     | 2026-03-02 2026-03-31 | 0 | 30 days changed, 30 events added     | 60 | 200
secondly-zone | 0        | 2026-03-01 2026-03-31 | 2 | time zone 'Restless' repeats         | 30 | 200
minutely-zone | 0        | 2026-03-01 2026-03-31 | 2 | time zone 'Restless' repeats         | 30 | 200
never-days    | 300      | 2026-03-01 2026-03-31 | 2 | steps to count out from their first day | 60 | 200
many-zones    | 300000   | 2026-03-01 2026-03-31 | 2 | more than 1000 time zones in one calendar | 60 | 300
many-zones    | 1000     | 2026-03-01 2026-03-31 | 0 | 1 day changed, 1 event added         | 60 | 200
zone-storm    | 5        | 2026-03-01 2026-03-31 | 2 | time zones hold more than 200000 changes of clock | 30 | 200
every-second-by-lists | 0 | 2026-01-01 2027-12-31 | 0 | 0 events added, 1 event left out    | 60 | 200
flood         | 200000   | 2026-01-01 2027-12-31 | 2 | more than 100000 events in the range | 90 | 300
flood         | 100000   | 2026-04-01 2026-04-01 | 0 | 1 day changed                        | 90 | 300
cut-off       | 0        | 2026-03-01 2026-03-31 | 2 | VEVENT begun on line 9, before END:VCALENDAR: it looks cut off | 30 | 200
nul-byte      | 0        | 2026-03-01 2026-03-31 | 2 | a NUL byte on line 7                 | 30 | 200
nested        | 200000   | 2026-03-01 2026-03-31 | 2 | nested more than 16 deep on line 19  | 30 | 200
long-line     | 20000000 | 2026-03-01 2026-03-31 | 0 | 0 events added, 1 event left out     | 60 | 300
many-properties | 1000000 | 2026-03-01 2026-03-31 | 0 | 0 events added, 1 event left out    | 60 | 300
/dev/zero     | 0        | 2026-03-01 2026-03-31 | 1 | holds more than 128 MB               | 60 | 500
endless-pipe  | 0        | 2026-03-01 2026-03-31 | 1 | holds more than 128 MB               | 60 | 500
"
while IFS='|' read -r name size range status says seconds megabytes; do
  name="$(echo $name)" size="$(echo $size)" status="$(echo $status)" seconds="$(echo $seconds)"
  megabytes="$(echo $megabytes)" says="$(echo "$says" | sed 's/^ *//;s/ *$//')"
  [ -n "$name" ] || continue
  read -r from to <<<"$range"
  # A row named by a path reads that path (a device), the endless pipe reads what yes(1) writes
  # without end; any other is made in the work folder, where alone anything is removed.
  file="$name"
  made=""
  feeder=""
  if [ "$name" = endless-pipe ]; then
    file="$work/pipe"
    mkfifo "$file"
    yes BEGIN:VCALENDAR >"$file" 2>/dev/null &
    feeder=$!
  elif [ "${name#/}" = "$name" ]; then
    made="$work/$name.ics"
    file="$made"
    "$generator" "$name" "$size" >"$made" || { fail "$name: the generator failed"; continue; }
  fi
  before="$(cat "$ini")"
  rm -f "$work/out" "$work/err" "$work/memory"
  timeout --kill-after=5 "$seconds" /usr/bin/time -f "%M %e" -o "$work/memory" \
    "$program" --import-ics "$file" --from "$from" --to "$to" </dev/null >"$work/out" 2>"$work/err"
  got=$?
  [ -z "$feeder" ] || { kill "$feeder" 2>/dev/null; wait "$feeder" 2>/dev/null; rm -f "$file"; }
  label="$name $size"
  if [ "$got" -eq 124 ] || [ "$got" -eq 137 ]; then
    fail "$label: still running after $seconds s"
    continue
  fi
  [ "$got" -eq "$status" ] || fail "$label: exit $got, not $status: $(head -c 300 "$work/err")"
  grep -qF -- "$says" "$work/out" "$work/err" 2>/dev/null || fail "$label: said '$(cat "$work/out" "$work/err" | head -c 300)', not '$says'"
  [ -s "$work/memory" ] || { fail "$label: no measure of the run"; continue; }
  read -r kilobytes took <<<"$(tail -n 1 "$work/memory")"
  used=$((kilobytes / 1024))
  [ "$used" -le "$megabytes" ] || fail "$label: took $used MB, more than $megabytes"
  echo "$label: status $got in $took s, $used MB"
  if [ "$status" -ne 0 ]; then
    [ "$before" = "$(cat "$ini")" ] || fail "$label: the refused calendar changed the notes"
  fi
  [ "$("$program" --get 2026-03-01 | head -n 1)" = "Kept as it was" ] || fail "$label: the note that was there is gone"
  [ -z "$made" ] || rm -f -- "$made"
done <<<"$cases"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "every hostile calendar ended as its row says"
