#!/usr/bin/env bash
# Times how long Dorvane keeps a person's click waiting while a long print job
# runs. Each job is the complete report of a 30,000-entry book (Ctrl+R, Print)
# in a freshly started program, on a virtual X server of its own with openbox,
# while busy loops keep the machine's load at 8 or more. The pointer presses on
# the File menu DELAY ms after the click on Print (the job's start: the book is
# read, sorted and laid out), and then again and again until the job's PDF is
# written (its pages), a fifth of a second after the last one's menu was
# closed; each press is timed to the map of the menu it opens. Before the job,
# one press opens the menu with no job running: a program's first menu is drawn
# then, so the presses timed during the job show the job's hold on the window,
# and that first press shows what the first drawing costs alone.
# Prints each job's figures, then the median and the greatest wait with no job,
# at the start and during the pages, and the load the jobs ran at.
#
#   scripts/bench-input-wait.sh [BUILD_DIR] [JOBS]
# BUILD_DIR (default build-bench) holds bin/Dorvane, bin/dorvane_bench and
# bin/dorvane_input_wait; JOBS defaults to 12. DELAY (default 30) and LOOPS
# (busy loops, default one per processor) come from the environment.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build-bench}" && pwd)"
jobs="${2:-12}"
delay="${DELAY:-30}"
loops="${LOOPS:-$(nproc)}"
bin="$build/bin"
for program in Dorvane dorvane_bench dorvane_input_wait; do
  [ -x "$bin/$program" ] || { echo "bench-input-wait: $bin/$program is missing; build it first" >&2; exit 2; }
done
for tool in xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "bench-input-wait: $tool is missing" >&2; exit 2; }
done

# shellcheck source=scripts/virtual-display.sh
. "$here/scripts/virtual-display.sh"
work="$(mktemp -d)"
pids=()
trap 'end_started_programs "$work"' EXIT
start_virtual_display bench-input-wait "$work"

# Both books of 30,000 entries; jobs print to PDF files in their own folder (no
# printer is installed on the virtual display). Each job starts the program
# afresh on a copy of this home.
"$bin/dorvane_bench" --write-start-home "$work/first" >/dev/null
mkdir -p "$work/out"
printf 'XDG_DOCUMENTS_DIR="%s"\n' "$work/out" >"$work/first/config/user-dirs.dirs"

for _ in $(seq "$loops"); do
  (while :; do :; done) &
  pids+=($!)
done
load() { cut -d' ' -f1 /proc/loadavg; }
for _ in $(seq 120); do awk -v l="$(load)" 'BEGIN { exit !(l >= 8) }' && break; sleep 1; done

# The first visible window whose title is exactly $1.
window_named() {
  xdotool search --sync --onlyvisible --name "^$1\$" | head -1
}

# The top left corner of a window's content on the screen: "X Y".
origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'
}

# The program's own windows that may open at its start (today's events) are
# closed, as a person would, before the job.
close_start_windows() {
  local w
  for _ in $(seq 20); do
    w="$(xdotool search --onlyvisible --name '^Events for Today' 2>/dev/null | head -1 || true)"
    [ -n "$w" ] && break
    sleep 0.1
  done
  [ -n "$w" ] && xdotool windowactivate --sync "$w" key --clearmodifiers alt+F4
  sleep 0.5
}

# One job: start the program, open the print dialog with Ctrl+R, click Print and
# time the presses on the File menu until the PDF is written. Prints the load,
# the wait at the start and the waits during the pages.
job() {
  local n="$1" program main dialog idle start pages=() ms x y
  rm -rf "$work/home"
  cp -a "$work/first" "$work/home"
  XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" "$bin/Dorvane" >"$work/program.log" 2>&1 &
  program=$!
  window_named 'Ruq Tavrel & Kivorama' >/dev/null
  sleep 1
  close_start_windows
  # Found by its whole title once the program has settled: on a busy machine a
  # window found at the program's start was once gone (BadWindow) before the
  # press on it.
  main="$(window_named 'Ruq Tavrel & Kivorama')"
  read -r x y < <(origin "$main")
  # The File menu is the menu bar's first title, at the top left of the window.
  local fileX=$((x + 20)) fileY=$((y + 10))
  idle="$("$bin/dorvane_input_wait" "$fileX" "$fileY")" || idle=missed
  sleep 0.2
  xdotool windowactivate --sync "$main" key ctrl+r
  dialog="$(window_named Print)"
  sleep 0.5
  read -r x y < <(origin "$dialog")
  # Its Print button: 2400, 240 twips in, 855 x 375 twips, at 15 twips a pixel.
  local before
  before="$(find "$work/out" -name '*.pdf' | wc -l)"
  # A press that opened no menu within a minute is counted as missed.
  start="$("$bin/dorvane_input_wait" --first $((x + 188)) $((y + 28)) "$delay" "$fileX" "$fileY")" || start=missed
  while [ "$start" != missed ] && [ "$(find "$work/out" -name '*.pdf' | wc -l)" -eq "$before" ]; do
    kill -0 "$program" 2>/dev/null || { echo "bench-input-wait: the program ended during job $n" >&2; exit 1; }
    sleep 0.2
    ms="$("$bin/dorvane_input_wait" "$fileX" "$fileY")" || ms=missed
    pages+=("$ms")
  done
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  echo "$n $(load) $idle $start ${pages[*]}"
}

printf '%-4s %6s %10s %10s %8s %10s\n' job load idle_ms start_ms presses pages_max
for n in $(seq "$jobs"); do job "$n"; done | awk '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function greatest(a, n,   i, m) { m = a[1]; for (i = 2; i <= n; i++) if (a[i] > m) m = a[i]; return m }
  {
    jobs++; load[jobs] = $2
    if ($3 == "missed") missed++; else idle[++idled] = $3
    if ($4 == "missed") missed++; else start[++started] = $4
    most = 0
    for (i = 5; i <= NF; i++) {
      if ($i == "missed") { missed++; continue }
      pages[++presses] = $i; if ($i > most) most = $i
    }
    printf "%-4s %6.2f %10s %10s %8d %10.1f\n", $1, $2, $3, $4, NF - 4, most
    fflush()
  }
  END {
    if (!jobs) exit 1
    printf "\nload %.2f - %.2f over %d jobs\n", minimum(load, jobs), greatest(load, jobs), jobs
    if (idled) printf "first press, no job running: median %.1f ms, greatest %.1f ms\n", median(idle, idled), greatest(idle, idled)
    if (started) printf "wait at the start of a job:  median %.1f ms, greatest %.1f ms\n", median(start, started), greatest(start, started)
    if (presses) printf "wait during the pages:       median %.1f ms, greatest %.1f ms (%d presses)\n", median(pages, presses), greatest(pages, presses), presses
    if (missed) printf "presses that opened no menu within a minute: %d\n", missed
  }
  function minimum(a, n,   i, m) { m = a[1]; for (i = 2; i <= n; i++) if (a[i] < m) m = a[i]; return m }'
