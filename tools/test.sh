#!/usr/bin/env bash
# Installs what building Corvel and its tests need, builds it, then runs every
# test through ctest, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
echo "Running the tests"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"
