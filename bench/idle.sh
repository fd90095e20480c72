#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Memory and wake-ups of the window at rest, beside the minimal Qt window of
# the same size holding one label, on a private Xvfb with a notification area
# (Debian's trayer) so that the window can hide to the tray as it does on a
# desktop.
#
#   shown:  VmRSS and Pss after SETTLE seconds, then the voluntary context
#           switches of all threads over SPAN seconds (wake-ups per second);
#   hidden: the same with preference line 10 "1", which hides the window to
#           the tray one second after start.
#
# Usage: bench/idle.sh [BUILD-DIR]; SETTLE (default 10) and SPAN (default
# 60) in the environment shorten or lengthen a run.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
settle=${SETTLE:-10}
span=${SPAN:-60}
reference=$build/bench/startup/startup_reference
selvane=$build/app/selvane
for f in "$reference" "$selvane"; do
  [ -x "$f" ] || { echo "missing $f: build first (cmake --build $build)" >&2; exit 1; }
done
command -v trayer >/dev/null || { echo "needs trayer (apt-get install trayer) for a notification area" >&2; exit 1; }

# shellcheck source=bench/xvfb-session.sh
. "$here/bench/xvfb-session.sh"
StartXvfb
trayer --edge top --align right --widthtype request --height 24 >"$work/trayer.log" 2>&1 &
tray_pid=$!
sleep 1

# Voluntary switches of each thread of a process, one "TID COUNT" a line.
switches() {
  local t
  for t in /proc/"$1"/task/*; do
    echo "${t##*/} $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status" 2>/dev/null || echo 0)"
  done
}

# measure NAME PROGRAM [ARG...]: prints one line of figures.
measure() {
  local name=$1 program=$2
  shift 2
  (cd "$work" && exec "$program" "$@") >"$work/$name.log" 2>&1 &
  local pid=$!
  sleep "$settle"
  local rss pss
  rss=$(awk '/^VmRSS/ {print $2}' /proc/$pid/status)
  pss=$(awk '/^Pss:/ {print $2}' /proc/$pid/smaps_rollup)
  switches $pid >"$work/before"
  sleep "$span"
  switches $pid >"$work/after"
  kill $pid
  wait $pid 2>/dev/null || true
  # Threads that ended on the way (Qt's idle pool threads after half a
  # minute) take their last switches with them.
  local all main
  all=$(awk 'NR == FNR {b[$1] = $2; next} {all += $2 - ($1 in b ? b[$1] : 0)} END {print all}' "$work/before" "$work/after")
  main=$(awk -v p=$pid 'NR == FNR {if ($1 == p) b = $2; next} $1 == p {print $2 - b}' "$work/before" "$work/after")
  awk -v n="$name" -v r="$rss" -v p="$pss" -v all="$all" -v main="$main" -v s="$span" 'BEGIN {
    printf "%-28s VmRSS %5.1f MB  Pss %5.1f MB  wake-ups: main thread %5.2f/s, all threads %5.2f/s\n", n, r / 1024, p / 1024, main / s, all / s }'
}

echo "after ${settle} s at rest, wake-ups over ${span} s:"
WritePrefs "$work" 0
measure "one-label Qt 800x480 window" "$reference" --label
measure "selvane shown" "$selvane"
WritePrefs "$work" 1
measure "selvane hidden to the tray" "$selvane"
echo "targets: VmRSS <= 32 MB; wake-ups <= 16/s shown, <= 0.1/s hidden"
