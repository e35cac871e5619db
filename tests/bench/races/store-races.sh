#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Races a note saved through the settings store against another program writing Orbe.INI, and
# counts what was lost. Two kinds of writer:
#   in-place  an editor that rewrites the file in place, slowly (nano, "cat >", many sync tools):
#             it truncates the file, writes half, pauses, writes the rest;
#   sed-i     a copy-and-rename editor ("sed -i") changing one note while the save runs.
# Each round starts from 3,000 notes; the other program changes one of them, the save adds one.
# Lost: notes of the 3,000 gone, the other program's change undone, or a note the store reported
# saved that is not in the file.
# Usage: store-races.sh SAVE-TOOL [SAVE-TOOL...] [-n ROUNDS]   (SAVE-TOOL: dayscape_save_note)
set -euo pipefail

rounds=300
tools=()
while [ $# -gt 0 ]; do
  case "$1" in
    -n) rounds="$2"; shift 2 ;;
    *) tools+=("$1"); shift ;;
  esac
done
[ ${#tools[@]} -gt 0 ] || { echo "usage: $0 SAVE-TOOL [SAVE-TOOL...] [-n ROUNDS]" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

notes=3000
for ((i = 0; i < notes; i++)); do
  printf '%04d%02d%02d=1/Note %d\n' $((1900 + i / 372)) $((i / 31 % 12 + 1)) $((i % 31 + 1)) "$i"
done | { printf '[Pavonet Dayscape]\nMode=MONTHLY\n[Rendez Vous]\n'; cat; } >"$work/original.ini"
# The other program's version: note 19000105 edited by hand.
sed 's|^19000105=.*|19000105=2/hand edit|' "$work/original.ini" >"$work/edited.ini"
half=$(($(stat -c %s "$work/edited.ini") / 2))

# The notes that must survive every round: all but the one the other program changes.
grep -v '^19000105=' "$work/original.ini" >"$work/kept.ini"

# Prints the number of notes lost in folder $1, the save having reported status $2.
lost_in() {
  local file="$1/Orbe.INI" status="$2" lost
  lost=$(grep -c -v -F -x -f "$file" "$work/kept.ini" || true)
  local undone=0 unsaved=0
  grep -q -x '19000105=2/hand edit' "$file" || undone=1
  if [ "$status" -eq 0 ] && ! grep -q -x '19991231=4/Saved meanwhile' "$file"; then unsaved=1; fi
  echo "$((lost + undone + unsaved)) $undone $unsaved"
}

in_place() { # folder
  { head -c "$half" "$work/edited.ini"; sleep 0.02; tail -c +$((half + 1)) "$work/edited.ini"; } >"$1/Orbe.INI"
}
sed_i() { # folder
  sleep "0.00$((RANDOM % 6))"
  sed -i 's|^19000105=.*|19000105=2/hand edit|' "$1/Orbe.INI"
}

for kind in in-place sed-i; do
  for tool in "${tools[@]}"; do
    tried=0 reported=0 hit=0 total=0 undone=0 unsaved=0
    for ((r = 0; r < rounds; r++)); do
      dir="$work/round"
      rm -rf "$dir" && mkdir "$dir" && cp "$work/original.ini" "$dir/Orbe.INI"
      if [ "$kind" = in-place ]; then in_place "$dir" & else sed_i "$dir" & fi
      writer=$!
      sleep "0.00$((RANDOM % 10 + 3))"
      status=0
      "$tool" "$dir" 19991231 "4/Saved meanwhile" 2>/dev/null || status=$?
      wait "$writer"
      read -r lost u s < <(lost_in "$dir" "$status")
      undone=$((undone + u)) unsaved=$((unsaved + s))
      tried=$((tried + 1))
      [ "$status" -eq 0 ] && reported=$((reported + 1))
      [ "$lost" -gt 0 ] && hit=$((hit + 1))
      total=$((total + lost))
    done
    printf '%-8s %-18s tried %d, saves reported done %d, rounds that lost something %d, notes lost %d' \
      "$kind" "$(basename "$tool")" "$tried" "$reported" "$hit" "$total"
    printf ' (the other program\x27s change undone %d, a save reported done but gone %d)\n' "$undone" "$unsaved"
  done
done
