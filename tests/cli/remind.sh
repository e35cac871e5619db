#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# dayscape --remind on a private session bus (run it under dbus-run-session), against a stand-in
# notification service: one notification with today's and tomorrow's notes in the user's language,
# none without a note, markup escaped only for a service that reads it, and one clear line when no
# service is there.
# Usage: dbus-run-session -- remind.sh path/to/dayscape path/to/fake_notifications
set -uo pipefail
program="$1"
fake="$2"
work="$(mktemp -d)"
fake_pid=
stop_fake() { [ -n "$fake_pid" ] && kill "$fake_pid" 2>/dev/null && wait "$fake_pid" 2>/dev/null; fake_pid=; }
trap 'stop_fake; rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work" LC_ALL= LANG=en_GB.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
log="$work/notifications"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.Notifications 2>/dev/null | grep -q 'boolean true'
}
start_fake() { # capabilities
  stop_fake
  "$fake" "$log" "$1" &
  fake_pid=$!
  for _ in $(seq 400); do
    owned && return
    sleep 0.05
  done
  fail "the stand-in service did not start"
}
remind() { # expected-status
  : >"$log"
  "$program" --remind >"$work/out" 2>"$work/err"
  local status=$?
  [ "$status" -eq "$1" ] || fail "--remind exited $status, not $1: $(cat "$work/err")"
}

today="$(date +%F)"
tomorrow="$(date -d tomorrow +%F)"

start_fake body
remind 0
[ ! -s "$log" ] || fail "a day without a note was notified: $(cat "$log")"

"$program" --set "$today" --colour 2 $'Dentist <10:00> & co\nbring the card' || fail "--set today"
"$program" --set "$tomorrow" "Lunch" || fail "--set tomorrow"
remind 0
[ "$(grep -c '^end$' "$log")" -eq 1 ] || fail "not one notification: $(cat "$log")"
grep -qx 'app=Dayscape' "$log" || fail "application name: $(cat "$log")"
grep -qx 'desktop-entry=io.github.dayscape.Dayscape' "$log" || fail "no desktop entry hint: $(cat "$log")"
grep -qx "summary=$(date +%-d) $(LC_ALL=C date +%B) $(date +%Y)" "$log" || fail "summary: $(grep summary "$log")"
sed -n '/^body=/,/^actions=/p' "$log" >"$work/body"
[ "$(cat "$work/body")" = $'body=Today: Dentist <10:00> & co\nbring the card\nTomorrow: Lunch\nactions=' ] ||
  fail "plain body: $(cat "$work/body")"
[ ! -s "$work/err" ] || fail "a sent reminder wrote to standard error: $(cat "$work/err")"

# A service that reads markup gets the note's < and & escaped, so they show as typed.
start_fake body,body-markup
LANG=fr_FR.UTF-8 remind 0
grep -qx 'body=Aujourd'"'"'hui: Dentist &lt;10:00&gt; &amp; co' "$log" || fail "markup body in French: $(cat "$log")"

stop_fake
# The bus lets the name go once it has seen the service leave.
for _ in $(seq 400); do owned || break; sleep 0.05; done
remind 1
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q '^dayscape: no notification service' "$work/err" ||
  fail "without a service: $(cat "$work/err")"

if [ "$failures" -eq 0 ]; then echo "reminders: all cases passed"; fi
exit "$failures"
