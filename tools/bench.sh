#!/usr/bin/env bash
# Builds and runs the painter benchmark (Google Benchmark from Debian), printing
# the median of five repetitions for each kind and size.
#   tools/bench.sh [FILTER]
# Builds in Release in its own folder, the one bench/compare.sh uses:
# CORVEL_BENCH_BUILD_DIR, default build-bench.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${CORVEL_BENCH_BUILD_DIR:-build-bench}
bash tools/install-packages.sh --listed libbenchmark-dev
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target bench_painter
"$build_dir/bench/bench_painter" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_filter="${1:-.}" | grep -E "^Benchmark|_median"
