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
source "$root/tests/session/drive.sh"

trap xsession_stop EXIT

xsession_start
xsession_start_corvel "$program" || exit 1

xsession_window_geometry "$main"
# The frame's white right edge shows once the picture covers the client area.
picture_painted() {
  xsession_screenshot "$output" && [ "$(xsession_pixel "$output" $((X + WIDTH - 1)) $((Y + HEIGHT / 2)))" = "255,255,255" ]
}
if ! xsession_wait_until 20 picture_painted; then
  echo "The picture did not fill the window; last screen in $output" >&2
  exit 1
fi

echo "screenshot: $output"
echo "client area: ${WIDTH}x${HEIGHT} at ${X},${Y}"
echo "top    (x mid, y 2):      $(xsession_pixel "$output" $((X + WIDTH / 2)) $((Y + 2)))"
echo "middle:                   $(xsession_pixel "$output" $((X + WIDTH / 2)) $((Y + HEIGHT / 2)))"
echo "bottom (x mid, y h-3):    $(xsession_pixel "$output" $((X + WIDTH / 2)) $((Y + HEIGHT - 3)))"
echo "frame left   (x 0):       $(xsession_pixel "$output" "$X" $((Y + HEIGHT / 2)))"
echo "frame top    (y 0):       $(xsession_pixel "$output" $((X + WIDTH / 2)) "$Y")"
echo "frame right  (x w-1):     $(xsession_pixel "$output" $((X + WIDTH - 1)) $((Y + HEIGHT / 2)))"
echo "frame bottom (y h-1):     $(xsession_pixel "$output" $((X + WIDTH / 2)) $((Y + HEIGHT - 1)))"
