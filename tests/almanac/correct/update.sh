#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rewrites the expected outputs of every case in this folder from a build:
#
#   tests/almanac/correct/update.sh BUILD_DIR
#
# Builds the almanac, runs the cases through ctest, in the tests' own
# environment, with SELVANE_CORRECT_UPDATE=1 (run.sh then writes instead of
# comparing), and shows what changed for review before a commit.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
build=$1

# The build also configures again when a case was added or removed.
cmake --build "$build" -j 8 --target selvane-almanac
(cd "$build" && SELVANE_CORRECT_UPDATE=1 ctest -R '^AlmanacCorrect\.' -j 8 --output-on-failure)

for file in "$here"/*.out "$here"/*.err "$here"/*.status "$here"/*.ics; do
  [ -e "$file" ] || continue
  [ -e "${file%.*}.args" ] || echo "left over, its case is gone: ${file#"$here"/}" >&2
done
git -C "$here" status --short -- .
