#!/usr/bin/env bash
# Times how long a copy of the program waits for the settings store's write lock
# that another copy holds, on a machine kept busy. One driver (tools/
# durability_driver.cpp) holds the lock for a minute; LOAD busy loops keep every
# processor at work; a second driver then writes a setting through the program's
# own code and says how long it waited before it gave up and told the user.
#
# usage: scripts/lock-wait.sh [LOAD]   (LOAD: busy loops, two per processor unless given)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
load="${1:-$(( $(nproc) * 2 ))}"

# shellcheck source=scripts/durability-driver.sh
. "$here/scripts/durability-driver.sh"

work="$(mktemp -d /tmp/dorvane-lock-wait.XXXXXX)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

"$driver" hold-lock "$work" 60 >"$work/hold.log" 2>&1 &
pids+=($!)
disown
until grep -qx holding "$work/hold.log"; do sleep 0.05; done
for _ in $(seq 1 "$load"); do
  ( while :; do :; done ) &
  pids+=($!)
  disown
done
sleep 1
echo "busy loops: $load on $(nproc) processors"
"$driver" lock-wait "$work"
