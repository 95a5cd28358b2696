# The driver part of the test session library: the program started on a
# session of session.sh, driven as a user would (X11: xdotool), and the
# screen read. Source it; it sources session.sh. It offers:
#   xsession_render_alone RENDER MODULE SETTINGS  a copy of corvel-render with
#                            SETTINGS as its Corvel.ini, data in $work/data,
#                            no session bus: the root window's background
#   xsession_start_corvel PROGRAM [SETTINGS]  a copy of PROGRAM, started
#   xsession_run_corvel DIR [NAME=VALUE...]   DIR/corvel started; CORVEL_PID, main
#   xsession_main_window, xsession_find_main  the main window
#   xsession_visible_windows, xsession_menu_open
#   xsession_active_is WINDOW, xsession_active_named NAME
#   xsession_corvel_ended
#   XSESSION_MENU_ITEMS, XSESSION_SMOOTHING_ITEMS  the popup menu's items
#   xsession_menu_keys ITEM [SUBITEM]         the keys that choose an item
#   xsession_choose_from_menu WINDOW ITEM [SUBITEM]
#   xsession_set_background_from_menu         the background item, "Готово ..." answered
#   xsession_close_corvel                     the program closed from its menu
#   xsession_kept_clients, xsession_kept_bytes  the X server's kept memory
#   xsession_pixel PNG X Y, xsession_window_geometry WINDOW
#   xsession_screenshot PNG                   the whole X screen
# wayland_desktop.py drives and photographs the Wayland compositors.

source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

# xsession_copy_program PROGRAM FILE: copies the built program to FILE, with
# the desktop background's module it loads from beside itself.
xsession_copy_program() {
  cp "$1" "$2"
  cp "$(dirname "$1")/corvel-wallpaper.so" "$(dirname "$2")/"
}

# xsession_render_alone RENDER MODULE SETTINGS: copies corvel-render and its
# module to $work/bin with the text SETTINGS as its Corvel.ini and sets render
# to the copy; its data folder is $work/data. With no session bus there is no
# portal and no desktop, so it sets the root window's background.
xsession_render_alone() {
  mkdir -p "$work/bin" "$work/data"
  cp "$1" "$work/bin/corvel-render"
  cp "$2" "$work/bin/"
  printf '%s' "$3" >"$work/bin/Corvel.ini"
  render="$work/bin/corvel-render"
  export XDG_DATA_HOME="$work/data"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
  unset WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_RUNTIME_DIR XDG_CURRENT_DESKTOP SWAYSOCK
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
