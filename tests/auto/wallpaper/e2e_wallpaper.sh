#!/usr/bin/env bash
# End-to-end test of the desktop background on a virtual X screen with the
# openbox window manager and a session bus that has no desktop portal:
#   e2e_wallpaper.sh CORVEL CORVEL_RENDER CORVEL_RENDER_MODULE DESKTOP_STANDIN
# corvel-render --set-wallpaper and the popup menu's "Сделать обоями рабочего
# стола" each set the root window's background: _XROOTPMAP_ID and
# ESETROOT_PMAP_ID name the pixmap, and a screenshot of the root window is,
# pixel for pixel, what corvel-render --size WxH makes for the screen. Doing
# it 20 times each leaves the X server's pixmap memory flat (xrestop). The
# program running at a device pixel ratio of 2 sets it in the screen's own
# pixels too. With two monitors, each monitor's area shows the picture at
# that monitor's size. Once a desktop window covers the screen, as desktops
# that draw their own background have, the root window's background would not
# show: corvel-render says so and exits with status 1, the menu item says so,
# and nothing changes.
# Every wait is bounded; every process it starts is ended on the way out.
set -euo pipefail
program=$(realpath "$1")
render=$(realpath "$2")
render_module=$(realpath "$3")
desktop_standin=$(realpath "$4")
root="$(cd "$(dirname "$0")/../../.." && pwd)"
source "$root/tests/session/drive.sh"

xsession_require Xvfb openbox xdotool xprop xrandr xrestop import compare dbus-daemon || exit 1

xsession_test_start

screen_width=1024
screen_height=640
repeats=20

# The program and the tool run from a folder of their own with its own
# Corvel.ini; the background's file goes to a data folder of the test's own.
mkdir -p "$work/bin" "$work/data"
cp "$program" "$work/bin/corvel"
cp "$render" "$work/bin/corvel-render"
cp "$render_module" "$work/bin/"
printf '[WALL]\nTopColor=clYellow\nBottomColor=clNavy\nOrientation=3\n' >"$work/bin/Corvel.ini"
export XDG_DATA_HOME="$work/data"
unset WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_RUNTIME_DIR XDG_CURRENT_DESKTOP SWAYSOCK
render="$work/bin/corvel-render"
wallpaper_dir="$XDG_DATA_HOME/corvel"

xsession_start "${screen_width}x${screen_height}"

# A session bus on which nothing offers the portal's wallpaper interface.
xsession_start_bus || fail "dbus-daemon did not start"

root_pixmap() { xprop -root "$1" 2>/dev/null | sed -n 's/.*pixmap id # \(0x[0-9a-f]*\).*/\1/p'; }
# The X server's pixmap memory in bytes, of every client.
pixmap_bytes() { xrestop -b -m 1 | awk '/pixmap bytes/ { sum += $4 } END { print sum + 0 }'; }

# check_root FILL_OPTIONS...: the root window shows what corvel-render makes
# with FILL_OPTIONS at the screen's size, and the background's file is that
# picture too.
check_root() {
  local pixmap
  pixmap=$(root_pixmap _XROOTPMAP_ID)
  [ -n "$pixmap" ] || fail "_XROOTPMAP_ID names no pixmap"
  [ "$(root_pixmap ESETROOT_PMAP_ID)" = "$pixmap" ] || fail "ESETROOT_PMAP_ID is not _XROOTPMAP_ID ($pixmap)"
  "$render" "$@" --size "${screen_width}x${screen_height}" "$work/expected.png"
  import -window root "$work/root.png"
  local differing
  differing=$(compare -metric AE "$work/root.png" "$work/expected.png" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "the root window differs from the picture in $differing pixels"
  local files=("$wallpaper_dir"/*.png)
  [ "${#files[@]}" -eq 1 ] || fail "the data folder holds ${#files[@]} pictures: ${files[*]}"
  differing=$(compare -metric AE "${files[0]}" "$work/expected.png" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "${files[0]} differs from the picture in $differing pixels"
}

step "corvel-render --set-wallpaper"
"$render" --set-wallpaper || fail "corvel-render --set-wallpaper ended with status $?"
check_root
xprop -root _XROOTPMAP_ID
after_first=$(xsession_kept_bytes)
echo "pixmap memory after the first background: $after_first bytes for the background, $(pixmap_bytes) in all"

step "corvel-render --set-wallpaper --blend oklab --dither"
"$render" --set-wallpaper --blend oklab --dither || fail "corvel-render --set-wallpaper --blend oklab --dither ended with status $?"
check_root --blend oklab --dither
"$render" --set-wallpaper || fail "corvel-render --set-wallpaper ended with status $?"

step "$repeats times corvel-render --set-wallpaper"
for ((i = 1; i <= repeats; i++)); do
  "$render" --set-wallpaper --kind $((i % 6)) || fail "run $i ended with status $?"
  echo "  run $i: $(xsession_kept_bytes) bytes for the background, $(pixmap_bytes) in all, $(xsession_kept_clients) kept client(s)"
done
check_root --kind $((repeats % 6))
after_render=$(xsession_kept_bytes)
[ "$after_render" -eq "$after_first" ] || fail "pixmap memory grew from $after_first to $after_render bytes"
[ "$(xsession_kept_clients)" -eq 1 ] || fail "$(xsession_kept_clients) ended clients keep pixmaps, not 1"

# The program from its folder, with the environment's settings $@ (none, or
# NAME=VALUE...), until close_program.
start_program() { xsession_run_corvel "$work/bin" "$@" || fail "the program did not start"; }
# Sets the background through the popup menu; $1 says which time it is.
set_from_menu() { xsession_set_background_from_menu || fail "setting the background from the menu ($1)"; }
close_program() { xsession_close_corvel || fail "closing from the menu"; }

step "the popup menu's item, $repeats times"
start_program
for ((i = 1; i <= repeats; i++)); do
  set_from_menu "time $i"
  # The window manager keeps pixmaps of its own for the program's windows
  # once they have been shown: the total counts from the first time on.
  total=$(pixmap_bytes)
  ((i > 1)) || first_total=$total
  echo "  time $i: $(xsession_kept_bytes) bytes for the background, $total in all, $(xsession_kept_clients) kept client(s)"
done
[ "$total" -eq "$first_total" ] || fail "pixmap memory grew from $first_total to $total bytes while the program ran"
close_program
# The background outlives the program, and it is the program's fill.
check_root --settings "$work/bin/Corvel.ini"
after_menu=$(xsession_kept_bytes)
echo "pixmap memory after $repeats backgrounds from the menu: $after_menu bytes for the background"
[ "$after_menu" -eq "$after_first" ] || fail "pixmap memory grew from $after_first to $after_menu bytes"
[ "$(xsession_kept_clients)" -eq 1 ] || fail "$(xsession_kept_clients) ended clients keep pixmaps, not 1"

step "the popup menu's item at a device pixel ratio of 2"
# The background has the screen's own pixels, whatever units the window has.
printf '[WALL]\nTopColor=clLime\nBottomColor=clMaroon\nOrientation=5\n' >"$work/bin/Corvel.ini"
start_program QT_SCALE_FACTOR=2
# Smoother, from the menu: the background follows, and the choice is stored.
xsession_choose_from_menu "$main" smoothing linear || fail "the popup menu did not open"
xsession_choose_from_menu "$main" smoothing dither || fail "the popup menu did not open"
set_from_menu "at ratio 2"
close_program
grep -qxF "Blend=linear" "$work/bin/Corvel.ini" || fail "Corvel.ini does not hold the blend space"
check_root --settings "$work/bin/Corvel.ini"
"$render" --settings "$work/bin/Corvel.ini" --no-dither --size "${screen_width}x${screen_height}" "$work/undithered.png"
[ "$(compare -metric AE "$work/root.png" "$work/undithered.png" null: 2>&1)" != 0 ] || fail "the background is not dithered"

step "two monitors of different sizes side by side"
xrandr --setmonitor left 624/0x640/0+0+0 screen >/dev/null
xrandr --setmonitor right 400/0x300/0+624+0 none >/dev/null
xrandr --listmonitors
"$render" --set-wallpaper --kind 5 || fail "corvel-render --set-wallpaper ended with status $?"
import -window root "$work/root.png"
for monitor in 624x640+0+0 400x300+624+0; do
  size=${monitor%%+*}
  "$render" --kind 5 --size "$size" "$work/expected.png"
  convert "$work/root.png" -crop "$monitor" +repage "$work/area.png"
  differing=$(compare -metric AE "$work/area.png" "$work/expected.png" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "the monitor at $monitor differs from its picture in $differing pixels"
done

step "a desktop window over the screen"
xrandr --delmonitor left >/dev/null
xrandr --delmonitor right >/dev/null
before=$(root_pixmap _XROOTPMAP_ID)
files_before=$(ls "$wallpaper_dir")
xsession_spawn env QT_QPA_PLATFORM=xcb "$desktop_standin" desktop-window >"$work/standin.out"
standin_ready() { grep -q ready "$work/standin.out"; }
xsession_wait_until 20 standin_ready || fail "the desktop window did not appear"
status=0
"$render" --set-wallpaper 2>"$work/errors" || status=$?
cat "$work/errors"
[ "$status" -eq 1 ] || fail "corvel-render ended with status $status under a desktop window, not 1"
grep -q "^corvel-render: Cannot set the desktop background: the window desktop_standin (window 0x[0-9a-f]*) covers the screen as the desktop" "$work/errors" \
  || fail "the error does not name the desktop window"
[ "$(root_pixmap _XROOTPMAP_ID)" = "$before" ] || fail "the root window's background changed"
[ "$(ls "$wallpaper_dir")" = "$files_before" ] || fail "the data folder changed"
# The menu item says so in a box of its own, and the program goes on.
start_program
xsession_choose_from_menu "$main" wallpaper || fail "the popup menu did not open (desktop window)"
xsession_wait_until 30 xsession_active_named Corvel || fail "no message under a desktop window"
xdotool key Return
xsession_wait_until 20 xsession_active_is "$main" || fail "the message did not close (desktop window)"
close_program
[ "$(root_pixmap _XROOTPMAP_ID)" = "$before" ] || fail "the root window's background changed"
[ "$(ls "$wallpaper_dir")" = "$files_before" ] || fail "the data folder changed"
echo "PASS"
