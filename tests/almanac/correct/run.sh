#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one case of this folder and compares what the almanac wrote with the
# committed files, printing a unified diff for each that differs; with
# SELVANE_CORRECT_UPDATE=1 in the environment it rewrites them instead.
#
#   run.sh ALMANAC CASES-DIR NAME
#
# NAME.args holds the arguments, separated by blanks, over as many lines as
# wanted ('#' starts a comment line); @ICS@ stands for a file in a scratch
# folder and @HERE@ for this folder. The case's files:
#   NAME.out     standard output (always there, empty when nothing is printed)
#   NAME.err     standard error, when not empty
#   NAME.status  the exit status, when not 0
#   NAME.ics     the file written to @ICS@, when there is one, with the value
#                the value of each DTSTAMP line, the time of the run, left out
set -euo pipefail

almanac=$1
cases=$2
name=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ics=$work/out.ics

args=()
shown=()  # as the case writes them
while IFS= read -r line || [ -n "$line" ]; do
  case $line in '#'*) continue ;; esac
  read -ra words <<<"$line"
  for word in "${words[@]}"; do
    shown+=("$word")
    word=${word//@ICS@/$ics}
    args+=("${word//@HERE@/$cases}")
  done
done <"$cases/$name.args"

mkdir "$work/run" "$work/got"
status=0
(cd "$work/run" && XDG_CONFIG_HOME=$work/config HOME=$work/home exec "$almanac" "${args[@]}") \
  >"$work/stdout" 2>"$work/stderr" || status=$?

# The scratch and case folders as the arguments name them.
Placeholders() { sed -e "s|$ics|@ICS@|g" -e "s|$cases|@HERE@|g" "$1"; }

Placeholders "$work/stdout" >"$work/got/$name.out"
if [ -s "$work/stderr" ]; then Placeholders "$work/stderr" >"$work/got/$name.err"; fi
if [ "$status" -ne 0 ]; then echo "$status" >"$work/got/$name.status"; fi
if [ -e "$ics" ]; then
  sed -e 's/^DTSTAMP:[0-9TZ]*\r$/DTSTAMP:(the time of the run)\r/' "$ics" >"$work/got/$name.ics"
fi

kinds=(out err status ics)
if [ "${SELVANE_CORRECT_UPDATE:-}" = 1 ]; then
  for kind in "${kinds[@]}"; do
    if [ -e "$work/got/$name.$kind" ]; then
      cp "$work/got/$name.$kind" "$cases/$name.$kind"
    else
      rm -f "$cases/$name.$kind"
    fi
  done
  exit 0
fi

differs=0
for kind in "${kinds[@]}"; do
  expected=$cases/$name.$kind
  got=$work/got/$name.$kind
  [ -e "$expected" ] || [ -e "$got" ] || continue
  [ -e "$expected" ] || expected=/dev/null
  [ -e "$got" ] || got=/dev/null
  if ! diff -u --label "expected $name.$kind" --label "got $name.$kind" "$expected" "$got"; then
    differs=1
  fi
done
if [ "$differs" -ne 0 ]; then
  echo "selvane-almanac ${shown[*]}: differs from $name's files; if the change is meant," \
    "rewrite them with tests/almanac/correct/update.sh BUILD_DIR" >&2
fi
exit "$differs"
