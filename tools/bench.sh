#!/usr/bin/env bash
# Builds and runs the painter benchmark (Google Benchmark from Debian), printing
# the median of five repetitions for each kind and size.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
if ! dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q "install ok installed"; then
  echo "Installing missing Debian package: libbenchmark-dev"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends libbenchmark-dev
fi
cmake -S . -B build -DCORVEL_BUILD_BENCH=ON >/dev/null
cmake --build build -j"$(nproc)" --target bench_painter
build/bench/bench_painter --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_filter="${1:-.}" | grep -E "^Benchmark|_median"
