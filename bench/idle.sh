#!/usr/bin/env bash
# Memory and wake-ups of the window at rest, beside the minimal Qt window of
# the same size, on a private Xvfb with a notification area (Debian's
# trayer) so that the window can hide to the tray as it does on a desktop.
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

# Voluntary switches of every thread of a process, summed, and of its main thread.
switches() {
  local all=0 t
  for t in /proc/"$1"/task/*/status; do
    all=$((all + $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t" 2>/dev/null || echo 0)))
  done
  echo "$all $(awk '/^voluntary_ctxt_switches/ {print $2}' /proc/"$1"/status)"
}

# measure NAME PROGRAM: prints one line of figures.
measure() {
  local name=$1 program=$2
  (cd "$work" && exec "$program") >"$work/$name.log" 2>&1 &
  local pid=$!
  sleep "$settle"
  local rss pss
  rss=$(awk '/^VmRSS/ {print $2}' /proc/$pid/status)
  pss=$(awk '/^Pss:/ {print $2}' /proc/$pid/smaps_rollup)
  local before after
  before=$(switches $pid)
  sleep "$span"
  after=$(switches $pid)
  kill $pid
  wait $pid 2>/dev/null || true
  read -r b_all b_main <<<"$before"
  read -r a_all a_main <<<"$after"
  awk -v n="$name" -v r="$rss" -v p="$pss" -v all=$((a_all - b_all)) -v main=$((a_main - b_main)) -v s="$span" 'BEGIN {
    printf "%-30s VmRSS %6.1f MB  Pss %6.1f MB  wake-ups %5.2f/s (main thread %5.2f/s)\n", n, r / 1024, p / 1024, all / s, main / s }'
}

echo "after ${settle} s at rest, wake-ups over ${span} s:"
WritePrefs "$work" 0
measure "minimal Qt 800x480 window" "$reference"
measure "selvane shown" "$selvane"
WritePrefs "$work" 1
measure "selvane hidden to the tray" "$selvane"
echo "targets: VmRSS <= 40 MB; wake-ups <= 16/s shown, <= 2/s hidden"
