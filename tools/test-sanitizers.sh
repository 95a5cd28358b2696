#!/usr/bin/env bash
# Builds Corvel with AddressSanitizer and UndefinedBehaviorSanitizer in its own
# folder and runs every test through ctest under them, the fuzz targets'
# committed corpora included. Any sanitizer report fails the test it occurs
# in. Needs the packages tools/setup.sh installs.
# Build folder: $CORVEL_SANITIZE_BUILD, default build-sanitize.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${CORVEL_SANITIZE_BUILD:-build-sanitize}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVEL_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1
# Qt and the system libraries under it are not instrumented; the suppressions
# name only their frames, never ours.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
