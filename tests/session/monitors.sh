# Two monitors or more for the test session library (session.sh): an X
# server whose RandR outputs are real to the desktops. Source it; it sources
# session.sh. It offers:
#   xsession_start_monitors WxH...  Xorg with a dummy output per monitor; DISPLAY
#   monitors_root WxH..., monitors_areas WxH...  the virtual screen over those
#                            monitors side by side, and each one's area there
#   monitors_start_xorg, monitors_xorg_add_second, monitors_start_wm,
#   monitors_start_sway HOME,
#   monitors_compare_areas SHOT OPTION...  the two monitors of MONITORS_AREAS
#                            (1920x1080 primary, 1280x1024 beside it), one added later
# (sway's headless outputs: xsession_start_sway; GNOME Shell's virtual
# monitors: shell_start in shells.sh.)

source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

# _xsession_start_xorg WIDTH HEIGHT: Xorg with its dummy video driver and a
# virtual screen of that size, no input devices; exports DISPLAY.
_xsession_start_xorg() {
  [ -n "$XSESSION_DIR" ] || XSESSION_DIR=$(mktemp -d)
  cat >"$XSESSION_DIR/xorg.conf" <<CONF
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual $1 $2
  EndSubSection
EndSection
CONF
  exec 7>"$XSESSION_DIR/display"
  xsession_spawn Xorg -displayfd 7 -noreset -nolisten tcp -novtswitch -sharevts -config "$XSESSION_DIR/xorg.conf" \
    -logfile "$XSESSION_DIR/xorg.log" >"$XSESSION_DIR/xorg.out" 2>&1
  exec 7>&-
  if ! xsession_wait_until 20 _xsession_display_ready; then
    echo "Xorg did not start:" >&2
    tail -n 5 "$XSESSION_DIR/xorg.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$XSESSION_DIR/display")"
}

# xsession_start_monitors WxH...: an X server whose RandR outputs are those
# monitors, left to right from the first, which is primary, top-aligned:
# Xorg with its dummy video driver (Xvfb's RandR monitors are not seen by
# xfdesktop or the shells). Exports DISPLAY.
xsession_start_monitors() {
  local root i
  root=$(monitors_root "$@")
  _xsession_start_xorg "${root%x*}" "${root#*x}" || return 1
  local outputs=() x=0 size
  for ((i = 1; i < $#; i++)); do xrandr --addmode "DUMMY$i" "${@:i+1:1}" || return 1; done
  i=0
  for size; do
    outputs+=(--output "DUMMY$i" --mode "$size" --pos "${x}x0")
    ((i > 0)) || outputs+=(--primary)
    x=$((x + ${size%x*}))
    i=$((i + 1))
  done
  xrandr --fb "$root" "${outputs[@]}" || return 1
  # The outputs show as connected from the next query on.
  xrandr >/dev/null
}

# monitors_root WxH...: the size of the virtual screen over those monitors,
# left to right and top-aligned, as WIDTHxHEIGHT.
monitors_root() {
  local size width=0 height=0
  for size; do
    width=$((width + ${size%x*}))
    ((${size#*x} <= height)) || height=${size#*x}
  done
  echo "${width}x${height}"
}
# monitors_areas WxH...: each monitor's area there, WIDTHxHEIGHT+X+Y, one a line.
monitors_areas() {
  local size x=0
  for size; do
    echo "$size+$x+0"
    x=$((x + ${size%x*}))
  done
}

MONITORS_PRIMARY=1920x1080
MONITORS_SECOND=1280x1024
# Each monitor as WIDTHxHEIGHT+X+Y, the primary one first.
mapfile -t MONITORS_AREAS < <(monitors_areas "$MONITORS_PRIMARY" "$MONITORS_SECOND")
# The virtual screen over both.
MONITORS_ROOT=$(monitors_root "$MONITORS_PRIMARY" "$MONITORS_SECOND")

# monitors_start_xorg: an Xorg server of its own with the dummy video driver,
# whose outputs are real RandR outputs (Xvfb's monitors are seen only by
# programs that read RandR's monitors, not by xfdesktop or the shells), with
# one monitor, DUMMY0 at the primary size; exports DISPLAY.
# monitors_xorg_add_second then adds DUMMY1 beside it. Xorg runs only as root
# here: without it the test is skipped (exit 77).
monitors_start_xorg() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: needs root, to run Xorg with the dummy driver"
    exit 77
  fi
  _xsession_start_xorg "${MONITORS_ROOT%x*}" "${MONITORS_ROOT#*x}" || return 1
  xrandr --fb "$MONITORS_PRIMARY" --output DUMMY0 --mode "$MONITORS_PRIMARY" --pos 0x0 --primary || return 1
}

# monitors_xorg_add_second: the second monitor, DUMMY1, to the right of the
# first; the virtual screen grows to hold both.
monitors_xorg_add_second() {
  xrandr --addmode DUMMY1 "$MONITORS_SECOND" || return 1
  xrandr --fb "$MONITORS_ROOT" --output DUMMY0 --mode "$MONITORS_PRIMARY" --pos 0x0 --primary \
    --output DUMMY1 --mode "$MONITORS_SECOND" --pos "${MONITORS_PRIMARY%x*}x0" || return 1
  # The dummy driver reports the output connected once asked again.
  xrandr >/dev/null
  xsession_wait_until 10 _monitors_xorg_has_two
}
_monitors_xorg_has_two() { [ "$(xrandr --listmonitors | head -n1)" = "Monitors: 2" ]; }

# monitors_start_wm: openbox on the display, as xsession_start starts it.
monitors_start_wm() {
  xsession_spawn openbox --sm-disable >"$XSESSION_DIR/wm.log" 2>&1
  if ! xsession_wait_until 20 xsession_wm_ready; then
    echo "openbox did not start:" >&2
    cat "$XSESSION_DIR/wm.log" >&2
    return 1
  fi
}

# monitors_start_sway HOME: a headless sway (xsession_start_sway) with both
# monitors: HEADLESS-1 at the primary size, focused, and HEADLESS-2 made
# beside it through sway's IPC.
monitors_start_sway() {
  xsession_start_sway "$1" "$MONITORS_PRIMARY" || return 1
  "${on_sway[@]}" swaymsg -q create_output || return 1
  "${on_sway[@]}" swaymsg -q output HEADLESS-2 mode "$MONITORS_SECOND" position "${MONITORS_PRIMARY%x*}" 0 || return 1
  "${on_sway[@]}" swaymsg -q focus output HEADLESS-1 || return 1
  xsession_wait_until 10 _monitors_sway_has_two
}
_monitors_sway_has_two() {
  [ "$("${on_sway[@]}" swaymsg -t get_outputs -r | grep -c '"name": "HEADLESS-')" -eq 2 ]
}

# monitors_compare_areas SHOT OUTPUT_OPTION... : each monitor's area on the
# screenshot SHOT (the whole virtual screen) is exactly what
# `corvel-render --size` of that monitor's size makes; $render names
# corvel-render and OUTPUT_OPTION... its other options. Fails, saying which
# monitor differs and in how many pixels.
monitors_compare_areas() {
  local shot=$1 area size differing
  shift
  for area in "${MONITORS_AREAS[@]}"; do
    size=${area%%+*}
    "$render" "$@" --size "$size" "$XSESSION_DIR/expected-$size.png" || return 1
    convert "$shot" -crop "$area" +repage "$XSESSION_DIR/area-$size.png"
    differing=$(compare -metric AE "$XSESSION_DIR/area-$size.png" "$XSESSION_DIR/expected-$size.png" null: 2>&1) || true
    [ "$differing" = 0 ] || { echo "the monitor at $area differs from its picture in $differing pixels" >&2; return 1; }
  done
}
