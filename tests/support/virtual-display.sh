# SPDX-License-Identifier: GPL-3.0-or-later
# What the tests that drive the real window on a virtual display share; sourced once they set $work.
# The end of the run stops the window started into $app and the display, then removes $work; fail
# ends the script; start_display starts Xvfb and exports its DISPLAY.
app="" xvfb=""
cleanup() {
  [ -z "$app" ] || kill "$app" 2>/dev/null
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

start_display() {
  # Xvfb takes the first free display and writes its number to the given descriptor.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$work/display")"
}
