#!/usr/bin/env bash
# The demo program in a real X server: starts Xvfb and kx_demo over the SDL backend at 96 dpi,
# then uses it as a person would, with xdotool -- clicks the three tabs, chooses "Windows10"
# (mouse) and "Glow" (keys) in the style list, opens the message dialog and closes it with
# Enter, drops down an advanced combo edit and closes it with Escape, types into the spin
# edit, resizes the window and closes it with its close button -- and after each step takes a
# screenshot and checks the pixels that prove the step happened. The program must end with 0.
# Screenshots are kept in the output folder as demo_e2e-NN-STEP.png (replaced on every run).
# Hovering is checked the same way (hot faces, the hint, the link's glow, all gone once the
# pointer leaves the window), and so is the pointer's shape over an edit, the frame's edge, the
# link and elsewhere, read from the X server by cursor_probe.
# Usage: demo_e2e.sh PROGRAM OUTPUT_DIR CURSOR_PROBE
# It installs nothing: scripts/deps.sh provides Xvfb, xdotool and ImageMagick. Without them,
# or when no X server starts, it fails.
#
# Where things are: the stored bounds of app/Unit1.dfm at 96 dpi, in the main window's client
# coordinates (the pages start 41 pixels down, under the tab strip). The client area's origin
# comes from the window's geometry: the frame's sides are as wide as its bottom, the caption is
# the rest. Tab captions have no stored bounds; their places below are those of the strip laid
# out in the demo's font, chosen so that each lies inside its tab whether or not the strip has
# scrolled to show the third tab.
set -uo pipefail
# shellcheck source=xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

prog=$1
out=$2
probe=$3
app=
xvfb=
tmp=$(mktemp -d)
step=0
shot=
started=$SECONDS

fail() {
  echo "FAIL (step $step): $*" >&2
  [[ -n "$shot" ]] && echo "screenshots: $out/demo_e2e-*.png (last: $shot)" >&2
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
rm -f "$out"/demo_e2e-*.png

# ---- The server and the program --------------------------------------------------------------

start_xvfb
# The X font cursors the demo's pointer shapes are made from, read before it starts.
declare -A cursor
while read -r name sig; do cursor[$name]=$sig; done < <("$probe" font left_ptr xterm hand2 sb_h_double_arrow)
((${#cursor[@]} == 4)) || fail "cursor_probe read ${#cursor[@]} of 4 font cursors"
# A check for wait_for: the pointer shows font cursor NAME (what says where).
expect_cursor() {  # NAME what
  local now
  now=$("$probe" now | cut -d' ' -f2)
  [[ "$now" == "${cursor[$1]}" ]] || { why="$2: the pointer is $now, expected $1 (${cursor[$1]})"; return 1; }
}
export KX_DPI=96
# In a sanitized build: the system libraries' process-lifetime caches are not leaks of ours.
printf 'leak:%s\n' libfontconfig.so libpango-1.0.so libpangoft2-1.0.so libpangocairo-1.0.so \
  libglib-2.0.so libgobject-2.0.so libharfbuzz.so libcairo.so libfreetype.so libSDL2-2.0.so \
  libX11.so libxcb.so libdbus-1.so >"$tmp/lsan.supp"
export LSAN_OPTIONS="suppressions=$tmp/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

"$prog" >"$tmp/app.out" 2>"$tmp/app.err" &
app=$!

# ---- Screenshots and pixels ------------------------------------------------------------------

# Takes the screenshot of the current step (NAME says what it shows).
shoot() {
  shot=$(printf '%s/demo_e2e-%02d-%s.png' "$out" "$step" "$1")
  import -window root -quality 10 "$shot" 2>"$tmp/import.err" ||
    fail "import could not take a screenshot: $(cat "$tmp/import.err")"
}
# The screenshot's colour at a screen point, as RRGGBB.
pixel() {
  convert "$shot" -format "%[hex:u.p{$1,$2}]" info: 2>/dev/null
}
# Whether two RRGGBB colours are within $3 (default 16) in every channel.
near() {
  local a=$1 b=$2 tol=${3:-16} i d
  [[ ${#a} -eq 6 && ${#b} -eq 6 ]] || return 1
  for i in 0 2 4; do
    d=$((16#${a:i:2} - 16#${b:i:2}))
    ((d < 0)) && d=$((-d))
    ((d <= tol)) || return 1
  done
}
# How many pixels of a region (x y w h, screen) are lighter than $5 percent grey.
light_pixels() {
  convert "$shot" -crop "$3x$4+$1+$2" +repage -colorspace Gray -threshold "$5%" \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}
# How many pixels differ (beyond 10 %) between a region of two screenshots, each region given
# by its own top left (file1 x1 y1 file2 x2 y2 w h).
region_diff() {
  convert "$1" -crop "$7x$8+$2+$3" +repage "$tmp/a.png" &&
    convert "$4" -crop "$7x$8+$5+$6" +repage "$tmp/b.png" || return 1
  compare -metric AE -fuzz 10% "$tmp/a.png" "$tmp/b.png" null: 2>&1 | cut -d' ' -f1
}

# Repeats screenshots until CHECK (a shell function of the current $shot, run in this shell
# so that what it measures stays set) holds, up to $3 seconds (default 10): a step's effect is
# waited for, not slept for. CHECK sets `why` to the reason it does not hold; the last reason
# is reported.
why=
wait_for() {
  local name=$1 check=$2 end=$((SECONDS + ${3:-10}))
  while :; do
    kill -0 "$app" 2>/dev/null || fail "the program ended while waiting for: $name"
    shoot "$name"
    why=
    $check && return 0
    ((SECONDS < end)) || fail "$name: $why"
    sleep 0.1
  done
}
# A colour check for wait_for helpers: the pixel at screen x y is near RRGGBB. The pages' and
# tabs' fills of the two dark styles lie within 16 of each other: their checks take 4, so
# a page still showing is never taken for the one clicked.
expect_px() {  # x y RRGGBB what [tolerance]
  local got
  got=$(pixel "$1" "$2")
  near "$got" "$3" "${5:-16}" || { why="$4: pixel ($1,$2) is #$got, expected #$3"; return 1; }
}

# ---- Geometry --------------------------------------------------------------------------------

main_id=
for _ in $(seq 100); do
  main_id=$(xdotool search --onlyvisible --name '^Kexora VCL - HighDPI - Per-Control Styling - Demo$' 2>/dev/null | head -1)
  [[ -n "$main_id" ]] && break
  kill -0 "$app" 2>/dev/null || fail "the program ended before showing its window: $(tail -5 "$tmp/app.err")"
  sleep 0.1
done
[[ -n "$main_id" ]] || fail "the main window did not appear within 10 s"

# The window's place and size (WX WY WW WH), and from them the client area's origin (CX CY)
# and size (CW CH) for a frame of side width B and caption height T.
geometry() {
  local X= Y= WIDTH= HEIGHT= SCREEN= WINDOW=
  eval "$(xdotool getwindowgeometry --shell "$main_id")"
  WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
  CX=$((WX + B)) CY=$((WY + T)) CW=$((WW - 2 * B)) CH=$((WH - T - B))
}
# The stored client size is 782 x 450; the window's frame is what the rest of its size is.
B=0 T=0
geometry
B=$(((WW - 782) / 2))
T=$((WH - 450 - B))
((B >= 0 && B < 20 && T > 10 && T < 60)) || fail "unexpected window size ${WW}x${WH} for a 782x450 client area"
geometry
# Screen points from client points.
sx() { echo $((CX + $1)); }
sy() { echo $((CY + $1)); }
click() {  # client x y
  xdotool mousemove --sync "$(sx "$1")" "$(sy "$2")" click 1
}

# Places in the client area (stored bounds at 96 dpi; pages start at 41).
EMPTY_X=700 EMPTY_Y=380        # empty on every page
STRIP_Y=20 TAB_FILL_Y=30       # the tabs' caption line; a point of the tab below the caption
TAB1_X=180 TAB2_X=350 TAB3_X=520
PROGRESS_X=209 PROGRESS_Y=203  # page 1: the first progress bar of kxAdvancedListBox1
TREE_X=679 TREE_Y=178          # page 2: inside kxTreeView1 (479, 25, 233 x 162)
LABEL_X=12 LABEL_Y=54          # page 3: kxLabel28 (12, 13, 186 x 37), glowing
MSG_X=524 MSG_Y=351            # page 1: kxButton3 (474, 293, 100 x 35), "kxMessageDlg"
COMBO_X=592 COMBO_Y=8          # kxComboBox1 after placing (width 782 - 200 + 10), 183 x 24
COMBO_EDIT_X=303 COMBO_EDIT_Y=112  # page 2: kxAdvancedComboEdit2 (303, 71, 153 x 21)
SPIN_X=12 SPIN_Y=66            # page 2: kxSpinEdit2 (12, 25, 80 x 21)
# Colours of the styles at those places.
WHITE=FFFFFF
PROGRESS_GREEN=06B025
DARK_PAGE=333333 DARK_TREE=1A1A1A          # "Windows10 Dark" (page 2)
GLOW_PAGE=262B35 GLOW_TAB_INACTIVE=1D2027  # "Glow": page 3 and the active tab; other tabs
GLOW_CAPTION=252832 GLOW_FRAME=2E6FB0
W10_CAPTION=0078D7 W10_STRIP=F3F3F3

# ---- Start: "Glow", page 1 -------------------------------------------------------------------

page1() {
  expect_px "$(sx $EMPTY_X)" "$(sy $EMPTY_Y)" $WHITE "page 1's background (system look)" &&
    expect_px "$(sx $PROGRESS_X)" "$(sy $PROGRESS_Y)" $PROGRESS_GREEN "page 1's progress bar"
}
active_tab() {  # client x of the tab that must be the active one
  expect_px "$(sx "$1")" "$(sy $TAB_FILL_Y)" $GLOW_PAGE "the chosen tab drawn active" 4
}
glow_frame() {
  expect_px $((WX + WW / 2 + 188)) $((WY + 18)) $GLOW_CAPTION "the Glow caption" &&
    expect_px "$WX" $((WY + WH / 2)) $GLOW_FRAME "the Glow frame's outer line"
}
started_ok() { glow_frame && page1 && active_tab $TAB1_X; }
step=1
wait_for start started_ok 20

# ---- The three tabs --------------------------------------------------------------------------

step=2
click $TAB2_X $STRIP_Y
page2() {
  expect_px "$(sx $EMPTY_X)" "$(sy $EMPTY_Y)" $DARK_PAGE "page 2's background (Windows10 Dark)" 4 &&
    expect_px "$(sx $TREE_X)" "$(sy $TREE_Y)" $DARK_TREE "page 2's tree view" &&
    expect_px "$(sx $TAB1_X)" "$(sy $TAB_FILL_Y)" $GLOW_TAB_INACTIVE "tab 1 drawn inactive" 4 &&
    active_tab $TAB2_X
}
wait_for tab2 page2

step=3
click $TAB3_X $STRIP_Y
page3() {
  expect_px "$(sx $EMPTY_X)" "$(sy $EMPTY_Y)" $GLOW_PAGE "page 3's background (Glow)" 4 || return 1
  # The label's white glow around its black text.
  local glow
  glow=$(light_pixels "$(sx $LABEL_X)" "$(sy $LABEL_Y)" 186 37 40)
  ((glow > 200)) || { why="no glow around kxLabel28 ($glow light pixels)"; return 1; }
  expect_px "$(sx $TAB2_X)" "$(sy $TAB_FILL_Y)" $GLOW_TAB_INACTIVE "tab 2 drawn inactive" 4 &&
    active_tab $TAB3_X
}
wait_for tab3 page3
page3_shot=$shot

# ---- Hover in the real window: the link of page 3 --------------------------------------------

# The pointer moves without a button held, as a person's does: every hover effect must follow.
hover() {  # client x y
  xdotool mousemove --sync "$(sx "$1")" "$(sy "$2")"
}
LINK_X=68 LINK_Y=99 LINK_W=146 LINK_H=36  # page 3: kxButton10, the link (68, 58 on the page)
# Pixels that differ (beyond 10 %) in a client rectangle between a reference shot and now.
changed() {  # reference x y w h
  region_diff "$1" "$(sx "$2")" "$(sy "$3")" "$shot" "$(sx "$2")" "$(sy "$3")" "$4" "$5"
}
hover $((LINK_X + 40)) $((LINK_Y + 18))
xdotool mousemove_relative 1 1  # a second move over the same control keeps it hot
link_hot() {
  local d
  d=$(changed "$page3_shot" $LINK_X $LINK_Y $LINK_W $LINK_H)
  ((d > 150)) || { why="the link does not glow under the pointer ($d pixels changed)"; return 1; }
}
wait_for link-hover link_hot
link_hand() { expect_cursor hand2 "over the link"; }
wait_for link-cursor link_hand
hover $EMPTY_X $EMPTY_Y
link_plain() {
  local d
  d=$(changed "$page3_shot" $LINK_X $LINK_Y $LINK_W $LINK_H)
  ((d < 40)) || { why="the link still looks hot after the pointer left it ($d pixels differ)"; return 1; }
}
wait_for link-left link_plain

step=4
click $TAB1_X $STRIP_Y
page1_again() { page1 && active_tab $TAB1_X; }
wait_for tab1 page1_again
page1_shot=$shot

# ---- Hover: kxButton1 and its hint, a tab, the close button, the pointer leaving -------------

BUTTON1_X=5 BUTTON1_Y=5 BUTTON1_W=110 BUTTON1_H=30  # kxButton1 on the tab strip, hint "Show menu"
HINT_X=20 HINT_Y=40 HINT_W=160 HINT_H=30             # where its hint shows, below the pointer
hover $EMPTY_X $EMPTY_Y
shoot hover-base
base_shot=$shot
hover $((BUTTON1_X + 55)) $((BUTTON1_Y + 15))
xdotool mousemove_relative 1 0
button_hot() {
  local d
  d=$(changed "$base_shot" $BUTTON1_X $BUTTON1_Y $BUTTON1_W $BUTTON1_H)
  ((d > 150)) || { why="kxButton1 does not look hot under the pointer ($d pixels changed)"; return 1; }
}
wait_for button-hover button_hot
hint_shown() {
  button_hot || return 1
  local d
  d=$(changed "$base_shot" $HINT_X $HINT_Y $HINT_W $HINT_H)
  ((d > 100)) || { why="no hint below kxButton1 ($d pixels changed)"; return 1; }
}
wait_for button-hint hint_shown
# To the desktop beside the window: no hot look and no hint stays.
xdotool mousemove --sync $((WX + WW + 40)) $((WY + 40))
all_plain() {
  local d
  d=$(changed "$base_shot" 0 0 782 41)
  ((d < 60)) || { why="the tab strip still differs from before the hover ($d pixels)"; return 1; }
  d=$(changed "$base_shot" $HINT_X $HINT_Y $HINT_W $HINT_H)
  ((d < 40)) || { why="the hint is still shown ($d pixels differ)"; return 1; }
}
wait_for hover-left-window all_plain
hover $TAB2_X $STRIP_Y
tab_hot() {
  local d
  d=$(changed "$base_shot" $((TAB2_X - 40)) 2 80 36)
  ((d > 30)) || { why="tab 2 does not look hot under the pointer ($d pixels changed)"; return 1; }
}
wait_for tab-hover tab_hot
# The close button, right-most in the caption: its hot face.
xdotool mousemove --sync $((WX + WW - 23)) $((WY + T / 2))
close_hot() {
  local d
  d=$(region_diff "$base_shot" $((WX + WW - 40)) $((WY + 2)) "$shot" $((WX + WW - 40)) $((WY + 2)) 34 $((T - 4)))
  ((d > 100)) || { why="the close button has no hot face ($d pixels changed)"; return 1; }
}
wait_for close-hover close_hot
hover $EMPTY_X $EMPTY_Y
arrow() { expect_cursor left_ptr "over the page"; }
wait_for arrow-cursor arrow
xdotool mousemove --sync "$WX" $((WY + WH / 2))
edge() { expect_cursor sb_h_double_arrow "on the frame's left edge"; }
wait_for edge-cursor edge
hover $EMPTY_X $EMPTY_Y

# ---- Styles: "Windows10" with the mouse, "Glow" with the keys --------------------------------

# The list drops below the box, one 18-pixel row per style in the registry's order.
STYLE_ROWS=("Windows" "Aqua Light Slate" "Glow" "Sky" "Tablet Dark" "Windows10" "Windows10 Dark")
row_of() {
  local i
  for i in "${!STYLE_ROWS[@]}"; do [[ "${STYLE_ROWS[i]}" == "$1" ]] && { echo "$i"; return; }; done
  echo "no style $1" >&2
  return 1
}
list_open() {  # the drop-down list's rows over the page below the box
  local h=$((18 * ${#STYLE_ROWS[@]})) d
  d=$(region_diff "$before_list" "$(sx $COMBO_X)" "$(sy $((COMBO_Y + 26)))" \
    "$shot" "$(sx $COMBO_X)" "$(sy $((COMBO_Y + 26)))" 183 $h)
  ((d > 183 * h / 12)) || { why="the style list is not open ($d pixels changed below the box)"; return 1; }
}
step=5
before_list=$shot
click $((COMBO_X + 90)) $((COMBO_Y + 12))
wait_for style-list list_open
row=$(row_of Windows10) || fail "the style list has no Windows10"
click $((COMBO_X + 60)) $((COMBO_Y + 24 + 18 * row + 9))
windows10() {
  expect_px $((WX + WW / 2 + 188)) $((WY + 18)) $W10_CAPTION "the Windows10 caption" &&
    expect_px $((WX + WW / 2 + 193)) $((WY + 38)) $W10_STRIP "the tab strip in Windows10" &&
    page1
}
wait_for windows10 windows10

step=6
# The frame changed by a pixel or two; the box's middle is still where it was.
before_list=$shot
click $((COMBO_X + 90)) $((COMBO_Y + 12))
wait_for style-list-again list_open
row=$(row_of Glow) || fail "the style list has no Glow"
for _ in $(seq $(($(row_of Windows10) - row))); do xdotool key Up; done
xdotool key Return
glow_again() { glow_frame && page1 && active_tab $TAB1_X; }
wait_for glow glow_again
# Page 1 keeps its own style whatever the application's: it looks as it did before.
d=$(region_diff "$page1_shot" "$(sx 0)" "$(sy 41)" "$shot" "$(sx 0)" "$(sy 41)" 782 409)
((d < 200)) || fail "page 1 changed with the application style ($d pixels differ)"

# ---- The message dialog ----------------------------------------------------------------------

step=7
before_dialog=$shot
click $MSG_X $MSG_Y
dlg_id=
dialog_shown() {
  dlg_id=$(xdotool search --onlyvisible --name '^Confirm$' 2>/dev/null | head -1)
  [[ -n "$dlg_id" ]] || { why="no dialog window captioned Confirm"; return 1; }
  local X= Y= WIDTH= HEIGHT= SCREEN= WINDOW=
  eval "$(xdotool getwindowgeometry --shell "$dlg_id")"
  DX=$X DY=$Y DW=$WIDTH DH=$HEIGHT
  # Its body in Glow's colour where page 1 was white, the message's light text, and the main
  # window's caption drawn inactive behind it.
  expect_px $((DX + 12)) $((DY + DH / 2)) $GLOW_TAB_INACTIVE "the dialog's body" || return 1
  local text
  text=$(light_pixels $((DX + 60)) $((DY + 45)) $((DW - 80)) 30 60)
  ((text > 150)) || { why="no message text in the dialog ($text light pixels)"; return 1; }
}
wait_for dialog dialog_shown
xdotool key Return
dialog_gone() {
  [[ -z "$(xdotool search --onlyvisible --name '^Confirm$' 2>/dev/null)" ]] ||
    { why="the dialog is still shown"; return 1; }
  local d
  d=$(region_diff "$before_dialog" "$DX" "$DY" "$shot" "$DX" "$DY" "$DW" "$DH")
  ((d < 200)) || { why="the dialog's place does not show page 1 again ($d pixels differ)"; return 1; }
}
wait_for dialog-closed dialog_gone

# ---- Page 2: a drop-down and typing ----------------------------------------------------------

step=8
click $TAB2_X $STRIP_Y
wait_for tab2-again page2
before_drop=$shot
# The drop-down button sits at the right end of the edit.
click $((COMBO_EDIT_X + 153 - 10)) $((COMBO_EDIT_Y + 10))
# The list drops below the edit, over the advanced combo box and the label.
DROP_X=$((COMBO_EDIT_X + 2)) DROP_Y=$((COMBO_EDIT_Y + 23)) DROP_W=120 DROP_H=100
drop_open() {
  local d
  d=$(region_diff "$before_drop" "$(sx $DROP_X)" "$(sy $DROP_Y)" "$shot" "$(sx $DROP_X)" "$(sy $DROP_Y)" $DROP_W $DROP_H)
  ((d > DROP_W * DROP_H / 3)) || { why="no drop-down list below the combo edit ($d pixels changed)"; return 1; }
  expect_px "$(sx $((DROP_X + 60)))" "$(sy $((DROP_Y + 60)))" $DARK_TREE "the list's background"
}
wait_for drop-down drop_open
xdotool key Escape
drop_closed() {
  local d
  d=$(region_diff "$before_drop" "$(sx $DROP_X)" "$(sy $DROP_Y)" "$shot" "$(sx $DROP_X)" "$(sy $DROP_Y)" $DROP_W $DROP_H)
  ((d < 100)) || { why="the drop-down list is still shown ($d pixels differ)"; return 1; }
}
wait_for drop-down-closed drop_closed

step=9
# The digits between the edit's two arrow buttons: "0" at first.
DIGITS_X=$((SPIN_X + 20)) DIGITS_Y=$((SPIN_Y + 2))
digits() { light_pixels "$(sx $DIGITS_X)" "$(sy $DIGITS_Y)" 40 17 55; }
zero=$(digits)
click $((SPIN_X + 40)) $((SPIN_Y + 10))
xdotool key End BackSpace BackSpace BackSpace
xdotool type --delay 20 42
typed() {
  local now
  now=$(digits)
  # "42" has about twice the ink of "0"; the caret alone adds far less.
  ((now > zero + 8)) || { why="the spin edit does not show the typed digits ($zero light pixels before, $now now)"; return 1; }
}
wait_for typed typed
ibeam() { expect_cursor xterm "over the spin edit's text"; }
wait_for ibeam-cursor ibeam

# ---- Resizing --------------------------------------------------------------------------------

step=10
before_resize=$shot
old_combo_x=$(sx $COMBO_X)
old_right=$((WX + WW))
xdotool windowsize "$main_id" 700 400
resized() {
  geometry
  ((WW == 700 && WH == 400)) || { why="the window is ${WW}x${WH}, not 700x400"; return 1; }
  expect_px $((WX + WW - 1)) $((WY + WH / 2)) $GLOW_FRAME "the frame's right line at the new width" &&
    expect_px $((WX + WW / 2)) $((WY + WH - 1)) $GLOW_FRAME "the frame's bottom line at the new height" &&
    expect_px $((old_right - 20)) $((WY + 200)) 000000 "the screen where the window no longer is" &&
    expect_px $((WX + 100)) $((WY + WH + 20)) 000000 "the screen below the new bottom" 0 ||
    return 1
  # The style list keeps its place relative to the right edge: the same picture, moved.
  local d
  d=$(region_diff "$before_resize" "$old_combo_x" "$(sy $COMBO_Y)" "$shot" \
    $((CX + CW - 200 + 10)) "$(sy $COMBO_Y)" 183 24)
  ((d < 60)) || { why="the style list did not move with the right edge ($d pixels differ)"; return 1; }
}
wait_for resized resized

# ---- Closing ---------------------------------------------------------------------------------

step=11
# The close button is the right-most caption button, centred in the caption.
xdotool mousemove --sync $((WX + WW - 23)) $((WY + T / 2)) click 1
for _ in $(seq 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && { shoot not-closed; fail "the program did not end within 15 s of the close button's click"; }
wait "$app"
rc=$?
app=
((rc == 0)) || fail "the program ended with status $rc"
echo "demo_e2e: passed in $((SECONDS - started)) s; screenshots in $out/demo_e2e-*.png"
