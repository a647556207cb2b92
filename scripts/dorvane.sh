#!/usr/bin/env bash
# Sets up a Debian machine for Dorvane, builds it, and either starts the program
# ("run"), runs every test ("test"), or runs every judged benchmark ("bench").
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-serialport-dev libqt6svg6 qt6-image-formats-plugins
  libsqlite3-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev libgl-dev mdbtools-dev
  fonts-liberation adwaita-icon-theme
  fonts-noto-cjk fonts-urw-base35 fonts-freefont-otf fonts-terminus-otb fonts-droid-fallback
  fonts-dejavu-core fonts-dejavu-extra fonts-noto-mono
  xvfb xauth poppler-utils qpdf mupdf-tools ghostscript
  clang libclang-rt-14-dev lld
  desktop-file-utils appstream
)

# What the benchmarks of the whole program need besides: a window manager on the
# virtual X server, its tools (xprop, xwininfo), a pointer and keys sent to the
# program's windows (xdotool), and perf to read the processor time of a program.
bench_packages=(openbox x11-utils xdotool libxcb1-dev linux-perf)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Writes to $1 a fontconfig configuration that sees the fonts of the set-up's
# font packages and no others (neither fonts installed besides nor a user's
# own), with the system's rules for them: the tests then draw and measure with
# the same faces on every machine. The build writes it (`fonts-conf`) and every
# test executable reads it, however the test is started. The file is replaced
# only when its text changes, and removed where no package lists a font folder
# (a machine without dpkg), so that the tests then see the machine's fonts.
write_setup_fonts_conf() {
  local conf="$1" p dirs
  dirs="$(for p in "${packages[@]}"; do
    case "$p" in fonts-*) dpkg -L "$p" 2>/dev/null ;; esac
  done | grep -E '^/usr/share/fonts/.*\.(ttf|ttc|otf|otb|pfb|pfa|t1|pcf|pcf\.gz)$' | xargs -r -n 1 dirname | sort -u)" || true
  if [ -z "$dirs" ]; then
    rm -f "$conf"
    return 0
  fi
  mkdir -p "$(dirname "$conf")/fontconfig-cache"
  {
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    echo '  <include ignore_missing="yes">/etc/fonts/conf.d</include>'
    echo '  <reset-dirs/>'
    for p in $dirs; do echo "  <dir>$p</dir>"; done
    echo '  <cachedir>/var/cache/fontconfig</cachedir>'
    echo "  <cachedir>$(cd "$(dirname "$conf")" && pwd)/fontconfig-cache</cachedir>"
    echo '</fontconfig>'
  } >"$conf.new"
  if cmp -s "$conf.new" "$conf"; then
    rm -f "$conf.new"
  else
    mv -f "$conf.new" "$conf"
  fi
}

jobs=$(nproc 2>/dev/null || echo 2)

case "${1:-}" in
  run)
    install_missing
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVANE_TESTS=OFF -DDORVANE_BENCH=OFF
    cmake --build build -j"$jobs"
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display found: starting Dorvane on a virtual X server."
      exec xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/Dorvane
    fi
    exec build/bin/Dorvane
    ;;
  test)
    install_missing
    cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DDORVANE_SANITIZE=ON
    cmake --build build-test -j"$jobs"
    export QT_QPA_PLATFORM=offscreen
    export ASAN_OPTIONS=detect_leaks=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    cd build-test
    ctest --output-on-failure -j"$jobs"
    ;;
  bench)
    # Every judged figure in one run, each printed as its median with the least
    # and the greatest: the ratios of the benchmarks, the whole-process start,
    # the idle program's processor use and the clicks' wait during reports. A
    # loaded machine moves the figures.
    packages+=("${bench_packages[@]}")
    install_missing
    cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVANE_TESTS=OFF
    cmake --build build-bench -j"$jobs"
    echo "== load: $(cut -d' ' -f1-3 /proc/loadavg) on $jobs cores"
    build-bench/bin/dorvane_bench
    scripts/bench-start.sh build-bench
    scripts/bench-idle.sh build-bench
    # The window's answer to clicks through first reports, at one busy loop
    # per processor (LOOPS, four times the processors, gives it at four).
    scripts/bench-input-wait.sh build-bench 8
    echo "== load: $(cut -d' ' -f1-3 /proc/loadavg) on $jobs cores"
    ;;
  fonts-conf)
    # The build's own step: see write_setup_fonts_conf.
    write_setup_fonts_conf "$2"
    ;;
  *)
    echo "usage: $0 run|test|bench" >&2
    exit 2
    ;;
esac
