#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates assets/worldmap.png (360 x 180, one pixel per degree) and
# assets/worldmap@2x.png (720 x 360) from NASA Visible Earth's equirectangular
# earth.jpg as Debian's xplanet-images package ships it (public domain).
# The build uses the committed PNGs; only this script needs xplanet-images and
# ImageMagick.
set -euo pipefail

src=${1:-/usr/share/xplanet/images/earth.jpg}
here=$(cd "$(dirname "$0")/.." && pwd)
out=$here/assets

[ -r "$src" ] || { echo "missing $src (apt-get install xplanet-images)" >&2; exit 1; }
command -v convert >/dev/null || { echo "missing ImageMagick convert" >&2; exit 1; }

make_map() {
  local size=$1 dest=$2 sharpen=$3
  # Resample in linear light with Lanczos so that thin coastlines keep their
  # contrast, then a light unsharp mask and a little saturation lift the land
  # from the sea at this small scale. No timestamps, so the output is
  # byte-for-byte reproducible.
  convert "$src" -colorspace RGB -filter Lanczos -resize "${size}!" \
    -colorspace sRGB -unsharp "$sharpen" -modulate 100,115,100 \
    -strip -define png:exclude-chunks=date,time -define png:compression-level=9 \
    "PNG24:$dest"
}

make_map 360x180 "$out/worldmap.png" 0x0.7+0.7+0.01
make_map 720x360 "$out/worldmap@2x.png" 0x0.9+0.5+0.01
echo "wrote $out/worldmap.png and $out/worldmap@2x.png"
