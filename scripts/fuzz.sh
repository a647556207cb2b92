#!/usr/bin/env bash
# Builds a fuzz target with clang, libFuzzer and the address and undefined-behaviour
# sanitizers, and runs it from its seed folder in the repository.
#   scripts/fuzz.sh [target] [runs]      e.g. scripts/fuzz.sh delimited 200000
# Targets: delimited (text import), access (Access reading over raw files),
# accessedit (Access reading over the tests' sample Access database changed by
# small edits: each input is small, so the whole database is reached quickly),
# accesschild (the program's path through the helper process; one process per
# input, so slow). The Access targets start from the sample database the tests
# write (tests/testsupport/AccessSample.h).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
target="${1:-delimited}"
runs="${2:-200000}"
jobs="${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}"
build="${FUZZ_BUILD_DIR:-build-fuzz}"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DDORVANE_SANITIZE=ON -DDORVANE_FUZZ=ON -DDORVANE_TESTS=OFF -DDORVANE_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$jobs" --target "fuzz_$target"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
seeds="fuzz/corpus/$target"
case "$target" in
  access|accesschild)
    # Seeds: the tests' sample database, written by their own writer of Access 97
    # files, and a copy of it cut at a third.
    cmake --build "$build" -j"$jobs" --target dorvane-access-seed dorvane-access-reader
    seeds="$work/seeds"
    mkdir -p "$seeds"
    "$build/bin/dorvane-access-seed" "$seeds/sample.mdb"
    head -c "$(( $(stat -c %s "$seeds/sample.mdb") / 3 ))" "$seeds/sample.mdb" > "$seeds/sample-cut.mdb"
    export DORVANE_ACCESS_READER="$here/$build/bin/dorvane-access-reader"
    ;;
  accessedit)
    # The sample database is read once; seeds: no edit, a cut at a third, and a
    # few edits.
    cmake --build "$build" -j"$jobs" --target dorvane-access-seed
    database="$work/sample.mdb"
    "$build/bin/dorvane-access-seed" "$database"
    export DORVANE_FUZZ_DATABASE="$database"
    seeds="$work/seeds"
    mkdir -p "$seeds"
    third=$(( $(stat -c %s "$database") / 3 ))
    printf '\x00\x00\x00\x00' > "$seeds/whole"
    printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((third & 255)) $((third >> 8 & 255)) $((third >> 16 & 255)) \
      $((third >> 24 & 255)))" > "$seeds/cut"
    printf '\x00\x00\x00\x00\x00\x08\x00\x00\x04\xff\xff\xff\xff\x00\x10\x00\x00\x02\x00\x00' > "$seeds/edits"
    ;;
esac
mkdir -p "$work/corpus"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
"$build/bin/fuzz_$target" -runs="$runs" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    ${FUZZ_FLAGS:-} "$work/corpus" "$seeds"
