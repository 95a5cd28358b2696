# Helpers for scripts that show the program on a virtual screen: Xvfb with the
# openbox window manager, bounded waits, and pixel reading. Source it; call
# xsession_start once and xsession_stop from an EXIT trap. Functions named
# _xsession_* are its own.

XSESSION_PIDS=()
XSESSION_DIR=""

# xsession_wait_until SECONDS COMMAND...: runs COMMAND every tenth of a second
# until it succeeds; fails when SECONDS have passed first.
xsession_wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# xsession_test_start: what a test script starts with: a scratch folder in
# $work, removed with the session's processes on exit; `fail MESSAGE` (a
# script may define its own after this) and `step MESSAGE`.
xsession_test_start() {
  work=$(mktemp -d)
  trap _xsession_test_end EXIT
  fail() { echo "FAIL: $*" >&2; exit 1; }
  step() { echo "-- $*"; }
}
_xsession_test_end() {
  xsession_stop
  rm -rf "$work"
}

# Whether process $1 has ended (it may wait to be reaped).
_xsession_ended() { [[ "$(ps -o stat= -p "$1" 2>/dev/null)" =~ ^(Z|$) ]]; }

# xsession_copy_program PROGRAM FILE: copies the built program to FILE, with
# the desktop background's module it loads from beside itself.
xsession_copy_program() {
  cp "$1" "$2"
  cp "$(dirname "$1")/corvel-wallpaper.so" "$(dirname "$2")/"
}

# Starts a process in the background and remembers it for xsession_stop.
xsession_spawn() {
  "$@" &
  XSESSION_PIDS+=("$!")
}

# Whether Xvfb has written its display number.
_xsession_display_ready() { [ -s "$XSESSION_DIR/display" ]; }
# Whether a window manager runs on the display.
_xsession_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# xsession_start [WIDTHxHEIGHT]: a new virtual screen (24-bit) with a window
# manager on it, by default $XSESSION_SCREEN or 1280x800; exports DISPLAY. The
# window manager is openbox, or the command in the array XSESSION_WM.
xsession_start() {
  xsession_start_screen "$@" || return 1
  local wm=(openbox --sm-disable)
  [ -z "${XSESSION_WM+set}" ] || wm=("${XSESSION_WM[@]}")
  xsession_spawn "${wm[@]}" >"$XSESSION_DIR/wm.log" 2>&1
  if ! xsession_wait_until 20 _xsession_wm_ready; then
    echo "${wm[0]} did not start:" >&2
    cat "$XSESSION_DIR/wm.log" >&2
    return 1
  fi
}

# xsession_start_screen [WIDTHxHEIGHT]: the virtual screen alone, for a
# desktop's own window manager; exports DISPLAY.
xsession_start_screen() {
  local size=${1:-${XSESSION_SCREEN:-1280x800}}
  XSESSION_DIR=$(mktemp -d)
  exec 7>"$XSESSION_DIR/display"
  xsession_spawn Xvfb -displayfd 7 -screen 0 "${size}x24" -nolisten tcp >"$XSESSION_DIR/xvfb.log" 2>&1
  exec 7>&-
  if ! xsession_wait_until 20 _xsession_display_ready; then
    echo "Xvfb did not start:" >&2
    cat "$XSESSION_DIR/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$XSESSION_DIR/display")"
}

# Whether a window manager runs on the display.
xsession_wm_ready() { _xsession_wm_ready; }

# xsession_start_bus [SERVICE_FOLDER...]: a session bus of the session's own
# that starts only the services in the given folders (none: nothing);
# exports DBUS_SESSION_BUS_ADDRESS. Call after xsession_start*, or alone for
# a session without an X screen.
xsession_start_bus() {
  local folder services=""
  [ -n "$XSESSION_DIR" ] || XSESSION_DIR=$(mktemp -d)
  mkdir -p "$XSESSION_DIR/bus"
  for folder; do services+="  <servicedir>$folder</servicedir>"$'\n'; done
  cat >"$XSESSION_DIR/bus/bus.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$XSESSION_DIR/bus</listen>
  <auth>EXTERNAL</auth>
$services  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  exec 8>"$XSESSION_DIR/bus/address"
  xsession_spawn dbus-daemon --syslog-only --config-file="$XSESSION_DIR/bus/bus.conf" --nofork --nopidfile --print-address=8
  exec 8>&-
  if ! xsession_wait_until 20 test -s "$XSESSION_DIR/bus/address"; then
    echo "dbus-daemon did not start" >&2
    return 1
  fi
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$XSESSION_DIR/bus/address")
  export DBUS_SESSION_BUS_ADDRESS
}

# xsession_end_after KEPT: ends the processes started through xsession_spawn
# after the first KEPT of them, newest first.
xsession_end_after() {
  local kept=$1 i pid
  for ((i = ${#XSESSION_PIDS[@]} - 1; i >= kept; i--)); do
    pid=${XSESSION_PIDS[i]}
    kill "$pid" 2>/dev/null || true
    # Some end badly on SIGTERM: xfwm4 may deadlock in its own handler.
    xsession_wait_until 5 _xsession_ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  XSESSION_PIDS=("${XSESSION_PIDS[@]:0:kept}")
}

# Ends every process started through xsession_spawn, newest first, and
# removes the session's temporary folder.
xsession_stop() {
  xsession_end_after 0
  [ -z "$XSESSION_DIR" ] || rm -rf "$XSESSION_DIR"
  XSESSION_DIR=""
}

# xsession_start_sway HOME WIDTHxHEIGHT [SCALE]: a headless sway with one
# output, run as the user nobody (sway refuses to run as root), with HOME as
# that user's home (made theirs) and a runtime folder of its own in $work.
# Sets SWAY_RUNTIME, the array as_user (the prefix that runs a command as
# that user, with the sanitizers' options and a copy of their suppressions
# the user can read) and the array on_sway (as_user inside the compositor's
# session: WAYLAND_DISPLAY and SWAYSOCK). Exits 77 (skipped) unless root.
xsession_start_sway() {
  local home=$1 size=$2 scale=${3:-1} user=65534 lsan_options=${LSAN_OPTIONS:-}
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: needs root, to run sway as an unprivileged user"
    exit 77
  fi
  chmod 755 "$work"
  SWAY_RUNTIME="$work/sway-runtime"
  mkdir -p "$home" "$SWAY_RUNTIME"
  if [[ "$lsan_options" =~ suppressions=([^:]*) ]]; then
    cp "${BASH_REMATCH[1]}" "$home/lsan.supp"
    lsan_options=${lsan_options/${BASH_REMATCH[1]}/$home/lsan.supp}
  fi
  printf 'output HEADLESS-1 mode %s position 0 0 scale %s\n' "$size" "$scale" >"$home/sway.config"
  chown -R "$user:$user" "$home" "$SWAY_RUNTIME"
  chmod 700 "$SWAY_RUNTIME"
  as_user=(setpriv --reuid="$user" --regid="$user" --clear-groups
           env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$SWAY_RUNTIME"
           ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="$lsan_options" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}")
  xsession_spawn "${as_user[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$home/sway.config" >"$work/sway.log" 2>&1
  _xsession_sway_ready() {
    [ -S "$SWAY_RUNTIME/wayland-1" ] && compgen -G "$SWAY_RUNTIME/sway-ipc.*.sock" >/dev/null
  }
  if ! xsession_wait_until 30 _xsession_sway_ready; then
    echo "sway did not start:" >&2
    tail -n 5 "$work/sway.log" >&2
    return 1
  fi
  on_sway=("${as_user[@]}" WAYLAND_DISPLAY=wayland-1
           SWAYSOCK="$(compgen -G "$SWAY_RUNTIME/sway-ipc.*.sock" | head -n1)")
}

# xsession_start_corvel PROGRAM [SETTINGS]: starts a copy of PROGRAM from a
# fresh folder on the virtual screen, with a copy of SETTINGS as its
# Corvel.ini when given: the program keeps its settings beside itself, so they
# are the caller's own. xsession_stop removes the folder. As
# xsession_run_corvel.
xsession_start_corvel() {
  local dir="$XSESSION_DIR/program"
  mkdir -p "$dir"
  xsession_copy_program "$1" "$dir/corvel"
  [ -z "${2:-}" ] || cp "$2" "$dir/Corvel.ini"
  xsession_run_corvel "$dir"
}

# xsession_run_corvel DIR [NAME=VALUE...]: starts DIR/corvel from DIR, where
# it keeps its Corvel.ini, on the virtual screen with NAME=VALUE added to its
# environment, and waits for its main window. Sets CORVEL_PID and main (the
# main window); fails, saying so, when the window does not appear.
xsession_run_corvel() {
  local dir=$1
  shift
  xsession_spawn env -C "$dir" QT_QPA_PLATFORM=xcb "$@" "$dir/corvel"
  CORVEL_PID=${XSESSION_PIDS[-1]}
  main=""
  xsession_wait_until 30 xsession_find_main || { echo "the main window did not appear" >&2; return 1; }
}

# xsession_require TOOL...: fails, naming the first TOOL that is not
# installed.
xsession_require() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing; tools/setup.sh installs it" >&2; return 1; }
  done
}

# Driving the program whose process is CORVEL_PID, as a user would.

# The program's main window, if it is shown.
xsession_main_window() { xdotool search --all --onlyvisible --pid "$CORVEL_PID" --name 'BMP' 2>/dev/null | head -n1; }
# Whether the main window is shown; sets main to it.
xsession_find_main() { main=$(xsession_main_window); [ -n "$main" ]; }
# How many of the program's windows are shown.
xsession_visible_windows() { xdotool search --all --onlyvisible --pid "$CORVEL_PID" 2>/dev/null | wc -l; }
# Whether the popup menu is open over the main window.
xsession_menu_open() { [ "$(xsession_visible_windows)" -ge 2 ]; }
# Whether window $1 has the focus.
xsession_active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# Whether the window with the focus is named $1.
xsession_active_named() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "$1" ]; }
# Whether the program has ended.
xsession_corvel_ended() { _xsession_ended "$CORVEL_PID"; }

# The popup menu's items from top to bottom, separators left out, and those
# of its submenu "Плавность": the one place that knows their order.
XSESSION_MENU_ITEMS=(new refresh save wallpaper smoothing titlebar close about)
XSESSION_SMOOTHING_ITEMS=(srgb linear oklab dither)

# _xsession_position ITEM LIST...: ITEM's place in LIST, counted from 1.
_xsession_position() {
  local item=$1 i
  shift
  for ((i = 1; i <= $#; i++)); do
    [ "${!i}" != "$item" ] || { echo "$i"; return 0; }
  done
  echo "no menu item named $item" >&2
  return 1
}

# _xsession_downs N: N presses of Down.
_xsession_downs() {
  local i
  for ((i = 0; i < $1; i++)); do echo Down; done
}

# xsession_menu_keys ITEM [SUBITEM]: the keys, one a line, that choose ITEM
# (a name from XSESSION_MENU_ITEMS), or SUBITEM of the submenu ITEM, in the
# open popup menu, Return last.
xsession_menu_keys() {
  local position subposition
  position=$(_xsession_position "$1" "${XSESSION_MENU_ITEMS[@]}") || return 1
  _xsession_downs "$position"
  if [ -n "${2:-}" ]; then
    subposition=$(_xsession_position "$2" "${XSESSION_SMOOTHING_ITEMS[@]}") || return 1
    # Right opens the submenu on its first item.
    echo Right
    _xsession_downs $((subposition - 1))
  fi
  echo Return
}

# xsession_choose_from_menu WINDOW ITEM [SUBITEM]: opens the popup menu over
# the main window WINDOW and chooses ITEM, or SUBITEM of the submenu ITEM,
# with the keyboard (xsession_menu_keys); fails when the menu does not open.
xsession_choose_from_menu() {
  local keys
  keys=($(xsession_menu_keys "$2" "${3:-}")) || return 1
  # Near the window's corner, clear of a dialog centred on the screen.
  xdotool mousemove --window "$1" 30 30 click 3
  xsession_wait_until 20 xsession_menu_open || return 1
  xdotool key "${keys[@]}"
}

# xsession_set_background_from_menu: chooses the background item in the main
# window's popup menu and answers its "Готово ..." message; fails, saying at
# which step, otherwise.
xsession_set_background_from_menu() {
  xsession_choose_from_menu "$main" wallpaper || { echo "the popup menu did not open" >&2; return 1; }
  xsession_wait_until 30 xsession_active_named Corvel ||
    { echo "no \"Готово ...\" message after setting the background" >&2; return 1; }
  xdotool key Return
  xsession_wait_until 20 xsession_active_is "$main" || { echo "the message did not close" >&2; return 1; }
}

# xsession_close_corvel: closes the program from its popup menu; fails,
# saying why, unless it ends with status 0.
xsession_close_corvel() {
  xsession_choose_from_menu "$main" close || { echo "the popup menu did not open" >&2; return 1; }
  xsession_wait_until 20 xsession_corvel_ended || { echo "the program did not end" >&2; return 1; }
  local status=0
  wait "$CORVEL_PID" || status=$?
  ((status == 0)) || { echo "the program ended with status $status" >&2; return 1; }
}

# The X server's memory, as xrestop counts it: xsession_kept_clients, how
# many clients the server keeps after they ended (published backgrounds);
# xsession_kept_bytes, the pixmap bytes of the clients no program owns (the
# server itself, which counts the root window's background, and those kept).
xsession_kept_clients() {
  xrestop -b -m 1 | awk '/<unknown>/ { unknown = 1 } /pixmaps/ && unknown { if ($3 > 0) n++; unknown = 0 } END { print n + 0 }'
}
xsession_kept_bytes() {
  xrestop -b -m 1 | awk '/^[0-9]/ { unknown = /<unknown>/ } /pixmap bytes/ && unknown { sum += $4 } END { print sum + 0 }'
}

# xsession_pixel PNG X Y: the pixel's colour as "r,g,b".
xsession_pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 -format '%[fx:round(255*r)],%[fx:round(255*g)],%[fx:round(255*b)]' info:
}

# xsession_window_geometry WINDOW: sets X, Y (absolute, of the client area),
# WIDTH and HEIGHT of an X window.
xsession_window_geometry() {
  local info
  info=$(xwininfo -id "$1")
  X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# xsession_screenshot PNG: saves the whole screen as a PNG.
xsession_screenshot() {
  import -window root "$1"
}
