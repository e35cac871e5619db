#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The notes as other CalDAV tools meet them: vdirsyncer syncs the collection that `dayscape --sync`
# filled into a folder, and khal, reading that folder, shows each note on its day; an all-day event
# made with `khal new` and uploaded by vdirsyncer is a note after the next --sync, and stays one
# event on the server when the note changes or is emptied. Run on a real Radicale with a password
# and on a real Xandikos, each started here on a free port of 127.0.0.1.
# Usage: sync-interop.sh path/to/dayscape
set -uo pipefail
program="$1"
work="$(mktemp -d)"
servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 0700 "$work/runtime"
# A home of the test's own, with no session bus: the password comes from its ~/.netrc.
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work" TZ=UTC LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME
source "$(dirname "$0")/run-support.sh"
for tool in radicale xandikos vdirsyncer khal; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
wait_port() { # port
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

user=anne password='s3cret pass'
printf 'machine 127.0.0.1 login %s password "%s"\n' "$user" "$password" >"$work/.netrc"
chmod 600 "$work/.netrc"

start_radicale() { # sets $url
  local port
  port="$(free_port)"
  mkdir -p "$work/radicale"
  printf '%s:%s\n' "$user" "$password" >"$work/radicale/users"
  radicale --server-hosts "127.0.0.1:$port" --storage-filesystem-folder "$work/radicale/collections" \
    --auth-type htpasswd --auth-htpasswd-filename "$work/radicale/users" --auth-htpasswd-encryption plain \
    --logging-level warning >"$work/radicale/log" 2>&1 &
  servers+=($!)
  wait_port "$port" || { cat "$work/radicale/log"; return 1; }
  url="http://$user@127.0.0.1:$port/$user/notes/"
  vdir_auth=$'username = "'"$user"$'"\npassword = "'"$password"'"'
}

start_xandikos() { # sets $url
  local port
  port="$(free_port)"
  mkdir -p "$work/xandikos"
  xandikos -d "$work/xandikos/collections" --defaults -l 127.0.0.1 -p "$port" >"$work/xandikos/log" 2>&1 &
  servers+=($!)
  wait_port "$port" || { cat "$work/xandikos/log"; return 1; }
  url="http://127.0.0.1:$port/user/calendars/notes/"
  vdir_auth=""
}

# One server's round: a folder of settings, a vdirsyncer pair and a khal calendar of their own.
round() { # name
  local name="$1" config="$work/$1/config" folder="$work/$1/vdir"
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
url = "${url/$user@/}"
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
  [ "$(grep -l '20260312' "$folder"/*.ics)" = "$made" ] ||
    fail "$name: the day's events are now $(grep -l '20260312' "$folder"/*.ics | xargs -n1 basename), not $(basename "$made")"
  khal_list | grep -qx '2026-03-12|Swim at eight|With Anne' ||
    fail "$name: khal shows the changed note as '$(khal_list | grep 2026-03-12)'"

  # Emptied here, the day goes from khal too; the other days stay.
  run 0 --config-dir "$config" --set 2026-03-12 ""
  run 0 --config-dir "$config" --sync
  vdirsyncer_run sync
  khal_list | grep -q '^2026-03-12' && fail "$name: an emptied note is still in khal"
  [ "$(khal_list)" = "$want" ] || fail "$name: khal shows '$(khal_list)' after the day was emptied"
}

start_radicale || fail "radicale did not start"
round radicale
start_xandikos || fail "xandikos did not start"
round xandikos

[ "$failures" -eq 0 ] && echo "sync with vdirsyncer and khal: all checks passed"
exit $((failures > 0))
