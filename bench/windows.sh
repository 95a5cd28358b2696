#!/usr/bin/env bash
# Start-up and Refresh of the program beside a bare maximized Qt window that
# paints one colour, on Xvfb with openbox at 1920x1080, 3840x2160 and
# 5120x2880 (bench/bench_windows.cpp says what is measured).
#   bench/windows.sh [LAUNCHES] [REFRESHES] [SIZE...]
# Builds in Release in build-bench/ (CORVEL_BENCH_BUILD_DIR picks another
# folder). Defaults: 9 launches, 40 Refreshes each. Compare only ratios from
# one run, on an otherwise idle machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source tests/session/session.sh

launches=${1:-9}
refreshes=${2:-40}
shift $(($# < 2 ? $# : 2))
sizes=("$@")
((${#sizes[@]})) || sizes=(1920x1080 3840x2160 5120x2880)

build_dir=${CORVEL_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target corvel bench_windows corvel-bench-refresh corvel-bench-bare-window

results=$(mktemp)
trap 'xsession_stop; rm -f "$results"' EXIT
for size in "${sizes[@]}"; do
  xsession_start "$size"
  QT_QPA_PLATFORM=xcb "$build_dir/bench/bench_windows" "$build_dir/app/corvel" "$build_dir/bench/corvel-bench-refresh" \
    "$build_dir/bench/corvel-bench-bare-window" "$launches" "$refreshes" | tee -a "$results"
  xsession_stop
done

echo
echo "Launch to first picture, Corvel against the bare window (at most 1.1):"
awk '/: medians of/ { size = $1 } /launch to first picture/ { printf "  %-11s %.2f x\n", size, $NF }' "$results"
