#!/usr/bin/env bash
# End-to-end test of the real program on a virtual screen with the openbox
# window manager, driven by xdotool as a user would:
#   e2e_corvel.sh CORVEL CORVEL_RENDER BMP_MATCHES_FILL [RATIO]
# RATIO is the device pixel ratio the program runs at (QT_SCALE_FACTOR, 1 by
# default); every size checked is in the screen's own pixels.
# Starts the program in a temporary folder with a prepared Corvel.ini, opens
# the popup menu from the keyboard, saves the picture through the popup menu
# and the save dialog, checks the file, that it is a screenshot of the client
# area pixel for pixel, the recorded name, and that
# "Готово ...", the about box and the fill dialog are centred on the screen,
# that OKLab and dithering chosen from the menu repaint the picture as
# corvel-render makes it with the same options and are stored, hides the title
# bar and checks that the gradient covers the whole screen, then closes the
# program from the menu. Every wait is bounded; every process it starts is
# ended on the way out.
set -euo pipefail
program=$(realpath "$1")
render=$(realpath "$2")
checker=$(realpath "$3")
ratio=${4:-1}
root="$(cd "$(dirname "$0")/../../.." && pwd)"
source "$root/tests/session/drive.sh"

xsession_require Xvfb openbox xdotool xwininfo xprop import convert compare || exit 1

xsession_test_start

fail() {
  echo "FAIL: $*" >&2
  echo "windows on screen:" >&2
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    echo "  $id $(xdotool getwindowname "$id" 2>/dev/null)" >&2
  done
  exit 1
}

screen_width=1280
screen_height=800
xsession_copy_program "$program" "$work/corvel"
# A bottom corner kind: its ramp spreads over the window's outer width and
# height.
fill=(clRed clBlue 4)
printf '[WALL]\nTopColor=%s\nBottomColor=%s\nOrientation=%s\n' "${fill[@]}" >"$work/Corvel.ini"

xsession_start "${screen_width}x${screen_height}"

menu_closed() { [ "$(xsession_visible_windows)" -eq 1 ]; }
file_exists() { [ -s "$1" ]; }

# Whether window $1's frame is centred on the screen, to the pixel.
centred() {
  local extents left right top bottom
  xsession_window_geometry "$1"
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')
  [ -n "$extents" ] || return 1
  IFS=', ' read -r left right top bottom <<<"$extents"
  # Twice the distance between the frame's centre and the screen's.
  local dx=$((2 * (X - left) + left + WIDTH + right - screen_width))
  local dy=$((2 * (Y - top) + top + HEIGHT + bottom - screen_height))
  ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}

choose_from_menu() { xsession_choose_from_menu "$main" "$@" || fail "the popup menu did not open"; }

# The window with the focus, named $1 (what names it in messages: $2), is
# centred on the screen and closes with Return.
centred_then_closed() {
  xsession_wait_until 20 xsession_active_named "$1" || fail "no $2"
  xsession_wait_until 10 centred "$(xdotool getactivewindow)" ||
    fail "the $2 is not centred on the screen (client ${WIDTH}x${HEIGHT} at ${X},${Y})"
  xdotool key Return
  xsession_wait_until 20 xsession_active_is "$main" || fail "the $2 did not close"
}

step "start"
xsession_run_corvel "$work" QT_SCALE_FACTOR="$ratio" || fail "the program did not start"
xsession_window_geometry "$main"
[ "$WIDTH" -eq "$screen_width" ] || fail "the main window is not maximized (client ${WIDTH}x${HEIGHT})"
shot="$work/screen.png"
# The client area shows the stored fill, framed, over its whole size.
client_painted() {
  xsession_screenshot "$shot" && convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "BMP3:$work/client.bmp" &&
    "$checker" "$work/client.bmp" "$WIDTH" "$HEIGHT" "${fill[@]}" "$screen_width" "$screen_height" 2>/dev/null
}
xsession_wait_until 30 client_painted || fail "the first picture does not fill the client area ${WIDTH}x${HEIGHT}"
client_width=$WIDTH
client_height=$HEIGHT

step "the context-menu key and Shift+F10 open the menu"
for keys in Menu shift+F10; do
  xdotool key "$keys"
  xsession_wait_until 20 xsession_menu_open || fail "$keys did not open the popup menu"
  xdotool key Escape
  xsession_wait_until 20 menu_closed || fail "the popup menu opened by $keys did not close"
done

step "save through the menu"
choose_from_menu save
save_dialog=""
find_save_dialog() { save_dialog=$(xdotool search --all --onlyvisible --pid "$CORVEL_PID" --name '^Save As' 2>/dev/null | head -n1); [ -n "$save_dialog" ]; }
xsession_wait_until 20 find_save_dialog || fail "the save dialog did not open"
xsession_wait_until 20 xsession_active_is "$save_dialog" || fail "the save dialog did not get the focus"
xdotool key ctrl+a
xdotool type --delay 20 picture
xdotool key Return
not_save_dialog() { ! xsession_active_is "$save_dialog" && [ -n "$(xdotool getactivewindow 2>/dev/null)" ]; }
xsession_wait_until 20 not_save_dialog || fail "no confirmation of the new file's creation"
xdotool key alt+y
xsession_wait_until 30 file_exists "$work/picture.BMP" || fail "picture.BMP was not written"
centred_then_closed Corvel "\"Готово ...\" message"

step "check the file and the settings"
"$checker" "$work/picture.BMP" "$client_width" "$client_height" "${fill[@]}" "$screen_width" "$screen_height" ||
  fail "picture.BMP is not the fill at the client size ${client_width}x${client_height}"
xsession_window_geometry "$main"
xsession_screenshot "$shot"
convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "BMP3:$work/client.bmp"
differing=$(compare -metric AE "$work/client.bmp" "$work/picture.BMP" null: 2>&1) || true
[ "$differing" = 0 ] || fail "picture.BMP differs from the client area on screen in $differing pixels"
grep -qxF "NameFBMP_WALL=$work/picture.BMP" "$work/Corvel.ini" || fail "Corvel.ini does not name picture.BMP"

step "OKLab and dithering from the menu"
choose_from_menu smoothing oklab
choose_from_menu smoothing dither
# The client area shows what corvel-render makes of the stored fill with the
# same options at the window's sizes.
"$render" --settings "$work/Corvel.ini" --blend oklab --dither --size "${client_width}x${client_height}" \
  --outer "${screen_width}x${screen_height}" "$work/smooth.bmp"
smooth_painted() {
  xsession_screenshot "$shot" && convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "BMP3:$work/client.bmp" &&
    [ "$(compare -metric AE "$work/client.bmp" "$work/smooth.bmp" null: 2>&1)" = 0 ]
}
xsession_wait_until 30 smooth_painted || fail "the picture is not the dithered OKLab one"
grep -qxF "Blend=oklab" "$work/Corvel.ini" && grep -qxF "Dither=1" "$work/Corvel.ini" ||
  fail "Corvel.ini does not hold the choice: $(cat "$work/Corvel.ini")"
choose_from_menu smoothing srgb
choose_from_menu smoothing dither
xsession_wait_until 30 client_painted || fail "back in sRGB without dithering the picture is not the plain fill"

step "about box"
choose_from_menu about
centred_then_closed About "about box"

# Centred by the frame openbox really draws, where it fits on the screen;
# Return presses OK, which keeps the same fill.
if awk -v ratio="$ratio" -v height="$screen_height" 'BEGIN { exit !(499 * ratio <= height) }'; then
  step "fill dialog"
  choose_from_menu new
  centred_then_closed "Выбор градиентной заливки" "fill dialog"
fi

step "hide the title bar"
choose_from_menu titlebar
# The gradient, with its frame, then covers the whole screen.
whole_screen_painted() {
  xsession_screenshot "$shot" && convert "$shot" "BMP3:$work/screen.bmp" &&
    "$checker" "$work/screen.bmp" "$screen_width" "$screen_height" "${fill[@]}" "$screen_width" "$screen_height" 2>/dev/null
}
xsession_wait_until 30 whole_screen_painted || {
  "$checker" "$work/screen.bmp" "$screen_width" "$screen_height" "${fill[@]}" "$screen_width" "$screen_height" || true
  xwininfo -id "$main" | grep -E "Absolute|Width|Height" >&2 || true
  fail "with the title bar hidden the gradient does not cover the screen"
}
xsession_find_main || fail "the main window is gone after hiding the title bar"

step "close from the menu"
xsession_close_corvel || fail "closing from the menu"
echo "PASS"
