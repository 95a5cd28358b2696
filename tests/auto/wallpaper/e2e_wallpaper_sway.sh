#!/usr/bin/env bash
# End-to-end test of the desktop background on sway: a headless sway (which
# refuses to run as root, so it and its clients run as the user nobody) and
# corvel-render --set-wallpaper with no X display and no --size: the output's
# size comes from sway's IPC, and grim's picture of the output is, pixel for
# pixel, what corvel-render makes at that size. Without SWAYSOCK,
# --size screen has the output's size from the compositor (wl_output).
#   e2e_wallpaper_sway.sh CORVEL_RENDER CORVEL_RENDER_MODULE
# Every wait is bounded; every process it starts is ended on the way out.
set -euo pipefail
render=$(realpath "$1")
render_module=$(realpath "$2")
root="$(cd "$(dirname "$0")/../../.." && pwd)"
source "$root/tests/session/session.sh"

xsession_require sway swaybg grim setpriv compare identify || exit 1

xsession_test_start

width=1024
height=640
home="$work/home"
mkdir -p "$home/bin"
cp "$render" "$render_module" "$home/bin/"
printf '[WALL]\nTopColor=clFuchsia\nBottomColor=clGreen\nOrientation=4\n' >"$home/bin/Corvel.ini"

step "a headless sway"
xsession_start_sway "$home" "${width}x${height}" || fail "sway did not start"
as_user+=(XDG_DATA_HOME="$home/data")
on_sway+=(XDG_DATA_HOME="$home/data")

step "corvel-render --set-wallpaper"
"${on_sway[@]}" XDG_CURRENT_DESKTOP=sway "$home/bin/corvel-render" --set-wallpaper || fail "corvel-render ended with status $?"
"$render" --settings "$home/bin/Corvel.ini" --size "${width}x${height}" "$work/expected.png"
differing=""
output_matches() {
  "${as_user[@]}" WAYLAND_DISPLAY=wayland-1 grim "$home/output.png" 2>/dev/null || return 1
  differing=$(compare -metric AE "$home/output.png" "$work/expected.png" null: 2>&1) || true
  [ "$differing" = 0 ]
}
xsession_wait_until 20 output_matches || fail "the output differs from the picture in $differing pixels"
files=("$home"/data/corvel/*.png)
[ "${#files[@]}" -eq 1 ] || fail "the data folder holds ${#files[@]} pictures: ${files[*]}"

step "--size screen from wl_output"
"${as_user[@]}" WAYLAND_DISPLAY=wayland-1 "$home/bin/corvel-render" --size screen "$home/screen.png" \
  || fail "corvel-render --size screen ended with status $?"
size=$(identify -format '%wx%h' "$home/screen.png")
[ "$size" = "${width}x${height}" ] || fail "--size screen gave $size"
echo "PASS"
