#!/usr/bin/env bash
# Builds and runs the painter benchmark (Google Benchmark from Debian), printing
# the median of five repetitions for each kind and size.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/install-packages.sh libbenchmark-dev
cmake -S . -B build -DCORVEL_BUILD_BENCH=ON >/dev/null
cmake --build build -j"$(nproc)" --target bench_painter
build/bench/bench_painter --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_filter="${1:-.}" | grep -E "^Benchmark|_median"
