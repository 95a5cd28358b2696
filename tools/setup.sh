#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds
# Corvel in Release under build/. The terminal gets a line for each phase;
# apt's, dpkg's and the build's output go to logs in build/logs/.
#   tools/setup.sh [--run]
# --run: only what building and running the program need (tools/packages.txt),
# and the program without its tests; otherwise the tests' packages too
# (tools/test-packages.txt), and the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --run ]; then
  bash tools/install-packages.sh --run
  tests=OFF
else
  bash tools/install-packages.sh --listed
  tests=ON
fi

log=build/logs/build.log
mkdir -p build/logs
echo "Building Corvel in Release under build/ (log: $log)"
if ! { cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=$tests && cmake --build build -j"$(nproc)"; } >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "The build failed; its whole output is in $log" >&2
  exit 1
fi
