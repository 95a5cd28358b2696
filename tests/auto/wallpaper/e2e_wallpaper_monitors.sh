#!/usr/bin/env bash
# The desktop background with two monitors of different sizes
# (tests/session/monitors.sh), each monitor's area on the screen exactly
# what corvel-render --size makes at that monitor's size, for a corner kind:
#   e2e_wallpaper_monitors.sh x|xfce|sway CORVEL_RENDER CORVEL_RENDER_MODULE [CORVEL]
# x: the X root window under openbox on an Xorg server with the dummy
# driver. With one monitor the root window is the picture at its size; a
# second monitor added while the server runs gets its own picture from the
# next set, from corvel-render and from the program's menu (CORVEL), and
# --size screen is the primary one's.
# xfce: xfwm4 and xfdesktop on that server with both monitors, each of
# xfdesktop's monitors keeping its own picture in xfconf.
# sway: two outputs, each with the picture at its own size.
# Every wait is bounded; every process it starts is ended on the way out.
set -euo pipefail
session=$1
render=$(realpath "$2")
render_module=$(realpath "$3")
program=${4:+$(realpath "$4")}
root="$(cd "$(dirname "$0")/../../.." && pwd)"
source "$root/tests/session/drive.sh"
source "$root/tests/session/monitors.sh"

xsession_test_start
unset WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP SWAYSOCK

# The tools run from a folder of their own with its own Corvel.ini, a corner
# kind whose picture differs at every size; the background's files go to a
# data folder of the test's own.
bin="$work/home/bin"
mkdir -p "$bin"
cp "$render" "$render_module" "$bin/"
[ -z "$program" ] || cp "$program" "$bin/corvel"
printf '[WALL]\nTopColor=clYellow\nBottomColor=clNavy\nOrientation=5\n' >"$bin/Corvel.ini"
render="$bin/corvel-render"

case $session in
x)
  xsession_require Xorg xrandr openbox xdotool import compare identify dbus-daemon || exit 1
  export XDG_DATA_HOME="$work/data"
  monitors_start_xorg || fail "Xorg did not start"
  monitors_start_wm || fail "openbox did not start"
  # A session bus on which nothing offers the portal's wallpaper interface.
  xsession_start_bus || fail "dbus-daemon did not start"

  step "one monitor: the root window is the picture at its size"
  "$render" --set-wallpaper || fail "corvel-render --set-wallpaper ended with status $?"
  import -window root "$work/root.png"
  "$render" --size "$MONITORS_PRIMARY" "$work/expected.png"
  differing=$(compare -metric AE "$work/root.png" "$work/expected.png" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "the root window differs from the picture in $differing pixels"

  step "a second monitor added: corvel-render --set-wallpaper"
  monitors_xorg_add_second || fail "the second monitor was not added"
  "$render" --set-wallpaper || fail "corvel-render --set-wallpaper ended with status $?"
  import -window root "$work/root.png"
  monitors_compare_areas "$work/root.png" || fail "corvel-render's background"
  step "--size screen: the primary monitor's"
  "$render" --size screen "$work/screen.png" || fail "corvel-render --size screen ended with status $?"
  size=$(identify -format '%wx%h' "$work/screen.png")
  [ "$size" = "$MONITORS_PRIMARY" ] || fail "--size screen gave $size, not $MONITORS_PRIMARY"

  if [ -n "$program" ]; then
    step "the popup menu's item"
    printf '[WALL]\nTopColor=clLime\nBottomColor=clMaroon\nOrientation=2\n' >"$bin/Corvel.ini"
    xsession_run_corvel "$bin" || fail "the program did not start"
    xsession_set_background_from_menu || fail "setting the background from the menu"
    xsession_close_corvel || fail "closing from the menu"
    import -window root "$work/root.png"
    monitors_compare_areas "$work/root.png" --settings "$bin/Corvel.ini" || fail "the program's background"
  fi
  ;;
xfce)
  xsession_require Xorg xrandr xfwm4 xfdesktop xfconf-query import compare convert dbus-daemon || exit 1
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/data"
  export XDG_CACHE_HOME="$work/home/.cache" XDG_CURRENT_DESKTOP=XFCE
  unset XDG_RUNTIME_DIR SESSION_MANAGER
  monitors_start_xorg || fail "Xorg did not start"
  monitors_xorg_add_second || fail "the second monitor was not added"
  # xfconfd is started by the bus, as in Xfce's session.
  xsession_start_bus /usr/share/dbus-1/services || fail "dbus-daemon did not start"
  xsession_spawn xfwm4 >"$work/xfwm4.log" 2>&1
  xsession_wait_until 30 xsession_wm_ready || fail "xfwm4 did not start"
  xsession_spawn xfdesktop >"$work/xfdesktop.log" 2>&1
  # xfdesktop lists a background for each monitor once it draws both.
  both_listed() {
    xprop -root XFCE_DESKTOP_WINDOW 2>/dev/null | grep -q 'window id' || return 1
    local listed
    listed=$(xfconf-query -c xfce4-desktop -l 2>/dev/null) || return 1
    grep -q '/monitorDUMMY0/.*/last-image$' <<<"$listed" && grep -q '/monitorDUMMY1/.*/last-image$' <<<"$listed"
  }
  xsession_wait_until 60 both_listed || fail "xfdesktop did not list both monitors: $(cat "$work/xfdesktop.log")"
  # xfdesktop 4.18 may crash ("corrupted double-linked list") when its images
  # change while it still loads the ones it starts with: the set waits until
  # both monitors show them, as a desktop that runs already does.
  both_drawn() {
    local pixels
    pixels=$(import -window root -format "%[pixel:p{960,540}] %[pixel:p{2560,512}]" info: 2>/dev/null) || return 1
    [[ "$pixels" != *"(0,0,0)"* ]]
  }
  xsession_wait_until 30 both_drawn || fail "xfdesktop drew no background on both monitors"
  xfconf-query -c xfce4-desktop -p /desktop-icons/style -n -t int -s 0

  step "corvel-render --set-wallpaper"
  "$render" --set-wallpaper || fail "corvel-render --set-wallpaper ended with status $?"
  areas_match() {
    import -window root "$work/root.png"
    monitors_compare_areas "$work/root.png" 2>"$work/differing"
  }
  xsession_wait_until 20 areas_match || fail "$(cat "$work/differing")"
  step "each monitor's file is its own"
  first=$(xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitorDUMMY0/workspace0/last-image)
  second=$(xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitorDUMMY1/workspace0/last-image)
  [ "$first" != "$second" ] || fail "both monitors name $first"
  for file in "$first" "$second"; do
    case "$file" in
      "$XDG_DATA_HOME"/corvel/wallpaper-*.png) ;;
      *) fail "$file is not a background's file" ;;
    esac
  done
  [ "$(identify -format '%wx%h' "$second")" = "$MONITORS_SECOND" ] || fail "$second is not $MONITORS_SECOND"

  step "a second set replaces both files"
  printf '[WALL]\nTopColor=clLime\nBottomColor=clMaroon\nOrientation=2\n' >"$bin/Corvel.ini"
  "$render" --set-wallpaper || fail "corvel-render --set-wallpaper ended with status $?"
  areas_match() {
    import -window root "$work/root.png"
    monitors_compare_areas "$work/root.png" --settings "$bin/Corvel.ini" 2>"$work/differing"
  }
  xsession_wait_until 20 areas_match || fail "$(cat "$work/differing")"
  files=("$XDG_DATA_HOME"/corvel/*.png)
  [ "${#files[@]}" -eq 2 ] || fail "the data folder holds ${#files[@]} pictures: ${files[*]}"
  ;;
sway)
  xsession_require sway swaymsg swaybg grim compare || exit 1
  monitors_start_sway "$work/home" || fail "sway did not start with two outputs"
  step "corvel-render --set-wallpaper"
  "${on_sway[@]}" XDG_DATA_HOME="$work/home/data" XDG_CURRENT_DESKTOP=sway "$render" --set-wallpaper \
    || fail "corvel-render ended with status $?"
  # swaybg draws in its own time.
  outputs_match() {
    "${as_user[@]}" WAYLAND_DISPLAY=wayland-1 grim "$work/home/outputs.png" 2>/dev/null || return 1
    monitors_compare_areas "$work/home/outputs.png" 2>"$work/differing"
  }
  xsession_wait_until 20 outputs_match || fail "$(cat "$work/differing")"
  ;;
*)
  fail "no session named $session"
  ;;
esac
echo "PASS"
