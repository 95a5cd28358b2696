#!/usr/bin/env bash
# Starts Corvel fresh (no Corvel.ini) on a virtual screen with the openbox
# window manager, waits until its picture fills the maximized window, and
# saves a PNG of the screen.
#   tools/screenshot.sh [OUTPUT.png] [PROGRAM]
# Prints the window's client geometry and the colours at the top, middle and
# bottom of the client area and on its frame.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
output=$(realpath -m "${1:-corvel-screenshot.png}")
program=$(realpath "${2:-$root/build/app/corvel}")
source "$root/tools/xsession.sh"

work=""
cleanup() {
  xsession_stop
  [ -z "$work" ] || rm -rf "$work"
}
trap cleanup EXIT

# The program keeps Corvel.ini beside itself: a copy in a fresh folder starts
# without one.
work=$(mktemp -d)
cp "$program" "$work/corvel"

xsession_start
xsession_spawn env QT_QPA_PLATFORM=xcb "$work/corvel"
corvel_pid=${XSESSION_PIDS[-1]}

window=$(timeout 20 xdotool search --all --sync --onlyvisible --pid "$corvel_pid" --name 'BMP' | head -n1)
window_geometry "$window"
# The frame's white right edge shows once the picture covers the client area.
picture_painted() {
  screenshot "$output" && [ "$(pixel "$output" $((X + WIDTH - 1)) $((Y + HEIGHT / 2)))" = "255,255,255" ]
}
if ! wait_until 20 picture_painted; then
  echo "The picture did not fill the window; last screen in $output" >&2
  exit 1
fi

echo "screenshot: $output"
echo "client area: ${WIDTH}x${HEIGHT} at ${X},${Y}"
echo "top    (x mid, y 2):      $(pixel "$output" $((X + WIDTH / 2)) $((Y + 2)))"
echo "middle:                   $(pixel "$output" $((X + WIDTH / 2)) $((Y + HEIGHT / 2)))"
echo "bottom (x mid, y h-3):    $(pixel "$output" $((X + WIDTH / 2)) $((Y + HEIGHT - 3)))"
echo "frame left   (x 0):       $(pixel "$output" "$X" $((Y + HEIGHT / 2)))"
echo "frame top    (y 0):       $(pixel "$output" $((X + WIDTH / 2)) "$Y")"
echo "frame right  (x w-1):     $(pixel "$output" $((X + WIDTH - 1)) $((Y + HEIGHT / 2)))"
echo "frame bottom (y h-1):     $(pixel "$output" $((X + WIDTH / 2)) $((Y + HEIGHT - 1)))"
