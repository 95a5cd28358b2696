#!/usr/bin/env bash
# Installs the Debian packages in tools/packages.txt that are missing, then
# configures and builds Corvel in Release under build/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-packages.sh --listed

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
