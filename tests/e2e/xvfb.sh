# Sourced by the end-to-end scripts: start_xvfb starts a virtual X server on a free display,
# waits until it accepts clients and exports DISPLAY for the SDL backend. It expects the
# caller's `tmp` folder and `fail` function, and sets `xvfb` to the server's process id (the
# caller's cleanup ends it).
start_xvfb() {
  # The server writes its display number into a file of its own: the shell opens the file
  # for the server only once the background job runs, so a file used before could still be
  # read with the last server's number (or, emptied meanwhile, with none).
  xvfb_runs=$((${xvfb_runs:-0} + 1))
  local display="$tmp/display.$xvfb_runs"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp 3>"$display" 2>"$tmp/xvfb.err" &
  xvfb=$!
  for _ in $(seq 200); do
    [[ -s "$display" ]] && break
    kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start: $(cat "$tmp/xvfb.err")"
    sleep 0.05
  done
  [[ -s "$display" ]] || fail "Xvfb did not report a display within 10 s"
  export DISPLAY=":$(tr -d '[:space:]' <"$display")"
  export KX_BACKEND=sdl
  unset SDL_VIDEODRIVER
}
