#!/usr/bin/env bash
# Installs what building and running Corvel need, builds it, then starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh --run
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot be shown."
  echo "To see it anyway: bash tools/screenshot.sh shot.png, after bash tools/setup.sh (which adds the tests' packages),"
  echo "runs it on a virtual screen under openbox and saves a screenshot."
  exit 1
fi
echo "Starting build/app/corvel"
exec build/app/corvel
