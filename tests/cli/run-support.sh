# SPDX-License-Identifier: GPL-3.0-or-later
# What the command-line test scripts share; sourced after they set $program and $work.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run() { # expected-status args...: runs the program, keeping its output and standard error
  local want="$1"
  shift
  "$program" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  if [ "$want" = nonzero ]; then
    [ "$status" -ne 0 ] || fail "$* exited 0"
  elif [ "$status" -ne "$want" ]; then
    fail "$* exited $status, not $want: $(cat "$work/err")"
  fi
}
