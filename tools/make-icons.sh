#!/usr/bin/env bash
# Regenerates the application icon PNGs in assets/icons/ (16 .. 256 px) from
# the code that draws them (ApplicationIconPixmap), for the desktop files.
# Usage: tools/make-icons.sh [build-dir]   (default: build)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=$here/assets/icons

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j8 --target pictures_tests >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
QT_QPA_PLATFORM=offscreen "$build/tests/app/pictures_tests" --write-pictures="$tmp"
mkdir -p "$out"
for size in 16 22 24 32 48 64 128 256; do
  cp "$tmp/selvane-$size.png" "$out/selvane-$size.png"
done
echo "wrote $out/selvane-{16,22,24,32,48,64,128,256}.png"
