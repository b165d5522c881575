#!/usr/bin/env bash
# The gallery in a real X server: starts Xvfb and kx_gallery over the SDL backend at 96 dpi,
# switches the application style from the keyboard (Alt+S, Down), turns the page (Ctrl+Page
# Down), closes the window with its close button, and checks after each step that the window
# shows the change. The program must end with 0. Screenshots stay in the output folder as
# gallery_e2e-NN-STEP.png.
# Usage: gallery_e2e.sh PROGRAM OUTPUT_DIR   (Xvfb, xdotool and ImageMagick: scripts/deps.sh)
set -uo pipefail
# shellcheck source=../../../tests/e2e/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../tests/e2e/xvfb.sh"

prog=$1
out=$2
app=
xvfb=
tmp=$(mktemp -d)
step=0
shot=
started=$SECONDS

fail() {
  echo "FAIL (step $step): $*" >&2
  [[ -n "$shot" ]] && echo "last screenshot: $shot" >&2
  [[ -s "$tmp/app.err" ]] && { echo "--- program's error output:" >&2; tail -40 "$tmp/app.err" >&2; }
  exit 1
}
cleanup() {
  if [[ -n "$app" ]]; then
    kill "$app" 2>/dev/null
    for _ in $(seq 40); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$app" 2>/dev/null
  fi
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

for tool in Xvfb xdotool import convert compare; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps.sh installs it)"
done
mkdir -p "$out"
rm -f "$out"/gallery_e2e-*.png

start_xvfb
export KX_DPI=96
printf 'leak:%s\n' libfontconfig.so libpango-1.0.so libpangoft2-1.0.so libpangocairo-1.0.so \
  libglib-2.0.so libgobject-2.0.so libharfbuzz.so libcairo.so libfreetype.so libSDL2-2.0.so \
  libX11.so libxcb.so libdbus-1.so >"$tmp/lsan.supp"
export LSAN_OPTIONS="suppressions=$tmp/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
"$prog" --style Glow >"$tmp/app.out" 2>"$tmp/app.err" &
app=$!

shoot() {
  shot=$(printf '%s/gallery_e2e-%02d-%s.png' "$out" "$step" "$1")
  import -window root "$shot" 2>"$tmp/import.err" || fail "import could not take a screenshot: $(cat "$tmp/import.err")"
}
# How many pixels of a region (x y w h, screen) differ (beyond 10 %) between two screenshots.
region_diff() {  # file1 file2 x y w h
  convert "$1" -crop "$5x$6+$3+$4" +repage "$tmp/a.png" && convert "$2" -crop "$5x$6+$3+$4" +repage "$tmp/b.png" ||
    return 1
  compare -metric AE -fuzz 10% "$tmp/a.png" "$tmp/b.png" null: 2>&1 | cut -d' ' -f1
}
# Takes screenshots until region x y w h differs from the one in file BEFORE by more than MIN
# pixels, for up to 10 s.
wait_changed() {  # name before x y w h min
  local end=$((SECONDS + 10)) d
  while :; do
    kill -0 "$app" 2>/dev/null || fail "the program ended while waiting for: $1"
    shoot "$1"
    d=$(region_diff "$2" "$shot" "$3" "$4" "$5" "$6")
    ((d > $7)) && return 0
    ((SECONDS < end)) || fail "$1: only $d pixels changed"
    sleep 0.1
  done
}

# ---- The window ------------------------------------------------------------------------------
id=
for _ in $(seq 150); do
  id=$(xdotool search --onlyvisible --name '^Kexora control gallery$' 2>/dev/null | head -1)
  [[ -n "$id" ]] && break
  kill -0 "$app" 2>/dev/null || fail "the program ended before showing its window"
  sleep 0.1
done
[[ -n "$id" ]] || fail "the window did not appear within 15 s"
eval "$(xdotool getwindowgeometry --shell "$id")"
WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
((WW > 600 && WH > 400)) || fail "unexpected window size ${WW}x${WH}"
((WX >= 0 && WX + WW <= 1024)) || fail "the window (${WW} wide at ${WX}) does not fit the 1024-pixel screen"
xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
sleep 0.5
step=1
shoot start
first=$shot

# ---- The application style: Alt+S focuses its list, Down chooses the next style --------------
step=2
xdotool key alt+s
sleep 0.2
xdotool key Down
# The caption bar (the top 24 rows, left half) is drawn by the style.
wait_changed style "$first" "$WX" "$WY" $((WW / 2)) 24 $((WW / 4))
styled=$shot

# ---- The page: Ctrl+Page Down shows the second page -------------------------------------------
step=3
xdotool key ctrl+Next
# The page area: right of the page list, below the tool bar, left of the property grid.
wait_changed page "$styled" $((WX + 200)) $((WY + 100)) 400 250 2000

# ---- Closing with the close button, the right-most caption button ------------------------------
step=4
xdotool mousemove --sync $((WX + WW - 23)) $((WY + 15)) click 1
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && { shoot not-closed; fail "the program did not end within 10 s of the close button's click"; }
wait "$app"
rc=$?
app=
((rc == 0)) || fail "the program ended with status $rc"
echo "gallery_e2e: passed in $((SECONDS - started)) s; screenshots in $out/gallery_e2e-*.png"
