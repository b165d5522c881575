#!/usr/bin/env bash
# The demo read by a real AT-SPI client: a private session bus (dbus-run-session) with the
# accessibility bus (at-spi2-core), the demo in a virtual X server, and access_client.py
# (pyatspi) finding the application and the main window by its caption, walking page 1 and
# listening to its events (xdotool types the keys a person would).
# Everything started here is ended here. Without the packages the test is skipped (status 77)
# and says which one is missing.
# Then, given a form viewer and a form description, the form is shown and its list view read
# through Table and TableCell (access_client.py --table).
# Usage: access_e2e.sh PROGRAM [VIEWER FORM]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
skip() { echo "SKIPPED: $* (scripts/deps.sh installs it)"; exit 77; }
command -v dbus-run-session >/dev/null || skip "dbus-run-session is missing: package dbus"
[[ -x /usr/libexec/at-spi-bus-launcher ]] || skip "at-spi-bus-launcher is missing: package at-spi2-core"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "pyatspi is missing: package python3-pyatspi"
command -v Xvfb >/dev/null || skip "Xvfb is missing: package xvfb"
command -v xdotool >/dev/null || skip "xdotool is missing: package xdotool"
[[ "${1:-}" == --in-session ]] || exec dbus-run-session -- "$0" --in-session "$@"
shift
prog=$1
viewer=${2:-}
form=${3:-}

# shellcheck source=xvfb.sh
source "$here/xvfb.sh"
app=
xvfb=
launcher=
tmp=$(mktemp -d)
fail() {
  echo "FAIL: $*" >&2
  [[ -s "$tmp/app.err" ]] && { echo "--- program's error output:" >&2; tail -20 "$tmp/app.err" >&2; }
  exit 1
}
cleanup() {
  [[ -n "$app" ]] && kill "$app" 2>/dev/null && sleep 0.2 && kill -9 "$app" 2>/dev/null
  [[ -n "$launcher" ]] && kill "$launcher" 2>/dev/null
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
export KX_DPI=96
printf 'leak:%s\n' libfontconfig.so libpango-1.0.so libpangoft2-1.0.so libpangocairo-1.0.so \
  libglib-2.0.so libgobject-2.0.so libharfbuzz.so libcairo.so libfreetype.so libSDL2-2.0.so \
  libX11.so libxcb.so libdbus-1.so >"$tmp/lsan.supp"
export LSAN_OPTIONS="suppressions=$tmp/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

start_xvfb
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$tmp/launcher.log" 2>&1 &
launcher=$!
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 && break
  sleep 0.1
done
"$prog" >"$tmp/app.out" 2>"$tmp/app.err" &
app=$!
timeout 60 /usr/bin/python3 "$here/access_client.py" || fail "the client's checks failed"
kill -0 "$app" 2>/dev/null || fail "the program ended under the client"
[[ -n "$viewer" ]] || exit 0
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
"$viewer" "$form" >"$tmp/app.out" 2>"$tmp/app.err" &
app=$!
timeout 60 /usr/bin/python3 "$here/access_client.py" --table || fail "the table's checks failed"
kill -0 "$app" 2>/dev/null || fail "the viewer ended under the client"
