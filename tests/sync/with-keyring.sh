#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the command given beside a real gnome-keyring, unlocked, on the session bus it was started on
# (a private one: run it under dbus-run-session), in a home of its own; the keyring stops after.
# Usage: dbus-run-session -- with-keyring.sh COMMAND [ARG...]
set -uo pipefail
work="$(mktemp -d)"
keyring_pid=
trap '[ -n "$keyring_pid" ] && kill "$keyring_pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime" "$work/home"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
if ! command -v gnome-keyring-daemon >/dev/null || [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  echo "with-keyring: needs gnome-keyring-daemon and a session bus"
  exit 77
fi
eval "$(printf 'unlock' | gnome-keyring-daemon --unlock --components=secrets --daemonize | sed 's/^/export /')"
keyring_pid=${GNOME_KEYRING_PID:-}
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true' && break
  sleep 0.1
done
# Tells the command that the keyring is there.
export DAYSCAPE_TEST_KEYRING=1
"$@"
