# Sourced by the end-to-end scripts: start_xvfb starts a virtual X server on a free display,
# waits until it accepts clients and exports DISPLAY for the SDL backend. It expects the
# caller's `tmp` folder and `fail` function, and sets `xvfb` to the server's process id (the
# caller's cleanup ends it).
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.err" &
  xvfb=$!
  for _ in $(seq 200); do
    [[ -s "$tmp/display" ]] && break
    kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start: $(cat "$tmp/xvfb.err")"
    sleep 0.05
  done
  [[ -s "$tmp/display" ]] || fail "Xvfb did not report a display within 10 s"
  export DISPLAY=":$(tr -d '[:space:]' <"$tmp/display")"
  export KX_BACKEND=sdl
  unset SDL_VIDEODRIVER
}
