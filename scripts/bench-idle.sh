#!/usr/bin/env bash
# Measures what Dorvane costs the processor while it sits idle: COPIES copies,
# each started in a data folder of its own (so "Events for Today:" shows at
# start), on a virtual X server of their own with openbox managing the windows,
# left to settle, then measured over the same SECONDS seconds beside a bare Qt
# window (dorvane_bare_window, no timer). The figure is the processor time each
# took, as a share of one core: the median of the copies, with the least and the
# greatest, since one idle wake-up on a virtual machine may cost ten times
# another. The goal is the median at 0.05 % at most.
#
#   scripts/bench-idle.sh [BUILD_DIR] [SECONDS] [COPIES]
# BUILD_DIR (default build-bench) holds bin/Dorvane and bin/dorvane_bare_window;
# SECONDS defaults to 120 and COPIES to 5; DORVANE_IDLE_SETTLE sets the seconds
# left to settle (default 15). The processor time is read with perf stat (its
# task-clock) where perf can watch a running program, else from /proc (in
# hundredths of a second).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build-bench}" && pwd)"
seconds="${2:-120}"
copies="${3:-5}"
settle=${DORVANE_IDLE_SETTLE:-15}
goal=0.05
bin="$build/bin"
for program in Dorvane dorvane_bare_window; do
  [ -x "$bin/$program" ] || { echo "bench-idle: $bin/$program is missing; build it first" >&2; exit 2; }
done

# shellcheck source=scripts/virtual-display.sh
. "$here/scripts/virtual-display.sh"
work="$(mktemp -d)"
pids=()
trap 'end_started_programs "$work"' EXIT
start_virtual_display bench-idle "$work"

dorvanes=()
for copy in $(seq "$copies"); do
  mkdir -p "$work/$copy/data" "$work/$copy/config"
  XDG_DATA_HOME="$work/$copy/data" XDG_CONFIG_HOME="$work/$copy/config" "$bin/Dorvane" >"$work/dorvane$copy.log" 2>&1 &
  dorvanes+=($!)
  pids+=($!)
done
"$bin/dorvane_bare_window" >"$work/bare.log" 2>&1 &
bare=$!
pids+=("$bare")

# Left to settle: the start's work beside the window (the planner file's check,
# the day marks) is done well within it.
sleep "$settle"
for pid in "${dorvanes[@]}" "$bare"; do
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
measure() {  # processor milliseconds of pid $1 over the seconds, into file $2
  if [ "$use_perf" = 1 ]; then
    perf stat -x, -e task-clock -p "$1" -o "$2.perf" -- sleep "$seconds"
    awk -F, '$3 == "task-clock" { print $1 }' "$2.perf" >"$2"
  else
    local t0
    t0="$(ticks_ms "$1")"
    sleep "$seconds"
    awk -v a="$t0" -v b="$(ticks_ms "$1")" 'BEGIN { print b - a }' >"$2"
  fi
}
how="/proc/<pid>/stat utime+stime"
[ "$use_perf" = 1 ] && how="perf stat task-clock"
waits=()
for i in "${!dorvanes[@]}"; do
  measure "${dorvanes[$i]}" "$work/ms.$i" &
  waits+=($!)
done
measure "$bare" "$work/ms.bare" &
waits+=($!)
wait "${waits[@]}"
# A program not counted at all (perf's "<not counted>") ran not once.
read_ms() {
  local v
  v="$(cat "$1")"
  case "$v" in '' | '<not'*) v=0 ;; esac
  echo "$v"
}
dorvane_ms="$(for i in "${!dorvanes[@]}"; do read_ms "$work/ms.$i"; done | sort -g | tr '\n' ' ')"
bare_ms="$(read_ms "$work/ms.bare")"

awk -v list="$dorvane_ms" -v b="$bare_ms" -v s="$seconds" -v goal="$goal" -v how="$how" -v settle="$settle" 'BEGIN {
  n = split(list, d, " ")
  m = n % 2 ? d[(n + 1) / 2] : (d[n / 2] + d[n / 2 + 1]) / 2
  share = 1 / (s * 1000) * 100
  printf "idle over %d s (%s), after %d s to settle, %d copies:\n", s, how, settle, n
  printf "  %-34s %9.1f ms  %7.4f %% of a core  (least %.4f %%, greatest %.4f %%)\n", "Dorvane, empty data folder, median", m, m * share, d[1] * share, d[n] * share
  printf "  %-34s %9.1f ms  %7.4f %% of a core\n", "bare Qt window, no timer", b, b * share
  printf "%-44s %7.4f %%  goal %.2f %%%s\n", "idle processor use of Dorvane", m * share, goal, m * share <= goal ? "" : "  NOT MET"
}'
