#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the given test program with a private systemd --user possible: the user manager starts only
# on a system booted with systemd, which it tells by /run/systemd/system, so the program runs in a
# mount namespace of its own with an empty /run holding that folder. Where no such namespace can be
# made (no privilege for it), the test is skipped (status 77).
# Usage: private-user-manager.sh TEST_PROGRAM GTEST_FILTER
command -v unshare >/dev/null || exit 77
[ -x /lib/systemd/systemd ] || exit 77
unshare -m --propagation private true 2>/dev/null || exit 77
exec unshare -m --propagation private sh -c \
  'mount -t tmpfs tmpfs /run && mkdir -p /run/systemd/system && exec "$0" --gtest_filter="$1"' "$1" "$2"
