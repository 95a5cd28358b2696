# Two monitors or more for the test session library (session.sh): an X
# server whose RandR outputs are real to the desktops. Source it; it sources
# session.sh. It offers:
#   xsession_start_monitors WxH...  Xorg with a dummy output per monitor; DISPLAY
# (sway's headless outputs: xsession_start_sway; GNOME Shell's virtual
# monitors: shell_start in shells.sh.)

source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

# xsession_start_monitors WxH...: an X server whose RandR outputs are those
# monitors, left to right from the first, which is primary, top-aligned:
# Xorg with its dummy video driver (Xvfb's RandR monitors are not seen by
# xfdesktop or the shells). Exports DISPLAY.
xsession_start_monitors() {
  local size width=0 height=0 i
  for size; do
    width=$((width + ${size%x*}))
    ((${size#*x} <= height)) || height=${size#*x}
  done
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
    Virtual $width $height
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
  local outputs=() x=0
  for ((i = 1; i < $#; i++)); do xrandr --addmode "DUMMY$i" "${@:i+1:1}" || return 1; done
  i=0
  for size; do
    outputs+=(--output "DUMMY$i" --mode "$size" --pos "${x}x0")
    ((i > 0)) || outputs+=(--primary)
    x=$((x + ${size%x*}))
    i=$((i + 1))
  done
  xrandr --fb "${width}x${height}" "${outputs[@]}" || return 1
  # The outputs show as connected from the next query on.
  xrandr >/dev/null
}
