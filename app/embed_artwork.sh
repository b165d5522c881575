#!/usr/bin/env bash
# Writes the demo's artwork into the main window's description: the ten 96 x 96 glyphs into
# ImageList1 and the two caption wallpapers into kxGPImageCollection1, from the PNGs that
# tools/glyphgen draws into resources/images/glyphs/. Run it after redrawing the artwork; the
# image blocks of Unit1.dfm are never edited by hand (test_app checks that they match).
set -euo pipefail
cd "$(dirname "$0")/.."
art=resources/images/glyphs
embed=tools/screenshot/embed_pngs.py
python3 "$embed" --image-list app/Unit1.dfm ImageList1 "$art"/glyph{0..9}.png
python3 "$embed" --property "DrawStyle = idsTopTile" --property "VirtualWidth = 110" \
  --property "VirtualHeight = 24" --property "Scaled = True" \
  --property "Options.Stretch = True" --property "PixelOffsetModeHighQuality = True" \
  --property "InterpolationModeHighQuality = True" \
  app/Unit1.dfm kxGPImageCollection1 "$art"/wallpaper-active.png "$art"/wallpaper-inactive.png
