#!/usr/bin/env bash
# Times Dorvane's whole-process start: from the process's start to the first
# frame that shows the main window's content, on a virtual X server of its own
# with openbox managing the windows. Three kinds of start run in turns, in a changing order each round:
#   data   both books of 30,000 entries and a planner of 100,000 appointments
#   empty  a data folder the program has made for itself, and nothing else
#   bare   a Qt window with one label (dorvane_bare_window), the least any start is
# Each round gives the ratios data/empty and empty/bare from its own three starts;
# the medians of the rounds are printed with the least and the greatest.
#
#   scripts/bench-start.sh [BUILD_DIR] [ROUNDS]
# BUILD_DIR (default build-bench) holds bin/Dorvane, bin/dorvane_bench,
# bin/dorvane_start_watch and bin/dorvane_bare_window; ROUNDS defaults to 15.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build-bench}" && pwd)"
rounds="${2:-15}"
bin="$build/bin"
for program in Dorvane dorvane_bench dorvane_start_watch dorvane_bare_window; do
  [ -x "$bin/$program" ] || { echo "bench-start: $bin/$program is missing; build it first" >&2; exit 2; }
done

# shellcheck source=scripts/virtual-display.sh
. "$here/scripts/virtual-display.sh"
work="$(mktemp -d)"
pids=()
trap 'end_started_programs "$work"' EXIT
start_virtual_display bench-start "$work"

mkdir -p "$work/empty/data" "$work/empty/config" "$work/data"
"$bin/dorvane_bench" --write-start-home "$work/data" >/dev/null

# Milliseconds from the start of one kind to its first frame with content. The
# main window's whole title is watched: a message box at start is titled "Ruq Tavrel & K.I.V.".
start() {
  case "$1" in
    bare) "$bin/dorvane_start_watch" "Bare Qt window" "$bin/dorvane_bare_window" ;;
    *) XDG_DATA_HOME="$work/$1/data" XDG_CONFIG_HOME="$work/$1/config" \
         "$bin/dorvane_start_watch" "Ruq Tavrel & Kivorama" "$bin/Dorvane" ;;
  esac
}

# One start of each, not counted: the program's first start in a data folder
# makes what it lacks, and the files come into the page cache.
for kind in bare empty data; do start "$kind" >/dev/null; done

orders=("bare empty data" "empty data bare" "data bare empty" "bare data empty" "data empty bare" "empty bare data")
printf '%-6s %10s %10s %10s %12s %12s\n' round bare_ms empty_ms data_ms data/empty empty/bare
for round in $(seq "$rounds"); do
  declare -A ms=()
  for kind in ${orders[$(( (round - 1) % ${#orders[@]} ))]}; do ms[$kind]="$(start "$kind")"; done
  echo "$round ${ms[bare]} ${ms[empty]} ${ms[data]}"
done | awk '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function report(title, a, n, goal,   m, lo, hi, i) {
    lo = hi = a[1]
    for (i = 2; i <= n; i++) { if (a[i] < lo) lo = a[i]; if (a[i] > hi) hi = a[i] }
    m = median(a, n)
    printf "%-44s %6.2fx (%.2fx - %.2fx)  goal %.1fx%s\n", title, m, lo, hi, goal, m <= goal ? "" : "  NOT MET"
  }
  {
    n++; bare[n] = $2; empty[n] = $3; data[n] = $4; de[n] = $4 / $3; eb[n] = $3 / $2
    printf "%-6s %10.1f %10.1f %10.1f %11.2fx %11.2fx\n", $1, $2, $3, $4, de[n], eb[n]
    fflush()
  }
  END {
    if (!n) exit 1
    printf "\nmedian ms: bare %.1f, empty %.1f, data %.1f\n", median(bare, n), median(empty, n), median(data, n)
    report("whole-process start, data / empty", de, n, 1.1)
    report("whole-process start, empty / bare Qt window", eb, n, 1.3)
  }'
