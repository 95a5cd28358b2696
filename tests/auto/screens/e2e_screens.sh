#!/usr/bin/env bash
# The screens as the program measures them, with two monitors of different
# sizes (tests/session/monitors.sh):
#   e2e_screens.sh x|sway|gnome|kwin SCREENS_PROBE
# x: on an Xorg server with the dummy driver, RandR's monitors: first one,
# then a second one added while the server runs, which the next measure
# sees, and made primary. sway: the Wayland compositor's outputs (xdg-output's names and
# places) and sway's own list of them over its IPC, which agree. gnome: GNOME
# Shell's outputs on Wayland, two virtual monitors. kwin: KWin's outputs on
# Wayland under Plasma's shell, two windows of different sizes.
# Every wait is bounded; every process it starts is ended on the way out.
set -euo pipefail
session=$1
probe=$(realpath "$2")
root="$(cd "$(dirname "$0")/../../.." && pwd)"
source "$root/tests/session/drive.sh"
source "$root/tests/session/monitors.sh"

xsession_test_start
unset WAYLAND_DISPLAY XDG_SESSION_TYPE SWAYSOCK

# expect_layout SOURCE LAYOUT [PREFIX...]: screens_probe SOURCE, run with
# PREFIX, prints LAYOUT.
expect_layout() {
  local source=$1 expected=$2 measured
  shift 2
  measured=$("$@" "$probe" "$source") || fail "screens_probe $source ended with status $?"
  echo "  $source: $measured"
  [ "$measured" = "$expected" ] || fail "screens_probe $source measured \"$measured\", not \"$expected\""
}

case $session in
x)
  xsession_require Xorg xrandr || exit 1
  monitors_start_xorg || fail "Xorg did not start"
  step "one monitor"
  expect_layout x "$MONITORS_PRIMARY *DUMMY0=${MONITORS_AREAS[0]}"
  step "a second monitor added"
  monitors_xorg_add_second || fail "the second monitor was not added"
  expect_layout x "$MONITORS_ROOT *DUMMY0=${MONITORS_AREAS[0]} DUMMY1=${MONITORS_AREAS[1]}"
  step "the second one made primary"
  xrandr --output DUMMY1 --primary || fail "DUMMY1 was not made primary"
  # The server lists the primary monitor first.
  expect_layout x "$MONITORS_ROOT *DUMMY1=${MONITORS_AREAS[1]} DUMMY0=${MONITORS_AREAS[0]}"
  ;;
sway)
  xsession_require sway swaymsg || exit 1
  # The probe runs as the user sway runs as.
  cp "$probe" "$work/screens_probe"
  probe="$work/screens_probe"
  monitors_start_sway "$work/home" || fail "sway did not start with two outputs"
  layout="$MONITORS_ROOT *HEADLESS-1=${MONITORS_AREAS[0]} HEADLESS-2=${MONITORS_AREAS[1]}"
  step "the compositor's outputs"
  expect_layout wayland "$layout" "${on_sway[@]}"
  step "sway's outputs"
  expect_layout sway "$layout" "${on_sway[@]}"
  ;;
gnome)
  xsession_require gnome-shell dbus-daemon || exit 1
  source "$root/tests/session/shells.sh"
  shell_home gnome
  shell_start gnome-wayland "$MONITORS_PRIMARY,$MONITORS_SECOND" || fail "gnome-shell did not start with two monitors"
  step "the compositor's outputs"
  expect_layout wayland "$MONITORS_ROOT *Meta-0=${MONITORS_AREAS[0]} Meta-1=${MONITORS_AREAS[1]}"
  ;;
kwin)
  xsession_require Xvfb kwin_wayland plasmashell xdotool xwininfo dbus-daemon || exit 1
  source "$root/tests/session/shells.sh"
  shell_home plasma
  shell_start plasma-wayland "$MONITORS_PRIMARY,$MONITORS_SECOND" || fail "KWin did not start with two outputs"
  step "the compositor's outputs"
  expect_layout wayland "$MONITORS_ROOT *X11-0=${MONITORS_AREAS[0]} X11-1=${MONITORS_AREAS[1]}"
  ;;
*)
  fail "no session named $session"
  ;;
esac
echo "PASS"
