#!/usr/bin/env bash
# Sets up and builds Corvel, then starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot be shown."
  echo "To run it anyway on a virtual screen: xvfb-run -a build/app/corvel"
  echo "(no window manager there, so it is not maximized; bash tools/screenshot.sh shot.png runs it under openbox and saves a screenshot)"
  exit 1
fi
exec build/app/corvel
