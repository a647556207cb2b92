# Sourced by the whole-program benchmarks: a virtual X server of their own
# (Xvfb picks a free display, so parallel runs never share one) with openbox
# managing the windows where it is installed, and the exit trap that ends
# what they started.
#
#   start_virtual_display NAME WORK
# NAME prefixes the messages; WORK is a folder for the server's files. The
# server's and the window manager's pids are appended to the caller's `pids`
# array, for the caller to end; DISPLAY is exported.
start_virtual_display() {
  local name="$1" work="$2"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "$name: the X server did not start" >&2; exit 2; }
  export DISPLAY=":$(cat "$work/display")"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  if command -v openbox >/dev/null; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
  fi
}

# Ends the programs in the caller's `pids`, the last started first, and removes
# the folder WORK.
#
#   end_started_programs WORK
end_started_programs() {
  local work="$1" i
  # A program ended by the signal reports it: no reason to stop ending the rest.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[$i]}" 2>/dev/null || true
    wait "${pids[$i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
