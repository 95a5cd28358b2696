#!/usr/bin/env bash
# Starts Corvel fresh (no Corvel.ini, or a copy of SETTINGS) on a virtual
# screen with the openbox window manager, opens the fill dialog through the
# popup menu's "Новая" as a user would, and saves a PNG of the screen and one
# of the dialog alone.
#   tools/dialog-screenshot.sh [OUTPUT.png] [PROGRAM] [SETTINGS]
# Prints the dialog's client and frame sizes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
output=$(realpath -m "${1:-corvel-dialog.png}")
program=$(realpath "${2:-$root/build/app/corvel}")
source "$root/tests/session/drive.sh"

trap xsession_stop EXIT

xsession_start
xsession_start_corvel "$program" "${3:-}" || exit 1

xsession_choose_from_menu "$main" new

dialog=$(timeout 20 xdotool search --sync --onlyvisible --name 'Выбор градиентной заливки' | head -n1)
xsession_window_geometry "$dialog"
# The preview's dark top edge shows once the dialog has painted.
preview_painted() {
  xsession_screenshot "$output" && [ "$(xsession_pixel "$output" $((X + 100)) $((Y + 15)))" != "$(xsession_pixel "$output" $((X + 100)) $((Y + 200)))" ]
}
if ! xsession_wait_until 20 preview_painted; then
  echo "The dialog did not paint its preview; last screen in $output" >&2
  exit 1
fi
extents=$(xprop -id "$dialog" _NET_FRAME_EXTENTS | sed 's/.*= //')
IFS=', ' read -r left right top bottom <<<"$extents"
convert "$output" -crop "$((WIDTH + left + right))x$((HEIGHT + top + bottom))+$((X - left))+$((Y - top))" +repage \
  "${output%.png}-dialog.png"

echo "screenshot: $output and ${output%.png}-dialog.png"
echo "client area: ${WIDTH}x${HEIGHT} at ${X},${Y}"
echo "frame extents (left, right, top, bottom): $left, $right, $top, $bottom"
echo "outer size: $((WIDTH + left + right))x$((HEIGHT + top + bottom))"
