#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window hands its options to the session: on a virtual X display, the wallpaper and Remind
# boxes are ticked and the window quit, on a configuration folder whose name holds blanks, quotes
# and $(...); the session must then hold one autostart entry for each, valid, and the wallpaper's
# entry, started as a desktop starts it, must draw with exactly those folders. Cleared again, the
# entries are gone. A stand-in systemctl says that no user manager runs, so the machine's own is
# never asked.
# Usage: dbus-run-session -- session-jobs.sh path/to/dayscape
set -uo pipefail
program="$1"
work="$(mktemp -d)"
source "$(dirname "$0")/../support/virtual-display.sh"

start_display
mkdir -p "$work/bin"
printf '#!/bin/sh\necho offline\nexit 1\n' >"$work/bin/systemctl"
chmod +x "$work/bin/systemctl"
export HOME="$work" XDG_CONFIG_HOME="$work/xdg" PATH="$work/bin:$PATH"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_CURRENT_DESKTOP
config="$work/my cal \"q\" \$(touch $work/PWNED) %h"
data="$work/data dir"
mkdir -p "$config"
# The quit's own wallpaper goes to a tool that does nothing, not to this display's desktop.
printf '[Pavonet Dayscape]\nWallpaperCommand=/bin/true\n' >"$config/Orbe.INI"

# Opens the window, flips both boxes, confirms and quits; the settings file must show the flip.
flip() { # wallpaper value expected after the quit

  "$program" --config-dir "$config" --data-dir "$data" 2>>"$work/err" &
  app=$!
  local window
  window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Dayscape \[')" ||
    fail "the calendar window did not appear: $(cat "$work/err")"
  # The window takes keys a moment after it is mapped.
  sleep 1
  xdotool windowfocus --sync "$window"
  xdotool key --delay 150 ctrl+o alt+p alt+m Return ctrl+q
  wait "$app" || fail "the quit failed: $(cat "$work/err")"
  app=""
  grep -q "^UsingWallPaper=$1" "$config/Orbe.INI" || fail "the keys did not reach the window: $(cat "$config/Orbe.INI")"
}

flip -1
entries="$XDG_CONFIG_HOME/autostart"
for job in wallpaper remind; do
  [ -f "$entries/dayscape-$job.desktop" ] || fail "no autostart entry for the $job: $(ls -R "$XDG_CONFIG_HOME" 2>&1)"
done
[ ! -e "$XDG_CONFIG_HOME/systemd" ] || fail "units were written without a user manager"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entries"/dayscape-*.desktop || fail "the entries are not valid"
fi
if command -v gio >/dev/null; then
  rm -rf "$data"
  gio launch "$entries/dayscape-wallpaper.desktop" || fail "gio did not start the entry"
  for _ in $(seq 200); do [ -s "$data/Orbe.BMP" ] && break; sleep 0.05; done
  [ -s "$data/Orbe.BMP" ] || fail "the entry's run drew no wallpaper into '$data'"
fi
[ ! -e "$work/PWNED" ] || fail "a folder's name was run as a command"

flip 0
[ -z "$(ls -A "$entries")" ] || fail "entries left after the boxes were cleared: $(ls "$entries")"
echo "session jobs: entries made, valid, run with the folders given, and removed"
