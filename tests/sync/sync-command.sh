#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --sync of the real program against the real Radicale (a login with its password checked) and
# Xandikos that tests/sync/caldav-servers.sh started: notes sent, received, merged and deleted both
# ways between two settings folders and a phone-like client, other clients' events left alone, a sync
# with nothing changed in one request, and one clear line with status 1 or 2 for what cannot be done.
# Usage: caldav-servers.sh sync-command.sh path/to/dayscape
set -uo pipefail
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" XDG_STATE_HOME="$work/state" TZ=UTC
mkdir -p "$HOME"
# No keyring in these runs: the password comes from ~/.netrc (the keyring has its own test).
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
source "$here/../cli/run-support.sh"

dav() { "$here/dav.py" "$@" >"$work/dav" 2>&1 || true; head -n1 "$work/dav"; }
expect_out() { [ "$(cat "$work/out")" = "$1" ] || fail "$server: printed '$(cat "$work/out")', not '$1'"; }
expect_err() { grep -q -- "$1" "$work/err" || fail "$server: standard error '$(cat "$work/err")' does not say '$1'"; }
on() { # folder args...: the program on the settings of one machine
  local folder=$1
  shift
  run "$@" --config-dir "$work/$folder"
}
listing() { "$program" --config-dir "$work/$1" --list 1900-01-01 9999-12-31; }
resources() { # collection: the resources' names, one a line, sorted
  "$here/dav.py" PROPFIND "$1" | grep -o '<[a-zA-Z0-9]*:\?href>[^<]*' | sed 's/.*>//; s/%40/@/g' |
    grep '\.ics$' | sed 's|.*/||' | sort
}
requests() { # the requests the server has answered so far
  case "$server" in
    radicale) grep -c "request for" "$CALDAV_SERVERS_DIR/radicale.log" ;;
    xandikos) grep -c "aiohttp.access" "$CALDAV_SERVERS_DIR/xandikos.log" ;;
  esac
}
event() { # file uid dtstart-line extra-lines...: writes a calendar of one event
  local file=$1 uid=$2 start=$3
  shift 3
  { printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\n' "$uid"
    printf 'DTSTAMP:20270101T000000Z\r\n%s\r\n' "$start"
    for line in "$@"; do printf '%s\r\n' "$line"; done
    printf 'END:VEVENT\r\nEND:VCALENDAR\r\n'; } >"$file"
}

check_server() {
  local base=$1 calendar="$1notes/"
  rm -rf "$work/a" "$work/b" "$XDG_STATE_HOME"

  # Nothing stored yet, and URLs that are refused before anything is stored.
  on a 2 --sync
  expect_err "usage: dayscape"
  on a 2 --sync "ftp://127.0.0.1/notes/"
  on a 2 --sync "http://user:secret@127.0.0.1:1/notes/"
  expect_err "password"
  ! grep -rqs secret "$work/a" || fail "$server: a URL's password reached the settings folder"

  # The first sync makes the calendar and sends every note, as --export-ics writes it.
  on a 0 --set 2027-01-04 --colour 1 "Dentist 10:00"
  on a 0 --set 2027-01-05 $'Trip\nbring the map'
  on a 0 --sync "$calendar"
  expect_out "2 notes sent, 0 received, 0 deleted, 0 days merged, 0 events left as they are"
  tr -d '\r' <"$work/a/Orbe.INI" | grep -q "^SyncUrl=$calendar\$" || fail "$server: SyncUrl is not stored: $(cat "$work/a/Orbe.INI")"
  [ "$(resources "$calendar")" = $'20270104@dayscape.ics\n20270105@dayscape.ics' ] ||
    fail "$server: the calendar holds $(resources "$calendar")"
  dav GET "${calendar}20270105@dayscape.ics" >/dev/null
  tr -d '\r' <"$work/dav" | grep -q '^UID:20270105@dayscape$' || fail "$server: the event's UID: $(cat "$work/dav")"
  tr -d '\r' <"$work/dav" | grep -q '^DESCRIPTION:Trip\\nbring the map$' || fail "$server: the description: $(cat "$work/dav")"
  tr -d '\r' <"$work/dav" | grep -q '^DTSTART;VALUE=DATE:20270105$' || fail "$server: the day: $(cat "$work/dav")"

  # The pairing holds the notes' texts: the user's alone.
  [ "$(stat -c %a "$XDG_STATE_HOME/dayscape")" = 700 ] || fail "$server: the state folder is $(stat -c %a "$XDG_STATE_HOME/dayscape")"
  for state in "$XDG_STATE_HOME"/dayscape/*; do
    [ "$(stat -c %a "$state")" = 600 ] || fail "$server: $state is $(stat -c %a "$state")"
  done

  # The pairing's token is past the sync's own uploads: the server has nothing new to list since it.
  local token
  token=$(tr -d '\r' <"$(ls "$XDG_STATE_HOME"/dayscape/* | head -n1)" | sed -n 's/^token\t//p')
  [ -n "$token" ] || fail "$server: the pairing holds no sync token"
  printf '<?xml version="1.0" encoding="utf-8"?>\n<D:sync-collection xmlns:D="DAV:"><D:sync-token>%s</D:sync-token><D:sync-level>1</D:sync-level><D:prop><D:getetag/></D:prop></D:sync-collection>' \
    "$token" >"$work/since.xml"
  [ "$(DAV_DEPTH=0 dav REPORT "$calendar" "$work/since.xml")" = 207 ] || fail "$server: sync-collection since the token: $(cat "$work/dav")"
  ! grep -q '\.ics' "$work/dav" || fail "$server: the sync's own uploads are listed again: $(cat "$work/dav")"

  # Nothing changed: one request, no write.
  local before
  before=$(requests)
  on a 0 --sync
  expect_out "0 notes sent, 0 received, 0 deleted, 0 days merged, 0 events left as they are"
  [ $(($(requests) - before)) -eq 1 ] || fail "$server: a sync with nothing changed took $(($(requests) - before)) requests"

  # A second machine that wrote the same day meets the first's event on one resource: both texts,
  # its own first, on both machines.
  on b 0 --set 2027-01-04 "Call the bank"
  on b 0 --sync "$calendar"
  expect_out "1 note sent, 1 received, 0 deleted, 1 day merged, 0 events left as they are"
  [ "$(listing b)" = $'2027-01-04\t0\tCall the bank\\nDentist 10:00\n2027-01-05\t0\tTrip\\nbring the map' ] ||
    fail "$server: the second machine holds $(listing b)"
  on a 0 --sync
  expect_out "0 notes sent, 1 received, 0 deleted, 0 days merged, 0 events left as they are"
  [ "$(listing a | head -n1)" = $'2027-01-04\t0\tCall the bank\\nDentist 10:00' ] ||
    fail "$server: the first machine holds $(listing a)"
  [ "$(resources "$calendar" | wc -l)" -eq 2 ] || fail "$server: a merge added a resource: $(resources "$calendar")"

  # Changed on both sides since the last sync: both texts, this machine's first.
  on a 0 --set 2027-01-05 "Trip by train"
  on b 0 --set 2027-01-05 "Trip by car"
  on b 0 --sync
  on a 0 --sync
  expect_out "1 note sent, 0 received, 0 deleted, 1 day merged, 0 events left as they are"
  [ "$(listing a | tail -n1)" = $'2027-01-05\t0\tTrip by train\\nTrip by car' ] || fail "$server: merged into $(listing a)"
  on b 0 --sync
  [ "$(listing b | tail -n1)" = $'2027-01-05\t0\tTrip by train\\nTrip by car' ] || fail "$server: b got $(listing b)"

  # Another client's events: a one-day event becomes a note and stays its own resource; timed,
  # several days, repeating, a task and one too long for a note are left as they are.
  event "$work/phone.ics" phone-1 "DTSTART;VALUE=DATE:20270110" "DTEND;VALUE=DATE:20270111" "SUMMARY:Phone call" \
    "DESCRIPTION:ask about the roof" "BEGIN:VALARM" "ACTION:DISPLAY" "DESCRIPTION:call" "TRIGGER:-PT15M" "END:VALARM"
  event "$work/timed.ics" timed-1 "DTSTART:20270111T090000Z" "DTEND:20270111T100000Z" "SUMMARY:Meeting"
  event "$work/days.ics" days-1 "DTSTART;VALUE=DATE:20270112" "DTEND;VALUE=DATE:20270114" "SUMMARY:Fair"
  event "$work/weekly.ics" weekly-1 "DTSTART;VALUE=DATE:20270115" "RRULE:FREQ=WEEKLY" "SUMMARY:Sport"
  event "$work/long.ics" long-1 "DTSTART;VALUE=DATE:20270116" "SUMMARY:Long" "DESCRIPTION:$(printf 'word %.0s' $(seq 80))end"
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VTODO\r\nUID:todo-1\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:Buy milk\r\nEND:VTODO\r\nEND:VCALENDAR\r\n' >"$work/todo.ics"
  for name in phone timed days weekly long todo; do
    [ "$(dav PUT "${calendar}$name.ics" "$work/$name.ics")" = 201 ] || fail "$server: the phone could not add $name: $(cat "$work/dav")"
    dav GET "${calendar}$name.ics" >/dev/null
    cp "$work/dav" "$work/$name.server"
  done
  on a 0 --sync
  expect_out "0 notes sent, 1 received, 0 deleted, 0 days merged, 5 events left as they are"
  [ "$(listing a | grep 2027-01-10)" = $'2027-01-10\t0\tPhone call\\nask about the roof' ] ||
    fail "$server: the phone's event is not a note: $(listing a)"
  on a 0 --set 2027-01-10 $'Phone call\nask about the roof and the gutter'
  on a 0 --sync
  expect_out "1 note sent, 0 received, 0 deleted, 0 days merged, 5 events left as they are"
  dav GET "${calendar}phone.ics" >/dev/null
  tr -d '\r' <"$work/dav" | grep -q '^UID:phone-1$' || fail "$server: the phone's event lost its UID: $(cat "$work/dav")"
  tr -d '\r' <"$work/dav" | grep -q '^BEGIN:VALARM$' || fail "$server: the phone's alarm is gone: $(cat "$work/dav")"
  tr -d '\r' <"$work/dav" | grep -q 'and the gutter' || fail "$server: the phone's event was not updated: $(cat "$work/dav")"
  [ "$(resources "$calendar" | grep -c dayscape)" -eq 2 ] || fail "$server: a second event for a phone's day: $(resources "$calendar")"
  for name in timed days weekly long todo; do
    dav GET "${calendar}$name.ics" >/dev/null
    cmp -s "$work/dav" "$work/$name.server" ||
      fail "$server: the event $name was changed: $(cat "$work/dav")"
  done

  # Deleted on the server and unchanged here: the note goes; emptied here: the event goes.
  [[ "$(dav DELETE "${calendar}20270104@dayscape.ics")" = 20[04] ]] || fail "$server: DELETE: $(cat "$work/dav")"
  on a 0 --set 2027-01-05 ""
  on a 0 --sync
  expect_out "0 notes sent, 0 received, 2 deleted, 0 days merged, 5 events left as they are"
  [ "$(listing a | cut -f1)" = "2027-01-10" ] || fail "$server: after the deletions a holds $(listing a)"
  resources "$calendar" | grep -q 20270105 && fail "$server: the emptied day's event is still there"

  # Losing the pairing is safe: nothing is doubled or deleted.
  rm -rf "$XDG_STATE_HOME"
  on a 0 --sync
  expect_out "0 notes sent, 0 received, 0 deleted, 0 days merged, 5 events left as they are"
  [ "$(resources "$calendar" | wc -l)" -eq 6 ] || fail "$server: after a lost pairing the calendar holds $(resources "$calendar")"

  # A calendar emptied on the server starts a new pairing: the notes are sent again, not deleted.
  for name in $(resources "$calendar"); do dav DELETE "${calendar}$name" >/dev/null; done
  on a 0 --sync
  expect_out "1 note sent, 0 received, 0 deleted, 0 days merged, 0 events left as they are"
  [ "$(listing a | cut -f1)" = "2027-01-10" ] || fail "$server: an emptied calendar deleted notes: $(listing a)"

  # A server that cannot be reached: status 1 and the cause; the notes stay.
  on c 0 --set 2027-02-01 "Offline"
  on c 1 --sync "http://127.0.0.1:1/notes/"
  expect_err "cannot reach 127.0.0.1"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$server: more than one line for a failure: $(cat "$work/err")"
  [ "$(listing c)" = $'2027-02-01\t0\tOffline' ] || fail "$server: a failed sync changed the notes: $(listing c)"

  # The cause in the user's language.
  mkdir -p "$work/e"
  printf '[Pavonet Dayscape]\r\nCountry=FR\r\n' >"$work/e/Orbe.INI"
  on e 1 --sync "http://127.0.0.1:1/notes/"
  expect_err "échec de la synchronisation : impossible de joindre 127.0.0.1"

  # Off again, and documented as such.
  on a 0 --sync off
  tr -d '\r' <"$work/a/Orbe.INI" | grep -q '^SyncUrl=$' || fail "$server: --sync off left $(grep SyncUrl "$work/a/Orbe.INI")"
  on a 2 --sync
}

if [ -n "${RADICALE_URL:-}" ]; then
  server=radicale
  port=${RADICALE_URL#http://127.0.0.1:}
  port=${port%/}
  printf 'machine 127.0.0.1 login %s password %s\n' "$RADICALE_USER" "$RADICALE_PASSWORD" >"$HOME/.netrc"
  export DAV_USER=$RADICALE_USER DAV_PASSWORD=$RADICALE_PASSWORD
  check_server "http://$RADICALE_USER@127.0.0.1:$port/$RADICALE_USER/"
  # A URL without a user, for a host ~/.netrc has a login for: the login goes with the first request.
  on f 0 --set 2027-01-05 "Trip"
  on f 0 --sync "http://127.0.0.1:$port/$RADICALE_USER/no-user/"
  before=$(requests)
  on f 0 --sync
  [ $(($(requests) - before)) -eq 1 ] || fail "radicale: a known login waited for a 401: $(($(requests) - before)) requests"
  # A refused login names where the password came from.
  printf 'machine 127.0.0.1 login %s password wrong\n' "$RADICALE_USER" >"$HOME/.netrc"
  on d 1 --sync "http://$RADICALE_USER@127.0.0.1:$port/$RADICALE_USER/notes/"
  expect_err "refused the login of $RADICALE_USER (password from ~/.netrc)"
  rm "$HOME/.netrc"
  on d 1 --sync </dev/null
  expect_err "asks for the password of $RADICALE_USER"
  ! grep -rqs -e wrong -e "$RADICALE_PASSWORD" "$work/d" "$XDG_STATE_HOME" || fail "radicale: a password reached a file"
  unset DAV_USER DAV_PASSWORD
fi
if [ -n "${XANDIKOS_URL:-}" ]; then
  server=xandikos
  check_server "${XANDIKOS_URL}user/calendars/"
fi

[ "$failures" -eq 0 ] || exit 1
echo "sync-command: every case passed"
