#!/usr/bin/env bash
# Renders the demo's main window on each of its three pages in every style it carries, at 96,
# 144 and 192 DPI, and kxButton1's menu open at 96 and 192 DPI in three styles, into
# out/gallery/ (or the folder given):
#
#   tools/screenshot/demo_gallery.sh [KXSHOT] [OUTDIR]
#
# KXSHOT defaults to build/test/tools/screenshot/kxshot (build the kxshot target first).
# Files are named page<N>-<style>-<dpi>.png and menu-<style>-<dpi>.png, the style's spaces
# dropped.
set -euo pipefail
cd "$(dirname "$0")/../.."
shot=${1:-build/test/tools/screenshot/kxshot}
out=${2:-out/gallery}
[[ -x "$shot" ]] || { echo "demo_gallery: $shot not found: build the kxshot target" >&2; exit 1; }
mkdir -p "$out"
mapfile -t styles < <("$shot" --list-styles 2>/dev/null | grep -v '^\s*$')
[[ ${#styles[@]} -gt 0 ]] || { echo "demo_gallery: no styles listed by $shot" >&2; exit 1; }
for style in "${styles[@]}"; do
  for dpi in 96 144 192; do
    for page in 0 1 2; do
      file="$out/page$((page + 1))-${style// /}-$dpi.png"
      "$shot" --style "$style" --dpi "$dpi" --page "$page" -o "$file" >/dev/null 2>&1 ||
        { echo "demo_gallery: failed: $file" >&2; exit 1; }
    done
  done
done
for style in Glow "Windows10 Dark" Windows; do
  for dpi in 96 192; do
    file="$out/menu-${style// /}-$dpi.png"
    "$shot" --style "$style" --dpi "$dpi" --popup kxButton1 -o "$file" >/dev/null 2>&1 ||
      { echo "demo_gallery: failed: $file" >&2; exit 1; }
  done
done
echo "demo_gallery: $(ls "$out" | wc -l) pictures in $out"
