#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the window against a minimal Qt window of the same size holding
# one label (startup_reference --label), on a
# private Xvfb: each program is started in turn, RUNS times, and timed from
# fork to its first mapped window by bench/startup/MapWatch.cpp.
#
# Usage: bench/startup.sh [RUNS] [BUILD-DIR]   (defaults 10, build)
# CPUS=0,1 bench/startup.sh pins both programs (and the X server) to those
# processors.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
build=${2:-$here/build}
watch=$build/bench/startup/startup_watch
reference=$build/bench/startup/startup_reference
selvane=$build/app/selvane
for f in "$watch" "$reference" "$selvane"; do
  [ -x "$f" ] || { echo "missing $f: build first (cmake --build $build)" >&2; exit 1; }
done
pin=()
[ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")

# shellcheck source=bench/xvfb-session.sh
. "$here/bench/xvfb-session.sh"
StartXvfb
WritePrefs "$work" 0

# Median of column $1 of the lines on standard input.
median() { awk -v c="$1" '{print $c}' | sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Warm the font and shader caches so that the first counted run pays nothing extra.
for _ in 1 2; do
  (cd "$work" && "${pin[@]}" "$watch" -- "$reference" --label >/dev/null && "${pin[@]}" "$watch" -- "$selvane" >/dev/null)
done

: >"$work/ref.txt"
: >"$work/ours.txt"
for ((i = 1; i <= runs; i++)); do
  (cd "$work" && "${pin[@]}" "$watch" -- "$reference" --label) >>"$work/ref.txt"
  (cd "$work" && "${pin[@]}" "$watch" -- "$selvane") >>"$work/ours.txt"
done
ref=$(median 1 <"$work/ref.txt")
ours=$(median 1 <"$work/ours.txt")
refCpu=$(median 2 <"$work/ref.txt")
oursCpu=$(median 2 <"$work/ours.txt")
echo "runs: $runs each, alternately${CPUS:+, on CPUs $CPUS}"
echo "one-label Qt 800x480 window, wall ms: $(awk '{printf "%s ", $1}' "$work/ref.txt")"
echo "selvane, wall ms:                     $(awk '{printf "%s ", $1}' "$work/ours.txt")"
awk -v r="$ref" -v o="$ours" -v rc="$refCpu" -v oc="$oursCpu" 'BEGIN {
  printf "start to first mapped window, medians: selvane %.1f ms, one-label window %.1f ms, ratio %.2f (target <= 1.25)\n", o, r, o / r
  printf "processor time by then, medians:       selvane %.1f ms, one-label window %.1f ms, ratio %.2f\n", oc, rc, oc / rc }'
