#!/usr/bin/env bash
# Starts Corvel fresh (no Corvel.ini) on a virtual screen with the openbox
# window manager and goes through its windows as a user would: the save
# dialog and its create prompt, "Готово ...", the about box, the fill dialog
# and its own save dialog. Saves a PNG of each window, frame included, and
# prints each one's frame geometry and how far its centre lies from the
# screen's.
#   tools/windows-screenshot.sh [OUTPUT_FOLDER] [PROGRAM]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
output=$(realpath -m "${1:-corvel-windows}")
program=$(realpath "${2:-$root/build/app/corvel}")
source "$root/tests/session/drive.sh"

trap xsession_stop EXIT
mkdir -p "$output"
screen_width=1280
screen_height=800
xsession_start "${screen_width}x${screen_height}"
xsession_start_corvel "$program" || exit 1

fail() {
  echo "$*" >&2
  xsession_screenshot "$output/failed.png"
  exit 1
}

# The newest visible window of the program whose name matches $1.
find_window() { xdotool search --all --onlyvisible --pid "$CORVEL_PID" --name "$1" 2>/dev/null | tail -n1; }
window=""
await_window() {
  found() { window=$(find_window "$1") && [ -n "$window" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
  xsession_wait_until 20 found "$1" || fail "no window \"$1\""
  sleep 0.5
}

# shot NAME: saves the active window, frame included, as NAME.png.
shot() {
  local extents left right top bottom width height
  xsession_window_geometry "$window"
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //')
  IFS=', ' read -r left right top bottom <<<"$extents"
  width=$((WIDTH + left + right))
  height=$((HEIGHT + top + bottom))
  xsession_screenshot "$output/screen.png"
  convert "$output/screen.png" -crop "${width}x${height}+$((X - left))+$((Y - top))" +repage "$output/$1.png"
  printf '%-22s frame %4dx%-4d at %4d,%-4d  centre off by %+d,%+d\n' "$1" "$width" "$height" $((X - left)) \
    $((Y - top)) $((2 * (X - left) + width - screen_width)) $((2 * (Y - top) + height - screen_height)) |
    sed 's/off by \([-+0-9]*\),\([-+0-9]*\)/off by \1\/2,\2\/2/'
}

await_window 'BMP'
main=$window
xsession_window_geometry "$main"

xsession_choose_from_menu "$main" save
await_window '^Save As$'
shot save-dialog
xdotool type --delay 20 picture
xdotool key Return
await_window '^Create File$'
shot create-prompt
xdotool key Return
await_window '^Corvel$'
shot ready-message
xdotool key Return

xsession_choose_from_menu "$main" about
await_window '^About$'
shot about-box
xdotool key Return

xsession_choose_from_menu "$main" new
await_window 'Выбор градиентной заливки'
shot fill-dialog
xsession_window_geometry "$window"
xdotool mousemove $((X + 296)) $((Y + 440)) click 1
await_window 'Сохранить заливку'
shot fill-save-dialog
xdotool key Escape
await_window 'Выбор градиентной заливки'
xdotool key Escape
rm -f "$output/screen.png"
echo "screenshots in $output"
