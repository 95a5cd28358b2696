#!/usr/bin/env bash
# The start-up picture under a tiling window manager (i3 on a virtual screen):
#   e2e_tiling_i3.sh CORVEL BMP_MATCHES_FILL
# i3 tiles the window over the screen, whatever size it asks for; the first
# picture fills the tile it is given, framed, with nothing of the window
# showing around it; the about box floats centred on the screen, frame and
# all. Every wait is bounded; every process it starts is ended
# on the way out.
set -euo pipefail
program=$(realpath "$1")
checker=$(realpath "$2")
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../session/drive.sh"

xsession_require Xvfb i3 xdotool xwininfo xprop import convert || exit 1
trap xsession_stop EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

fill=(clRed clBlue 0)
settings=$(mktemp)
printf '[WALL]\nTopColor=%s\nBottomColor=%s\nOrientation=%s\n' "${fill[@]}" >"$settings"
XSESSION_WM=(i3 -c "$here/i3.config")
xsession_start 1280x800
xsession_start_corvel "$program" "$settings" || fail "the program did not start"
rm -f "$settings"

shot="$XSESSION_DIR/screen.png"
client_painted() {
  xsession_window_geometry "$main"
  ((WIDTH > 378 && HEIGHT > 348)) &&
    xsession_screenshot "$shot" && convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "BMP3:$XSESSION_DIR/client.bmp" &&
    "$checker" "$XSESSION_DIR/client.bmp" "$WIDTH" "$HEIGHT" "${fill[@]}" "$WIDTH" "$HEIGHT" 2>/dev/null
}
xsession_wait_until 30 client_painted || {
  "$checker" "$XSESSION_DIR/client.bmp" "$WIDTH" "$HEIGHT" "${fill[@]}" "$WIDTH" "$HEIGHT" || true
  fail "the first picture does not fill the tiled client area ${WIDTH}x${HEIGHT}"
}
echo "tiled client area ${WIDTH}x${HEIGHT} at ${X},${Y}"

# The about box floats, centred on the screen with the frame i3 draws around
# it (i3 publishes no frame extents: its frame is the window's parent).
xsession_choose_from_menu "$main" about || fail "the menu did not open"
about=""
about_shown() { about=$(xdotool search --all --onlyvisible --pid "$CORVEL_PID" --name '^About$' 2>/dev/null | tail -n1) && [ -n "$about" ]; }
xsession_wait_until 20 about_shown || fail "the about box did not open"
sleep 0.5
frame=$(xwininfo -id "$about" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
xsession_window_geometry "$frame"
off_x=$((2 * X + WIDTH - 1280))
off_y=$((2 * Y + HEIGHT - 800))
echo "about box frame ${WIDTH}x${HEIGHT} at ${X},${Y}: its centre off the screen's by $((off_x / 2)),$((off_y / 2))"
((off_x >= -4 && off_x <= 4 && off_y >= -4 && off_y <= 4)) || fail "the about box is not centred on the screen"
xdotool key Return
echo "PASS"
