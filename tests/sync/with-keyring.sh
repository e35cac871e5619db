#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the command given beside a real gnome-keyring (the Secret Service) on the session bus it was
# started on, with a new login keyring in a temporary folder, unlocked; stops the keyring after.
# Without gnome-keyring-daemon or a session bus it says so and runs nothing (status 0).
# Usage: dbus-run-session -- with-keyring.sh COMMAND [ARG...]
set -uo pipefail
if ! command -v gnome-keyring-daemon >/dev/null || [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  echo "with-keyring: needs gnome-keyring-daemon and a session bus: skipped"
  exit 0
fi
home=$(mktemp -d)
keyring_pid=
trap '[ -n "$keyring_pid" ] && kill "$keyring_pid" 2>/dev/null; rm -rf "$home"' EXIT
mkdir -m 0700 "$home/runtime"
# The keyring's files go to the temporary folder, never to the user's.
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/runtime"
# The login keyring is made with this password and unlocked, as at a desktop's login.
eval "$(printf 'unlock' | gnome-keyring-daemon --unlock --components=secrets --daemonize | sed 's/^/export /')"
keyring_pid=${GNOME_KEYRING_PID:-}
export DAYSCAPE_TEST_KEYRING=1
"$@"
