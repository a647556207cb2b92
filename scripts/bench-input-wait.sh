#!/usr/bin/env bash
# Times how long Dorvane keeps a person's clicks waiting while a long print job
# runs. Each job is the complete report of a 30,000-entry book (Ctrl+R, Print)
# in a freshly started program, on a virtual X server of its own with openbox,
# while LOOPS busy loops load the machine. A person clicks throughout: the
# pointer presses on the File menu, waits for the menu, closes it with Escape
# and presses again EVERY ms later. Each press is timed from the press to the
# map of the menu it opens.
#   - The program's first press opens its first menu, which is drawn then; it
#     is shown alone.
#   - Then the presses go on for NOJOB seconds with no job running: the waits
#     the load alone causes.
#   - Then Print is clicked, and the presses go on from DELAY ms after that
#     click until the job's PDF is written: the waits during the job, its
#     first second (reading, sorting and the first layout) shown apart.
# Prints each job's figures, then the median and the greatest wait with no job
# and during the jobs, and the load the jobs ran at; then the goals: at one
# busy loop per processor every press answered within 100 ms, and at any load
# no press during a job waiting longer than the greatest wait with no job.
#
#   scripts/bench-input-wait.sh [BUILD_DIR] [JOBS]
# BUILD_DIR (default build-bench) holds bin/Dorvane, bin/dorvane_bench and
# bin/dorvane_input_wait; JOBS defaults to 12. From the environment: LOOPS
# (busy loops, default one per processor), EVERY (default 40), DELAY
# (default 30) and NOJOB (default 6).
set -euo pipefail
shopt -s nullglob

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build-bench}" && pwd)"
jobs="${2:-12}"
delay="${DELAY:-30}"
every="${EVERY:-40}"
nojob="${NOJOB:-6}"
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
# The load settles near the loops' number (and what else runs) within a minute
# or two; the jobs start once it has reached most of it.
for _ in $(seq 120); do awk -v l="$(load)" -v n="$loops" 'BEGIN { exit !(l >= 0.8 * n) }' && break; sleep 1; done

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

# One job: start the program, press through NOJOB seconds with no job, open
# the print dialog with Ctrl+R, click Print and press until the PDF is written.
# Prints the job's number, the load, the first press, then the waits with no
# job and the waits during the job, each run of waits after a "|"; a press that
# opened no menu within a minute ends its run with "missed".
job() {
  local n="$1" program main dialog first x y before stop="$work/stop" idle pages
  rm -rf "$work/home" "$stop"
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
  first="$("$bin/dorvane_input_wait" "$fileX" "$fileY")" || first=missed
  (sleep "$nojob"; touch "$stop") &
  local watch=$!
  idle="$("$bin/dorvane_input_wait" --every "$every" "$stop" "$fileX" "$fileY" | tr '\n' ' ')" || idle+=" missed"
  wait "$watch"
  rm -f "$stop"
  xdotool windowactivate --sync "$main" key ctrl+r
  dialog="$(window_named Print)"
  sleep 0.5
  read -r x y < <(origin "$dialog")
  local pdfs
  pdfs=("$work"/out/*.pdf)
  before=${#pdfs[@]}
  # The job has ended once its PDF is in the folder. The watch polls with the
  # shell's own commands: a process started at each poll (find, wc, sleep)
  # would load the machine during the jobs alone, and the waits during the
  # jobs would be measured against a heavier load than the waits without one.
  (
    exec 9<> <(:)
    while pdfs=("$work"/out/*.pdf) && [ "${#pdfs[@]}" -eq "$before" ] && kill -0 "$program" 2>/dev/null; do
      read -r -t 0.05 -u 9 _ || true
    done
    touch "$stop"
  ) &
  watch=$!
  # Its Print button: 2400, 240 twips in, 855 x 375 twips, at 15 twips a pixel.
  pages="$("$bin/dorvane_input_wait" --first $((x + 188)) $((y + 28)) "$delay" --every "$every" "$stop" "$fileX" "$fileY" | tr '\n' ' ')" || pages+=" missed"
  wait "$watch"
  kill -0 "$program" 2>/dev/null || { echo "bench-input-wait: the program ended during job $n" >&2; exit 1; }
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  echo "$n $(load) $first | $idle | $pages"
}

printf '%-4s %6s %9s %8s %9s %8s %9s %9s\n' job load first_ms no_job max_ms job max_ms first_s_max
for n in $(seq "$jobs"); do job "$n"; done | awk -v every="$every" -v delay="$delay" -v loops="$loops" -v cores="$(nproc)" '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function greatest(a, n,   i, m) { m = a[1]; for (i = 2; i <= n; i++) if (a[i] > m) m = a[i]; return m }
  function minimum(a, n,   i, m) { m = a[1]; for (i = 2; i <= n; i++) if (a[i] < m) m = a[i]; return m }
  {
    split($0, part, "|")
    split(part[1], head, " ")
    jobs++; load[jobs] = head[2]
    if (head[3] == "missed") missed++; else firsts[++firstCount] = head[3]
    k = split(part[2], w, " "); most = 0
    for (i = 1; i <= k; i++) { if (w[i] == "missed") { missed++; continue } idle[++idleCount] = w[i]; if (w[i] > most) most = w[i] }
    idleMost = most; idlePresses = k
    k = split(part[3], w, " "); most = 0; t = delay; firstMost = 0
    for (i = 1; i <= k; i++) {
      if (w[i] == "missed") { missed++; continue }
      during[++duringCount] = w[i]; if (w[i] > most) most = w[i]
      if (t < 1000) { soon[++soonCount] = w[i]; if (w[i] > firstMost) firstMost = w[i] }
      t += w[i] + every
    }
    printf "%-4s %6.2f %9s %8d %9.1f %8d %9.1f %9.1f\n", head[1], head[2], head[3], idlePresses, idleMost, k, most, firstMost
    fflush()
  }
  END {
    if (!jobs) exit 1
    printf "\nload %.2f - %.2f over %d jobs, a press every %d ms\n", minimum(load, jobs), greatest(load, jobs), jobs, every
    if (firstCount) printf "first press of a program:    median %.1f ms, greatest %.1f ms\n", median(firsts, firstCount), greatest(firsts, firstCount)
    if (idleCount) printf "no job running:              median %.1f ms, greatest %.1f ms (%d presses)\n", median(idle, idleCount), greatest(idle, idleCount), idleCount
    if (duringCount) printf "during the jobs:             median %.1f ms, greatest %.1f ms (%d presses)\n", median(during, duringCount), greatest(during, duringCount), duringCount
    if (soonCount) printf "  in their first second:     median %.1f ms, greatest %.1f ms (%d presses)\n", median(soon, soonCount), greatest(soon, soonCount), soonCount
    if (missed) printf "presses that opened no menu within a minute: %d\n", missed
    if (duringCount && idleCount) {
      most = greatest(during, duringCount); calm = greatest(idle, idleCount)
      if (loops <= cores)
        printf "goal, every press within 100 ms at this load: %s\n", (most <= 100 && greatest(idle, idleCount) <= 100 && !missed) ? "met" : "not met"
      printf "goal, no press during a job waits longer than with no job: %s\n", most <= calm ? "met" : sprintf("not met, %.1f ms longer", most - calm)
    }
  }'
