#!/usr/bin/env bash
# Measures what Dorvane costs the processor while it sits idle: started in a data
# folder of its own (so "Events for Today:" shows at start), on a virtual X server
# of its own with openbox managing the windows, left to settle, then measured
# over SECONDS seconds beside a bare Qt window (dorvane_bare_window, no timer)
# measured in the same seconds. The figure is the processor time each took, as a
# share of one core; the goal is Dorvane at 0.05 % at most.
#
#   scripts/bench-idle.sh [BUILD_DIR] [SECONDS]
# BUILD_DIR (default build-bench) holds bin/Dorvane and bin/dorvane_bare_window;
# SECONDS defaults to 120; DORVANE_IDLE_SETTLE sets the seconds left to settle
# (default 15). The processor time is read with perf stat (its
# task-clock) where perf can watch a running program, else from /proc (in
# hundredths of a second).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build-bench}" && pwd)"
seconds="${2:-120}"
settle=${DORVANE_IDLE_SETTLE:-15}
goal=0.05
bin="$build/bin"
for program in Dorvane dorvane_bare_window; do
  [ -x "$bin/$program" ] || { echo "bench-idle: $bin/$program is missing; build it first" >&2; exit 2; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
  # A program ended by the signal reports it: no reason to stop ending the rest.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[$i]}" 2>/dev/null || true
    wait "${pids[$i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "bench-idle: the X server did not start" >&2; exit 2; }
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
if command -v openbox >/dev/null; then
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
fi

mkdir -p "$work/data" "$work/config"
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$bin/Dorvane" >"$work/dorvane.log" 2>&1 &
dorvane=$!
pids+=("$dorvane")
"$bin/dorvane_bare_window" >"$work/bare.log" 2>&1 &
bare=$!
pids+=("$bare")

# Left to settle: the start's work beside the window (the planner file's check,
# the day marks) is done well within it.
sleep "$settle"
for pid in "$dorvane" "$bare"; do
  kill -0 "$pid" 2>/dev/null || { echo "bench-idle: a program ended before it was measured" >&2; exit 2; }
done

# Processor milliseconds of each of the pids over the next $seconds seconds.
use_perf=0
if command -v perf >/dev/null && perf stat -x, -e task-clock -p "$bare" -- sleep 0.1 >/dev/null 2>"$work/probe" &&
  grep -q ',msec,task-clock' "$work/probe"; then
  use_perf=1
fi
ticks_ms() {  # utime + stime of a pid, in milliseconds
  awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($12 + $13) * 1000 / hz }' "/proc/$1/stat"
}
if [ "$use_perf" = 1 ]; then
  how="perf stat task-clock"
  perf stat -x, -e task-clock -p "$dorvane" -o "$work/dorvane.perf" -- sleep "$seconds" &
  p1=$!
  perf stat -x, -e task-clock -p "$bare" -o "$work/bare.perf" -- sleep "$seconds" &
  p2=$!
  wait "$p1" "$p2"
  dorvane_ms="$(awk -F, '$3 == "task-clock" { print $1 }' "$work/dorvane.perf")"
  bare_ms="$(awk -F, '$3 == "task-clock" { print $1 }' "$work/bare.perf")"
else
  how="/proc/<pid>/stat utime+stime"
  d0="$(ticks_ms "$dorvane")"
  b0="$(ticks_ms "$bare")"
  sleep "$seconds"
  dorvane_ms="$(awk -v a="$d0" -v b="$(ticks_ms "$dorvane")" 'BEGIN { print b - a }')"
  bare_ms="$(awk -v a="$b0" -v b="$(ticks_ms "$bare")" 'BEGIN { print b - a }')"
fi
# A program not counted at all (perf's "<not counted>") ran not once.
case "$dorvane_ms" in '' | '<not'*) dorvane_ms=0 ;; esac
case "$bare_ms" in '' | '<not'*) bare_ms=0 ;; esac

awk -v d="$dorvane_ms" -v b="$bare_ms" -v s="$seconds" -v goal="$goal" -v how="$how" -v settle="$settle" 'BEGIN {
  dp = d / (s * 1000) * 100; bp = b / (s * 1000) * 100
  printf "idle over %d s (%s), after %d s to settle:\n", s, how, settle
  printf "  %-34s %9.1f ms  %7.4f %% of a core\n", "Dorvane, empty data folder", d, dp
  printf "  %-34s %9.1f ms  %7.4f %% of a core\n", "bare Qt window, no timer", b, bp
  printf "%-44s %7.4f %%  goal %.2f %%%s\n", "idle processor use of Dorvane", dp, goal, dp <= goal ? "" : "  NOT MET"
}'
