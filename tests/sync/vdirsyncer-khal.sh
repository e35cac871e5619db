#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The notes as other CalDAV tools meet them: vdirsyncer syncs the collection that `dayscape --sync`
# filled into a folder, and khal, reading that folder, shows each note on its day; an all-day event
# made with `khal new` and uploaded by vdirsyncer is a note after the next --sync, and stays one
# event on the server when the note changes or is emptied. Run on the real Radicale (with its
# password) and Xandikos that caldav-servers.sh starts.
# Usage: caldav-servers.sh vdirsyncer-khal.sh path/to/dayscape
set -uo pipefail
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
# A home of the test's own, with no session bus: the password comes from its ~/.netrc.
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work" TZ=UTC LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME
source "$(dirname "$0")/../cli/run-support.sh"
for tool in vdirsyncer khal; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

printf 'machine 127.0.0.1 login %s password %s\n' "$RADICALE_USER" "$RADICALE_PASSWORD" >"$work/.netrc"
chmod 600 "$work/.netrc"

# One server's round: a folder of settings, a vdirsyncer pair and a khal calendar of their own.
round() { # name url [vdirsyncer's login lines]
  local name="$1" url="$2" vdir_auth="${3:-}" config="$work/$1/config" folder="$work/$1/vdir"
  mkdir -p "$config" "$folder" "$work/$1/status"
  cat >"$work/$name/vdirsyncer.conf" <<EOF
[general]
status_path = "$work/$name/status"

[pair notes]
a = "notes_folder"
b = "notes_server"
collections = null
conflict_resolution = "b wins"

[storage notes_folder]
type = "filesystem"
path = "$folder"
fileext = ".ics"

[storage notes_server]
type = "caldav"
url = "${url/*@/http://}"
$vdir_auth
EOF
  cat >"$work/$name/khal.conf" <<EOF
[calendars]
[[notes]]
path = $folder
type = calendar

[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
local_timezone = UTC
default_timezone = UTC

[default]
default_calendar = notes
EOF
  vdirsyncer_run() { vdirsyncer -c "$work/$name/vdirsyncer.conf" "$@" >"$work/vdirsyncer.out" 2>&1 ||
    fail "$name: vdirsyncer $*: $(tail -n 5 "$work/vdirsyncer.out")"; }
  khal_list() { XDG_DATA_HOME="$work/$name/khal-data" khal -c "$work/$name/khal.conf" list \
    --day-format '' --format '{start-date}|{title}|{description}' 2026-03-01 31d 2>&1; }

  run 0 --config-dir "$config" --set 2026-03-10 --colour 2 "Dentist 10:00"
  run 0 --config-dir "$config" --set 2026-03-11 $'Lunch with Zoé\nat the café'
  run 0 --config-dir "$config" --set 2026-03-31 "Month's end"
  run 0 --config-dir "$config" --sync "$url"
  vdirsyncer_run discover
  vdirsyncer_run sync
  local want
  want=$'2026-03-10|Dentist 10:00|Dentist 10:00\n2026-03-11|Lunch with Zoé|Lunch with Zoé\nat the café\n2026-03-31|Month\'s end|Month\'s end'
  [ "$(khal_list)" = "$want" ] || fail "$name: khal shows '$(khal_list)', not '$want'"

  # An event made on the other side, on a day without a note.
  XDG_DATA_HOME="$work/$name/khal-data" khal -c "$work/$name/khal.conf" new 2026-03-12 "Swim" :: "With Anne" \
    >/dev/null 2>&1 || fail "$name: khal new failed"
  vdirsyncer_run sync
  run 0 --config-dir "$config" --sync
  run 0 --config-dir "$config" --get 2026-03-12
  [ "$(cat "$work/out")" = $'Swim\nWith Anne' ] || fail "$name: the khal event became '$(cat "$work/out")'"

  # Changed here, it stays the one event khal made: same file, no second event on the day.
  local made
  made="$(grep -l 'SUMMARY:Swim' "$folder"/*.ics)"
  run 0 --config-dir "$config" --set 2026-03-12 $'Swim at eight\nWith Anne'
  run 0 --config-dir "$config" --sync
  vdirsyncer_run sync
  local ofTheDay
  ofTheDay="$(grep -l '^DTSTART;VALUE=DATE:20260312' "$folder"/*.ics)"
  [ "$ofTheDay" = "$made" ] ||
    fail "$name: the day's events are now $(echo "$ofTheDay" | xargs -n1 basename), not $(basename "$made")"
  # The description is the whole note, as for every note.
  khal_list | grep -qx '2026-03-12|Swim at eight|Swim at eight' ||
    fail "$name: khal shows the changed note as '$(khal_list | grep 2026-03-12)'"

  # Emptied here, the day goes from khal too; the other days stay.
  run 0 --config-dir "$config" --set 2026-03-12 ""
  run 0 --config-dir "$config" --sync
  vdirsyncer_run sync
  khal_list | grep -q '^2026-03-12' && fail "$name: an emptied note is still in khal"
  [ "$(khal_list)" = "$want" ] || fail "$name: khal shows '$(khal_list)' after the day was emptied"
}

round radicale "http://$RADICALE_USER@${RADICALE_URL#http://}$RADICALE_USER/notes/" \
  $'username = "'"$RADICALE_USER"$'"\npassword = "'"$RADICALE_PASSWORD"'"'
round xandikos "${XANDIKOS_URL}user/calendars/notes/"

[ "$failures" -eq 0 ] && echo "sync with vdirsyncer and khal: all checks passed"
exit $((failures > 0))
