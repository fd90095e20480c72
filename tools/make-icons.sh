#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates the application icon PNGs in assets/icons/ from the code that
# draws them (ApplicationIconPixmap), one per size that the build installs
# (SELVANE_ICON_SIZES in CMakeLists.txt).
# Usage: tools/make-icons.sh [build-dir]   (default: build)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${JOBS:-6}" --target selvane-icons >/dev/null
"$build/tools/icons/selvane-icons" "$here/assets/icons"
