#!/usr/bin/env bash
# Renders the program icon's PNG sizes from resources/icons/orvita.svg into
# resources/icons/hicolor/SIZE/orvita.png and orvita.png (the sizes the hicolor theme and the
# window icon use). The PNGs are kept in the repository so that building needs
# no SVG renderer; run this after changing the SVG (needs rsvg-convert, Debian
# package librsvg2-bin).
set -euo pipefail
icons=$(cd "$(dirname "$0")/../resources/icons" && pwd)
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$icons/hicolor/$size"
  rsvg-convert -w "$size" -h "$size" "$icons/orvita.svg" -o "$icons/hicolor/$size/orvita.png"
done
# The picture the installer shows and copies for its menu entry, and its
# double size for screens at twice the pixel density.
cp "$icons/hicolor/64/orvita.png" "$icons/orvita.png"
