#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program finds its help: the build is installed into a fresh prefix, the program is
# started from there on a virtual X display in a French locale, and F1 must open the French guide
# itself, not a note that it cannot be found.
# Usage: installed-help.sh build-folder
set -uo pipefail
build="$1"
work="$(mktemp -d)"
source "$(dirname "$0")/../support/virtual-display.sh"

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || fail "install: $(tail -n 5 "$work/install.log")"
[ -f "$work/prefix/share/dayscape/Orbe_FR.HLP" ] || fail "no help files under share/dayscape"
[ ! -e "$work/prefix/bin/Orbe_FR.HLP" ] || fail "the help files were installed beside the program"

start_display
export HOME="$work"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY LC_ALL LC_MESSAGES LANGUAGE

(cd / && LANG=fr_FR.UTF-8 exec "$work/prefix/bin/dayscape" --config-dir "$work/config" --data-dir "$work/data") \
  2>"$work/err" &
app=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Dayscape \[')" ||
  fail "the calendar window did not appear: $(cat "$work/err")"
xdotool windowfocus --sync "$window" key F1
timeout 20 xdotool search --sync --onlyvisible --name '^Aide de Dayscape$' >/dev/null ||
  fail "F1 did not open the French guide; windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>&1 | tr '\n' '|')"
echo "installed help: the guide opens from $work/prefix"
