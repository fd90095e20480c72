#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Brings translations/selvane_en.ts up to date with the window's texts:
# new texts come in unfinished, texts gone from the sources go. Translate
# the unfinished ones (Qt Linguist or any editor); the build compiles the
# file with lrelease.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
"$lupdate" app core calendar -I . -extensions cpp,h -locations none -no-obsolete \
  -source-language fr_FR -target-language en_GB -ts translations/selvane_en.ts
