#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --sync's password and the desktop's keyring: a real gnome-keyring on a private session bus, a real
# Radicale. A password typed on the terminal (without echo) that the server took is kept in the
# keyring, the next sync needs no terminal, a stale keyring entry is named when the login is refused,
# and no file of Dayscape's ever holds the password.
# Usage: CALDAV_SERVERS=radicale caldav-servers.sh dbus-run-session -- with-keyring.sh keyring.sh path/to/dayscape
set -uo pipefail
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime" "$work/home"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/home/.local/share"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
source "$here/../cli/run-support.sh"

if [ -z "${DAYSCAPE_TEST_KEYRING:-}" ] || [ -z "${RADICALE_URL:-}" ]; then
  echo "keyring: needs a keyring (with-keyring.sh) and a Radicale (caldav-servers.sh): skipped"
  exit 0
fi

port=${RADICALE_URL#http://127.0.0.1:}
port=${port%/}
url="http://$RADICALE_USER@127.0.0.1:$port/$RADICALE_USER/keyring/"
"$program" --config-dir "$work/a" --set 2027-01-05 "Trip" || fail "--set"

# No keyring entry, no ~/.netrc: asked on the terminal, without echo. The password is typed once the
# prompt shows, as a user would.
mkfifo "$work/keys"
script -qec "'$program' --config-dir '$work/a' --sync '$url'" /dev/null <"$work/keys" >"$work/terminal" 2>&1 &
terminal=$!
exec 3>"$work/keys"
for _ in $(seq 100); do
  grep -q "Password for" "$work/terminal" && break
  sleep 0.1
done
printf '%s\n' "$RADICALE_PASSWORD" >&3
exec 3>&-
wait $terminal
status=$?
[ $status -eq 0 ] || fail "a password typed on the terminal: status $status: $(cat "$work/terminal")"
grep -q "Password for $RADICALE_USER@127.0.0.1:$port: " "$work/terminal" || fail "no prompt: $(cat "$work/terminal")"
grep -q -- "$RADICALE_PASSWORD" "$work/terminal" && fail "the password was echoed: $(cat "$work/terminal")"
grep -q "1 note sent" "$work/terminal" || fail "the terminal's sync sent nothing: $(cat "$work/terminal")"
grep -q "sending notes: 1 of 1" "$work/terminal" || fail "no progress on the terminal: $(cat "$work/terminal")"

# Kept in the keyring: the next sync has no terminal and needs none.
run 0 --config-dir "$work/a" --sync </dev/null
grep -q "0 notes sent" "$work/out" || fail "the keyring's sync: $(cat "$work/out") $(cat "$work/err")"

# A password changed on the server: the refusal names the keyring, where the stale one is.
htpasswd -b -m "$CALDAV_SERVERS_DIR/radicale/users" "$RADICALE_USER" changed 2>/dev/null
run 1 --config-dir "$work/a" --sync </dev/null
grep -q "refused the login of $RADICALE_USER (password from the keyring)" "$work/err" ||
  fail "a stale keyring entry is not named: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "more than one line for a refused login: $(cat "$work/err")"

# Nowhere in Dayscape's files (the keyring's own file is encrypted and is not Dayscape's).
grep -rqs -e "$RADICALE_PASSWORD" -e changed "$work/a" "$XDG_STATE_HOME" && fail "a password reached a file of Dayscape's"

[ "$failures" -eq 0 ] || exit 1
echo "keyring: every case passed"
