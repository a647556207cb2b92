#!/usr/bin/env bash
# Cuts the power under the program's saves and checks that nothing reported saved
# was lost. Needs root and a loop device. Each try makes a small ext4 file system
# in a file, mounts it through a loop device, lets the driver (tools/
# durability_driver.cpp) save into it through the program's own code, shuts the
# file system down at once without writing its journal, as a power cut leaves a
# disk, mounts it again (the journal is replayed) and reads back what it kept.
#
# usage: scripts/power-cut.sh KIND [WHEN] [TRIES] [MIN MAX]
#   KIND  reminders  20 to-do tasks added to the settings store
#         planner    3 planner blocks stored
#         entry      book entries saved one by one (2000 of them)
#         import     a text import of 150,000 rows into a book holding 50 entries
#         alarm      43 alarms ringing into the pop-up a minute apart, each fifth
#                    answering it (OK and a 5-minute snooze in turn)
#   WHEN  after      the cut comes MIN..MAX seconds after the last save was reported
#         during     the cut comes MIN..MAX seconds after the saving began
#         kill       no cut: the driver is killed (kill -9) MIN..MAX seconds after
#                    the saving began, as a crash would end the program
#   The delay of each try is drawn evenly from MIN..MAX.
#
# A try is "kept" when every save the driver reported done before the cut is read
# back afterwards, and the entries a book held before an import are all there.
# An alarm is read back when the next start shows it, or a snooze stored it
# again; one whose pop-up was reported answered with OK must not come back, and
# none may come back twice.
# Each try's lines and the tally go to the output; the exit code is 1 when any
# try lost something. Runs outside the test suite: it needs root.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kind="${1:?usage: $0 reminders|planner|entry|import|alarm [after|during|kill] [tries] [min max]}"
when="${2:-after}"
tries="${3:-10}"
case "$kind" in
  reminders) count=20;     min_default=0.2; max_default=12 ;;
  planner)   count=3;      min_default=0;   max_default=2 ;;
  entry)     count=2000;   min_default=0.2; max_default=3 ;;
  import)    count=150000; min_default=0;   max_default=0.5 ;;
  alarm)     count=43;     min_default=0.2; max_default=4 ;;
  *) echo "unknown kind $kind" >&2; exit 2 ;;
esac
min="${4:-$min_default}"
max="${5:-$max_default}"

[ "$(id -u)" -eq 0 ] || { echo "power-cut.sh needs root (mount, losetup)" >&2; exit 2; }
losetup -f >/dev/null 2>&1 || { echo "no free loop device: this machine cannot run the power-cut test" >&2; exit 2; }
# The file system is mounted in a mount namespace of the script's own. A mount
# namespace made meanwhile by another program (a test's private mount, say)
# would otherwise copy the mount and keep the shut-down file system alive past
# the unmount, and the next mount would find it still shut down.
if [ -z "${DORVANE_POWER_CUT_NAMESPACE:-}" ]; then
  DORVANE_POWER_CUT_NAMESPACE=1 exec unshare -m --propagation private "$0" "$@"
fi

# shellcheck source=scripts/durability-driver.sh
. "$here/scripts/durability-driver.sh"

work="$(mktemp -d /tmp/dorvane-power-cut.XXXXXX)"
image="$work/disk.img"
mnt="$work/mnt"
mkdir -p "$mnt"
loop=""
pid=""

cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  mountpoint -q "$mnt" && umount "$mnt" || true
  [ -n "$loop" ] && losetup -d "$loop" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

delay() { awk -v a="$min" -v b="$max" -v r="$RANDOM" 'BEGIN { printf "%.2f", a + (b - a) * r / 32767 }'; }

# Waits until the driver's log holds the line, or the driver has ended.
wait_for() {
  while ! grep -qx "$1" "$2" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
}

kept_tries=0
for try in $(seq 1 "$tries"); do
  rm -f "$image"
  truncate -s 512M "$image"
  mkfs.ext4 -q -F "$image"
  loop="$(losetup -f --show "$image")"
  mount -t ext4 "$loop" "$mnt"
  home="$mnt/home"
  mkdir -p "$home"
  before="$work/before.log"
  : >"$before"
  if [ "$kind" = import ]; then
    # The book holds entries before the import, all on the disk.
    "$driver" entry "$home" 50 >"$before" 2>&1 &
    pid=$!
    wait_for reported "$before" || { cat "$before"; exit 1; }
    kill -9 "$pid"; wait "$pid" 2>/dev/null || true; pid=""
    sync
  fi
  log="$work/driver.log"
  "$driver" "$kind" "$home" "$count" >"$log" 2>&1 &
  pid=$!
  d="$(delay)"
  if [ "$when" = after ]; then
    wait_for reported "$log" || { echo "the driver ended early:"; cat "$log"; exit 1; }
  elif [ "$kind" = import ]; then
    wait_for importing "$log" || { echo "the driver ended early:"; cat "$log"; exit 1; }
  fi
  sleep "$d"
  # What was reported before the cut. A real power cut stops the program with
  # the disk; the shutdown does not, and a sync under way as it comes may still
  # return, so a save reported after the cut began counts for nothing.
  cp "$log" "$log.at-cut"
  # A driver whose save failed at the cut may have ended already.
  [ "$when" = kill ] || "$driver" cut "$mnt"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
  umount "$mnt"
  mount -t ext4 "$loop" "$mnt"
  check="$work/check.log"
  case "$kind" in
    reminders) "$driver" check-reminders "$home" >"$check" 2>&1 || true ;;
    planner)   "$driver" check-planner "$home" >"$check" 2>&1 || true ;;
    alarm)     "$driver" check-alarm "$home" >"$check" 2>&1 || true ;;
    *)         "$driver" check-book "$home" >"$check" 2>&1 || true ;;
  esac
  umount "$mnt"
  losetup -d "$loop"
  loop=""

  reported="$(cat "$before" "$log.at-cut" | sed -n 's/^saved //p' | sort -u)"
  kept="$(sed -n 's/^kept //p' "$check" | sort -u)"
  # Alarms whose OK was reported kept before the cut must not be read back;
  # those whose OK had begun, also after that, may be gone.
  answered="$(sed -n 's/^answered //p' "$log.at-cut" | sort -u)"
  answering="$(sed -n 's/^answering //p' "$log" | sort -u)"
  expected="$(comm -23 <(printf '%s\n' "$reported" | sed '/^$/d') <(printf '%s\n' "$answering" | sed '/^$/d'))"
  lostnames="$(comm -23 <(printf '%s\n' "$expected" | sed '/^$/d') <(printf '%s\n' "$kept" | sed '/^$/d'))"
  back="$(comm -12 <(printf '%s\n' "$answered" | sed '/^$/d') <(printf '%s\n' "$kept" | sed '/^$/d'))"
  twice="$(sed -n 's/^kept //p' "$check" | sort | uniq -d)"
  lostnames="$(printf '%s\n%s\n%s\n' "$lostnames" "$back" "$twice" | sed '/^$/d')"
  lost="$(printf '%s\n' "$lostnames" | sed '/^$/d' | wc -l)"
  nreported="$(printf '%s\n' "$reported" | sed '/^$/d' | wc -l)"
  summary="$(grep -E '^(items|unreadable)' "$check" | head -1 || true)"
  told="$(grep '^told:' "$check" | head -1 || true)"
  if [ "$lost" -eq 0 ] && ! grep -q '^unreadable' "$check"; then
    kept_tries=$((kept_tries + 1))
    verdict=kept
  else
    verdict=LOST
  fi
  echo "try $try: $when ${d}s: reported $nreported, lost $lost: $verdict; $summary${told:+; $told}"
  [ "$lost" -eq 0 ] || echo "  driver's last lines: $(grep -v XDG_RUNTIME "$log" | tail -3 | tr '\n' '|')"
  [ "$lost" -eq 0 ] || echo "  lost: $(printf '%s\n' "$lostnames" | sort -V | head -5 | tr '\n' ' ')$( [ "$lost" -le 5 ] || echo ...)"
done
echo "$kind $when: kept $kept_tries / tried $tries"
[ "$kept_tries" -eq "$tries" ]
