#!/usr/bin/env bash
# How the demo program ends in a real X server (Xvfb): when the server goes away under it, it
# must end within 2 s with a non-zero status and one line saying why; on SIGTERM (sent while it
# is still starting, and once its window shows), SIGINT or SIGHUP it must close its main window
# and end with status 0 within 2 s (10 s while it is still starting, which a loaded machine
# can draw out).
# Usage: demo_exit.sh PROGRAM
set -uo pipefail
# shellcheck source=xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

prog=$1
app=
xvfb=
tmp=$(mktemp -d)
fail() {
  echo "FAIL ($case): $*" >&2
  [[ -s "$tmp/app.err" ]] && { echo "--- program's error output:" >&2; tail -20 "$tmp/app.err" >&2; }
  exit 1
}
cleanup() {
  [[ -n "$app" ]] && kill -9 "$app" 2>/dev/null
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
command -v Xvfb >/dev/null || { case=setup; fail "Xvfb is not installed (scripts/deps.sh installs it)"; }
export KX_DPI=96
# The system libraries' process-lifetime caches are not leaks of ours (sanitized builds).
printf 'leak:%s\n' libfontconfig.so libpango-1.0.so libpangoft2-1.0.so libpangocairo-1.0.so \
  libglib-2.0.so libgobject-2.0.so libharfbuzz.so libcairo.so libfreetype.so libSDL2-2.0.so \
  libX11.so libxcb.so libdbus-1.so >"$tmp/lsan.supp"
export LSAN_OPTIONS="suppressions=$tmp/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# With job control on, a program started in the background does not begin with SIGINT ignored
# (a program keeps an ignored signal ignored, as it should).
set -m
start() {
  "$prog" >"$tmp/app.out" 2>"$tmp/app.err" &
  app=$!
}
# What a program that did not show its window was doing: the windows on the display, its
# threads' states and, where gdb is at hand, their stacks.
describe_stuck() {
  {
    echo "--- windows on $DISPLAY:"
    xdotool search --name '.' getwindowname %@ 2>&1 | head -20
    echo "--- threads of the program (state, kernel wait):"
    for t in /proc/"$app"/task/*; do
      echo "$(awk '{print $3}' "$t/stat" 2>/dev/null) $(cat "$t/wchan" 2>/dev/null) $(cat "$t/comm" 2>/dev/null)"
    done
    command -v gdb >/dev/null &&
      timeout 60 gdb -q -batch -p "$app" -ex "thread apply all bt 25" 2>&1 | grep -E '^(Thread|#)' | head -150
  } >&2
}
# A sanitized build on a loaded machine can take seconds to show its window: it is waited
# for up to 30 s (and taken as soon as it shows).
wait_window() {
  for _ in $(seq 600); do
    xdotool search --onlyvisible --name '^Kexora VCL' >/dev/null 2>&1 && return 0
    kill -0 "$app" 2>/dev/null || fail "the program ended before showing its window"
    sleep 0.05
  done
  describe_stuck
  fail "the main window did not appear within 30 s"
}
# Waits up to 2 s (or $1 s) for the program to end; sets rc.
ended() {
  for _ in $(seq $((${1:-2} * 20))); do
    kill -0 "$app" 2>/dev/null || { wait "$app"; rc=$?; app=; return 0; }
    sleep 0.05
  done
  return 1
}

for sig in TERM INT HUP; do
  case="SIG$sig once the window shows"
  start_xvfb
  start
  wait_window
  kill -s "$sig" "$app"
  ended || fail "still running 2 s after SIG$sig"
  ((rc == 0)) || fail "ended with status $rc"
  kill "$xvfb"; wait "$xvfb" 2>/dev/null; xvfb=
done

case="SIGTERM while starting"
start_xvfb
start
# Before the program takes the signal (the runtime still loading it) the default action ends
# it: the signal goes once it is caught, which the program does first thing.
for _ in $(seq 200); do
  mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$app/status" 2>/dev/null)
  [[ -n "$mask" ]] && (((16#$mask >> 14) & 1)) && break
  kill -0 "$app" 2>/dev/null || fail "the program ended before taking SIGTERM"
  sleep 0.01
done
kill -TERM "$app"
# The signal is handled once the program has started: a sanitized build on a loaded machine
# can take seconds to get there, so this case allows more than the 2 s of a running one.
ended 10 || fail "still running 10 s after SIGTERM"
((rc == 0)) || fail "ended with status $rc"

case="the X server killed"
start
wait_window
kill -9 "$xvfb"
wait "$xvfb" 2>/dev/null
xvfb=
ended || fail "still running 2 s after the X server died"
((rc != 0)) || fail "ended with status 0"
lines=$(grep -c . "$tmp/app.err")
grep -q "connection to the X server was lost" "$tmp/app.err" || fail "no line saying the display was lost"
((lines <= 3)) || fail "wrote $lines lines to stderr, expected one"
echo "demo_exit: passed"
