#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on an X server of its own, 1024x768 in 24 bits, and ends
# the server after it. The server picks a free display itself and says
# which once it takes clients (-displayfd), so that servers started side by
# side never take the same number and the command never starts before its
# server; it stays up when its last client leaves (-noreset).
#
#   with-xvfb.sh COMMAND [ARG...]      the command's status is the script's
set -eu
command -v Xvfb >/dev/null || { echo "missing Xvfb (tools/install-deps.sh test)" >&2; exit 1; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/selvane-xvfb.XXXXXX")
server=
trap 'if [ -n "$server" ]; then kill "$server" 2>/dev/null || :; wait "$server" 2>/dev/null || :; fi; rm -rf "$dir"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/display" \
  >"$dir/log" 2>&1 &
server=$!
tries=0
until [ -s "$dir/display" ] && grep -q '^[0-9][0-9]*$' "$dir/display"; do
  if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 300 ]; then
    echo "with-xvfb.sh: the X server did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.05
done
DISPLAY=:$(cat "$dir/display")
export DISPLAY
status=0
"$@" || status=$?
exit "$status"
