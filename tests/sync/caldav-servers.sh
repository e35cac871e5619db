#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts a Radicale (with an htpasswd user and its password checked) and a Xandikos on 127.0.0.1, on
# free ports, in a temporary folder, runs the command given with their addresses in the environment,
# and stops both after, whatever the command did. Its exit status is the command's.
#
#   tests/sync/caldav-servers.sh COMMAND [ARG...]
#
# The command sees:
#   RADICALE_URL       http://127.0.0.1:PORT/ (calendars at $RADICALE_URL$RADICALE_USER/NAME/)
#   RADICALE_USER      the user, and RADICALE_PASSWORD its password
#   XANDIKOS_URL       http://127.0.0.1:PORT/ (no login; calendars at ${XANDIKOS_URL}user/calendars/NAME/)
#   CALDAV_SERVERS_DIR the temporary folder (the servers' data, logs in radicale.log and xandikos.log)
# Either server can be left out with CALDAV_SERVERS=radicale or CALDAV_SERVERS=xandikos.
set -euo pipefail

if [ $# -eq 0 ]; then
  sed -n '3,16p' "$0" >&2
  exit 2
fi

wanted=${CALDAV_SERVERS:-"radicale xandikos"}
CALDAV_SERVERS_DIR=$(mktemp -d "${TMPDIR:-/tmp}/dayscape-caldav.XXXXXX")
export CALDAV_SERVERS_DIR
pids=()
stop() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$CALDAV_SERVERS_DIR"
}
trap stop EXIT

# A port nothing listens on now; the server that takes it is started right after.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Waits until the server answers on its port, at most ten seconds; fails when it has ended.
await_port() {
  local port=$1 pid=$2 name=$3
  for _ in $(seq 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "caldav-servers: $name did not start:" >&2
      cat "$CALDAV_SERVERS_DIR/$name.log" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "caldav-servers: $name did not answer on port $port" >&2
  return 1
}

start_radicale() {
  local dir=$CALDAV_SERVERS_DIR/radicale port
  mkdir -p "$dir/collections"
  RADICALE_USER=alice
  RADICALE_PASSWORD=$(python3 -c 'import secrets; print(secrets.token_urlsafe(12))')
  htpasswd -c -b -m "$dir/users" "$RADICALE_USER" "$RADICALE_PASSWORD" 2>/dev/null
  port=$(free_port)
  cat >"$dir/config" <<CONFIG
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $dir/users
htpasswd_encryption = md5
delay = 0
[rights]
type = owner_only
[storage]
filesystem_folder = $dir/collections
[web]
type = none
[logging]
level = info
CONFIG
  radicale --config "$dir/config" >"$CALDAV_SERVERS_DIR/radicale.log" 2>&1 &
  pids+=($!)
  await_port "$port" "$!" radicale
  export RADICALE_URL="http://127.0.0.1:$port/" RADICALE_USER RADICALE_PASSWORD
}

start_xandikos() {
  local dir=$CALDAV_SERVERS_DIR/xandikos port
  mkdir -p "$dir"
  port=$(free_port)
  xandikos -d "$dir" --defaults -l 127.0.0.1 -p "$port" >"$CALDAV_SERVERS_DIR/xandikos.log" 2>&1 &
  pids+=($!)
  await_port "$port" "$!" xandikos
  export XANDIKOS_URL="http://127.0.0.1:$port/"
}

for server in $wanted; do
  case "$server" in
    radicale) start_radicale ;;
    xandikos) start_xandikos ;;
    *) echo "caldav-servers: unknown server '$server'" >&2; exit 2 ;;
  esac
done

status=0
"$@" || status=$?
exit $status
