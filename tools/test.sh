#!/usr/bin/env bash
# Sets up and builds Corvel, then runs every test through ctest, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"
