#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program started on settings it cannot save: a read-only configuration folder, and an
# Orbe.INI that is a symbolic link into a read-only folder. Either way it must start, draw its
# window, say on standard error that it cannot save (the service's reason once, and the message the
# user would see), exit 1 so that a script notices, and leave the settings file as it was.
# Usage: hostile-config.sh path/to/dayscape
set -euo pipefail
program="$1"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 0755 "$work"

# Root writes through any permission bits, so the program runs as "nobody" when this runs as root.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

# No "ImageDir": the start-up writes it, so every start tries to save once.
settings=$'[Pavonet Dayscape]\r\nMode=WEEKLY\r\n[Rendez Vous]\r\n19960307=2/Dentist 10:00\r\n'
failures=0

start() { # name config-folder file-that-must-not-change
  local name="$1" config="$2" kept="$3"
  mkdir -m 0777 "$work/$name-data" "$work/$name-out"
  # A runtime folder of the user's own keeps Qt from warning about its absence on standard error.
  mkdir -m 0700 "$work/$name-runtime"
  [ ${#as_user[@]} -eq 0 ] || chown 65534:65534 "$work/$name-runtime"
  local status=0
  HOME="$work/$name-data" XDG_RUNTIME_DIR="$work/$name-runtime" "${as_user[@]}" "$program" --config-dir "$config" --data-dir "$work/$name-data" \
    --render "$work/$name-out/window.png" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  local told
  told="$(grep -c '^dayscape: ' "$work/$name.err" || true)"
  if [ "$status" -ne 1 ] || [ "$told" -ne 2 ] || [ "$(wc -l <"$work/$name.err")" -ne 2 ] ||
     ! grep -q '^dayscape: Dayscape cannot save into its settings file.*Orbe.INI: Permission denied$' "$work/$name.err" ||
     ! cmp -s "$kept" "$work/expected.ini" ||
     [ ! -s "$work/$name-out/window.png" ]; then
    echo "FAIL $name: exit $status, $told 'dayscape:' lines of $(wc -l <"$work/$name.err") on standard error (want the reason and the message), settings file" \
         "$(cmp -s "$kept" "$work/expected.ini" && echo intact || echo CHANGED), picture" \
         "$([ -s "$work/$name-out/window.png" ] && echo made || echo missing)"
    sed 's/^/  stderr: /' "$work/$name.err"
    failures=$((failures + 1))
  else
    echo "ok $name: $(cat "$work/$name.err")"
  fi
}

printf '%s' "$settings" >"$work/expected.ini"

# A read-only configuration folder.
mkdir "$work/readonly"
cp "$work/expected.ini" "$work/readonly/Orbe.INI"
chmod 0555 "$work/readonly"
start readonly "$work/readonly" "$work/readonly/Orbe.INI"

# Orbe.INI a symbolic link to a file in a read-only folder; the configuration folder itself is writable.
mkdir -m 0777 "$work/linked" "$work/elsewhere"
cp "$work/expected.ini" "$work/elsewhere/real.ini"
chmod 0555 "$work/elsewhere"
ln -s "$work/elsewhere/real.ini" "$work/linked/Orbe.INI"
start linked "$work/linked" "$work/elsewhere/real.ini"
if [ ! -L "$work/linked/Orbe.INI" ]; then
  echo "FAIL linked: Orbe.INI is no longer a symbolic link"
  failures=$((failures + 1))
fi

exit "$failures"
