#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window's sync, on a virtual X display against the real Radicale of caldav-servers.sh: the
# window syncs at start, a note typed and saved in it is on the server a few seconds later, and an
# event a phone put on the server is a note in the window after a sync asked for from its dialog
# (F5, then Enter).
# Usage: CALDAV_SERVERS=radicale caldav-servers.sh window.sh path/to/dayscape
set -uo pipefail
program="$1"
work="$(mktemp -d)"
source "$(dirname "$0")/../support/virtual-display.sh"
[ -n "${RADICALE_URL:-}" ] || { echo "SKIP: no Radicale (run through caldav-servers.sh)"; exit 77; }

start_display
mkdir -m 0700 "$work/runtime"
# No session bus: no keyring to ask and no notification service; the password is in ~/.netrc.
export HOME="$work" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 TZ=UTC
unset QT_QPA_PLATFORM WAYLAND_DISPLAY LC_ALL LC_MESSAGES LANGUAGE DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME \
  XDG_STATE_HOME

printf 'machine 127.0.0.1 login %s password %s\n' "$RADICALE_USER" "$RADICALE_PASSWORD" >"$work/.netrc"
chmod 600 "$work/.netrc"
collection="${RADICALE_URL}$RADICALE_USER/window/"
today="$(date +%Y%m%d)"
later="$(date -d '+1 day' +%Y%m%d)"
ini="$work/config/Orbe.INI"
mkdir -p "$work/config"
printf '[Pavonet Dayscape]\r\nMode=MONTHLY\r\nSyncUrl=http://%s@%s\r\n' "$RADICALE_USER" "${collection#http://}" >"$ini"

resource() { # name: the resource's text on the server, nothing when it is not there
  curl -sf -u "$RADICALE_USER:$RADICALE_PASSWORD" "$collection$1"
}
until_true() { # seconds command...: polls the command until it succeeds
  local seconds="$1"
  shift
  for _ in $(seq $((seconds * 5))); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
synced_once() { [ -n "$(ls "$work/state/dayscape" 2>/dev/null)" ]; }
note_on_server() { resource "$today%40dayscape.ics" | grep -q '^SUMMARY:Typed in the window'; }
note_here() { grep -q "^$later=4/From the phone" "$ini"; }

XDG_STATE_HOME="$work/state" "$program" --config-dir "$work/config" 2>"$work/err" &
app=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Dayscape \[')" ||
  fail "the calendar window did not appear: $(cat "$work/err")"
until_true 20 synced_once || fail "the window did not sync at start: $(cat "$work/err")"

# The keyboard starts on today: Enter opens its note, Ctrl+S saves it.
xdotool windowfocus --sync "$window" key Return
sleep 0.5
xdotool type --delay 20 -- "Typed in the window"
xdotool key ctrl+s
until_true 20 note_on_server || fail "the saved note did not reach the server; the file holds: $(cat "$ini")"

# A phone adds tomorrow's event; the dialog's Sync fetches it.
curl -sf -u "$RADICALE_USER:$RADICALE_PASSWORD" -X PUT -H 'If-None-Match: *' -H 'Content-Type: text/calendar' \
  --data-binary "$(printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\nUID:phone-1\r\nDTSTAMP:20270101T000000Z\r\nDTSTART;VALUE=DATE:%s\r\nSUMMARY:From the phone\r\nCATEGORIES:Magenta\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' "$later")" \
  "${collection}phone-1.ics" >/dev/null || fail "the phone's event was not stored"
xdotool windowfocus --sync "$window" key F5
dialog="$(timeout 20 xdotool search --sync --onlyvisible --name 'sync of the notes')" || fail "F5 opened no dialog"
xdotool windowfocus --sync "$dialog" key Return
until_true 20 note_here || fail "the phone's event did not become a note: $(cat "$ini")"
echo "window sync: the start, a saved note and a phone's event went through"
