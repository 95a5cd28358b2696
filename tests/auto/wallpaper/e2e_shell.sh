#!/usr/bin/env bash
# End-to-end test of the desktop background against a desktop's own shell,
# run headless from its Debian packages (tests/session/shells.sh) on a screen
# and buses of the test's own:
#   e2e_shell.sh CORVEL CORVEL_RENDER CORVEL_RENDER_MODULE CASE [FAKE_INPUT_KEYS]
# CASE names the desktop and what is tried on it (the list is in `case`
# below). Each set is judged by what the screen shows: a picture of the
# screen (of each output), the desktop's panels left out, is what
# corvel-render --size WxH makes of the same fill; and by what the desktop
# stored, read back from its own settings. A failed comparison keeps the
# last picture of the screen in the folder CORVEL_TEST_SHOTS, when set. Every
# wait is bounded; every process it starts is ended on the way out.
set -euo pipefail
program=$(realpath "$1")
render=$(realpath "$2")
render_module=$(realpath "$3")
case=$4
# KWin's keyboard for the program on Plasma's Wayland session.
fake_input_keys=${5:-}
root="$(cd "$(dirname "$0")/../../.." && pwd)"
source "$root/tests/session/shells.sh"
source "$root/tests/session/drive.sh"

xsession_require Xvfb gdbus gsettings xdotool import compare convert dbus-daemon || exit 1

xsession_test_start

width=1280
height=800
mkdir -p "$work/bin"
cp "$render" "$work/bin/corvel-render"
cp "$render_module" "$work/bin/"
cp "$program" "$work/bin/corvel"
render="$work/bin/corvel-render"
settings="$work/bin/Corvel.ini"
printf '[WALL]\nTopColor=clTeal\nBottomColor=clMaroon\nOrientation=2\n' >"$settings"
# The program's own fill, for the set from its menu: another than the first.
menu_fill='[WALL]\nTopColor=clYellow\nBottomColor=clPurple\nOrientation=4\n'
shell_home "$case"
unset XDG_DESKTOP_PORTAL_DIR
# No desktop portal: GNOME's own keys.
no_portal() {
  mkdir -p "$work/no-portals"
  export XDG_DESKTOP_PORTAL_DIR="$work/no-portals"
}

fail() {
  echo "FAIL: $*" >&2
  tail -n 20 "$(shell_log)" >&2 2>/dev/null || true
  exit 1
}

# outputs: how many outputs side by side the screen has, each width x height.
outputs=1
# The set's own options: on Wayland outside sway the size is given.
size_option=()

# Areas of the screen that no monitor shows, "LEFT,TOP RIGHT,BOTTOM" each.
off_monitors=()
# blank PNG OUT: PNG with the panels' rows painted black, one output wide
# pictures side by side when there are several, and the areas no monitor
# shows.
blank() {
  local rows area draw=()
  for rows in "${SHELL_PANEL_ROWS[@]}"; do
    read -r first last <<<"$rows"
    draw+=(-draw "rectangle 0,$first $((width * outputs - 1)),$last")
  done
  for area in "${off_monitors[@]}"; do draw+=(-draw "rectangle $area"); done
  convert "$1" -fill black "${draw[@]}" "$2"
}
# screen_mismatch: what differs between the last picture of the screen and
# the expected one, when it does.
screen_mismatch=""
screen_matches() {
  shell_shot "$work/screen.png" 2>"$work/shot-errors" ||
    { screen_mismatch="no picture of the screen: $(tail -n 1 "$work/shot-errors")"; return 1; }
  blank "$work/screen.png" "$work/screen-blanked.png"
  local differing
  differing=$(compare -metric AE "$work/screen-blanked.png" "$work/expected.png" null: 2>&1) || true
  screen_mismatch="$differing pixels differ"
  [ "$differing" = 0 ]
}
# screen_shows FILL_OPTIONS...: waits until the screen shows what
# corvel-render makes with FILL_OPTIONS at each output's size.
screen_shows() {
  "$render" "$@" --size "${width}x${height}" "$work/expected-one.png"
  screen_shows_picture "$work/expected-one.png"
}
# screen_shows_picture PNG: waits until each output shows PNG.
screen_shows_picture() {
  local pictures=() i
  for ((i = 0; i < outputs; i++)); do pictures+=("$1"); done
  convert "${pictures[@]}" +append "$work/expected-all.png"
  blank "$work/expected-all.png" "$work/expected.png"
  local start=$EPOCHREALTIME
  xsession_wait_until 60 screen_matches || {
    cp "$work/screen.png" "${CORVEL_TEST_SHOTS:-$work}/$case-screen.png" 2>/dev/null || true
    fail "the screen does not show the picture: $screen_mismatch"
  }
  echo "  on screen within $(awk "BEGIN { printf \"%.1f\", $EPOCHREALTIME - $start }") s"
}
# screen_shows_program_picture: waits until the screen shows the program's
# background file, which is the fill corvel-render paints inside the bevel
# frame: the program draws the frame in the desktop's own colours (Plasma's
# differ from Qt's standard palette, which corvel-render has).
screen_shows_program_picture() {
  local file differing
  file=$(background_file)
  "$render" --settings "$settings" --size "${width}x${height}" "$work/expected-file.png"
  convert "$file" -shave 1x1 "$work/inside-file.png"
  convert "$work/expected-file.png" -shave 1x1 "$work/inside-expected.png"
  differing=$(compare -metric AE "$work/inside-file.png" "$work/inside-expected.png" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "the program's picture differs from the fill in $differing pixels inside its frame"
  screen_shows_picture "$file"
}
# same_picture FILE FILL_OPTIONS...: FILE has the pixels of the picture.
same_picture() {
  local file=$1
  shift
  "$render" "$@" --size "${width}x${height}" "$work/expected-file.png"
  local differing
  differing=$(compare -metric AE "$file" "$work/expected-file.png" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "$file differs from the picture in $differing pixels"
}
# set_from_cli [OPTION...]: corvel-render --set-wallpaper ends with status 0.
set_from_cli() {
  step "corvel-render --set-wallpaper $*"
  local start=$EPOCHREALTIME
  "$render" --set-wallpaper "${size_option[@]}" "$@" || fail "corvel-render ended with status $?"
  echo "  set in $(awk "BEGIN { printf \"%.0f\", ($EPOCHREALTIME - $start) * 1000 }") ms"
}
# set_from_menu: the program, with its own fill, sets the background from its
# popup menu and says "Готово ...".
set_from_menu() {
  step "the popup menu's item"
  printf "$menu_fill" >"$settings"
  xsession_run_corvel "$work/bin" QT_QPA_PLATFORM=xcb || fail "the program did not start"
  xsession_wait_until 20 xsession_active_is "$main" || xdotool windowactivate --sync "$main"
  xsession_set_background_from_menu || fail "setting the background from the menu"
  xsession_close_corvel || fail "closing from the menu"
}
# set_from_menu_on_wayland COMPOSITOR WINDOW_SHOWN [KEYBOARD_ARGUMENT...]: the
# same on a Wayland session, from the compositor's own keyboard (keys of
# wayland_desktop.py); WINDOW_SHOWN PATTERN says whether the window with the
# focus has a title matching PATTERN.
set_from_menu_on_wayland() {
  local compositor=$1 shown=$2
  step "the popup menu's item, from the keyboard"
  printf "$menu_fill" >"$settings"
  mkfifo "$work/keys"
  exec 9<>"$work/keys"
  xsession_spawn "${SHELL_DRIVER[@]}" keys "$compositor" "$work/keys" "${@:3}"
  key() { echo "$*" >&9; }
  menu() {
    key shift+F10
    sleep 0.7
    key $(xsession_menu_keys "$1")
  }
  # The leaks' suppressions name libraries below Mesa's EGL, which the fast
  # unwinder does not reach.
  xsession_spawn env -C "$work/bin" QT_QPA_PLATFORM=wayland \
    LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0" "$work/bin/corvel" >"$work/corvel.log" 2>&1
  CORVEL_PID=${XSESSION_PIDS[-1]}
  xsession_wait_until 30 $shown "*BMP*" || fail "the main window did not get the focus"
  menu wallpaper
  xsession_wait_until 30 $shown Corvel || fail "no \"Готово ...\" message after setting the background"
  key Return
  xsession_wait_until 20 eval "! $shown Corvel" || fail "the message did not close"
  menu close
  xsession_wait_until 20 xsession_corvel_ended || fail "the program did not end"
  local status=0
  wait "$CORVEL_PID" || status=$?
  ((status == 0)) || fail "the program ended with status $status: $(tail -n 30 "$work/corvel.log")"
}
# GNOME Shell: the title of the window with the focus, as the shell quotes it.
gnome_focus_named() {
  [[ "$(shell_gnome 'global.display.focus_window ? global.display.focus_window.title : ""' 2>/dev/null)" == \"$1\" ]]
}
# KWin: a window of the title is shown (the new one has the focus).
kwin_shows_named() {
  if [ "$1" = "*BMP*" ]; then shell_kwin_shows "Создание BMP-файлов с градиентной заливкой"; else shell_kwin_shows "$1"; fi
}
# The background's file: the one picture in the data folder, or one of as many
# as there are outputs (all of one size), each the same picture.
background_file() {
  local files=("$XDG_DATA_HOME"/corvel/*.png) file
  [ "${#files[@]}" -le "$outputs" ] && [ -e "${files[0]}" ] || fail "the data folder holds ${#files[@]} pictures: ${files[*]}"
  for file in "${files[@]:1}"; do cmp -s "$file" "${files[0]}" || fail "$file is not the picture ${files[0]} is"; done
  echo "${files[0]}"
}
# key_is SCHEMA KEY VALUE: GSettings' SCHEMA KEY reads VALUE.
key_is() {
  local value
  value=$(gsettings get "$1" "$2")
  [ "$value" = "$3" ] || fail "$1 $2 is $value, not $3"
}
# How the keys fit the picture: zoom over each monitor, or spanned over
# several.
picture_options=zoom
# keys_name_file SCHEMA KEY... FORM: each KEY names the background's file
# (as a file:// URI when FORM is uri, else as a path), fitted as
# picture_options says.
keys_name_file() {
  local schema=$1 form=${*: -1} key file expected
  file=$(background_file)
  [ "$form" = uri ] && expected="'file://$file'" || expected="'$file'"
  for key in "${@:2:$#-2}"; do key_is "$schema" "$key" "$expected"; done
  key_is "$schema" picture-options "'$picture_options'"
}

# --- GNOME
store=(--session --dest org.freedesktop.impl.portal.PermissionStore --object-path /org/freedesktop/impl/portal/PermissionStore)
store_set() {
  gdbus call "${store[@]}" --method org.freedesktop.impl.portal.PermissionStore.Set wallpaper true wallpaper \
    "{'': ['$1']}" "<byte 0>" >/dev/null
}
# The portal's GNOME backend copies the picture to ~/.config/background and
# names the copy.
portal_copy_named() {
  case "$(gsettings get org.gnome.desktop.background picture-uri)" in
    "'$HOME/.config/background'" | "'file://$HOME/.config/background'") return 0 ;;
    *) return 1 ;;
  esac
}
gnome_keys() {
  shell_start "$1" || fail "the shell did not start"
  set_from_cli
  screen_shows --settings "$settings"
  keys_name_file org.gnome.desktop.background picture-uri picture-uri-dark uri
  if [ "$1" = gnome-x11 ]; then set_from_menu; else set_from_menu_on_wayland mutter gnome_focus_named; fi
  screen_shows_program_picture
  keys_name_file org.gnome.desktop.background picture-uri picture-uri-dark uri
  step "the dark style: the shell shows picture-uri-dark, the same picture"
  gsettings set org.gnome.desktop.interface color-scheme prefer-dark
  screen_shows_program_picture
}
# monitors_show SESSION: SESSION with two monitors of different sizes
# (tests/session/monitors.sh); once the CLI has set the background, each
# monitor's area is what corvel-render --size makes at that monitor's size.
# READY, when set, is what the desktop needs to be ready for both.
monitors_show() {
  shell_start "$1" "$MONITORS_PRIMARY,$MONITORS_SECOND" || fail "the shell did not start"
  [ -z "${ready:-}" ] || xsession_wait_until 30 "$ready" || fail "the desktop is not ready for both monitors"
  width=${MONITORS_ROOT%x*} height=${MONITORS_ROOT#*x}
  set_from_cli
  local area pictures=(-size "$MONITORS_ROOT" xc:black)
  for area in "${MONITORS_AREAS[@]}"; do
    "$render" --settings "$settings" --size "${area%%+*}" "$work/monitor-${area%%+*}.png"
    pictures+=("$work/monitor-${area%%+*}.png" -geometry "+${area#*+}" -composite)
  done
  convert "${pictures[@]}" "$work/expected-span.png"
  screen_shows_picture "$work/expected-span.png"
}
# keys_monitors SESSION SCHEMA KEY... FORM: with two monitors, one picture
# spanned over both, which the keys name (as keys_name_file).
keys_monitors() {
  picture_options=spanned
  monitors_show "$1"
  keys_name_file "${@:2}"
}
gnome_portal() {
  shell_start "$1" || fail "the shell did not start"
  step "allowed in the permission store"
  store_set yes
  set_from_cli
  xsession_wait_until 10 portal_copy_named || fail "picture-uri is $(gsettings get org.gnome.desktop.background picture-uri)"
  screen_shows --settings "$settings"
  same_picture "$HOME/.config/background" --settings "$settings"
  step "denied: an honest refusal, the screen unchanged"
  store_set no
  local status=0
  "$render" --set-wallpaper "${size_option[@]}" --kind 4 2>"$work/errors" || status=$?
  [ "$status" -eq 1 ] || fail "status $status, not 1"
  grep -q "^corvel-render: Cannot set the desktop background: the desktop refused, and it keeps refusing every program until allowed again: gdbus call " "$work/errors" ||
    fail "the refusal is not said: $(cat "$work/errors")"
  [ "$(find "$XDG_DATA_HOME/corvel" -name '*.png' | wc -l)" -eq 1 ] || fail "the refused picture was left behind"
  screen_shows --settings "$settings"
  step "the command the refusal gives allows it again"
  eval "$(sed -n 's/.*allowed again: //p' "$work/errors")" >/dev/null
  if gdbus call "${store[@]}" --method org.freedesktop.impl.portal.PermissionStore.Lookup wallpaper wallpaper >/dev/null 2>&1; then
    fail "the refusal is still stored after the given command"
  fi
}
# GNOME Shell's access dialog: whether one is shown; closing every one.
access_dialogs='Main.layoutManager.modalDialogGroup.get_children().filter(d => d.constructor.name == "AccessDialog" && d.visible)'
access_dialog_open() { [ "$(shell_gnome "$access_dialogs.length > 0" 2>/dev/null)" = true ]; }
close_access_dialogs() { shell_gnome "$access_dialogs.forEach(d => d.close())" >/dev/null; }
# The access dialog left open, the wait shortened: the bounded wait's message,
# nothing left behind.
gnome_portal_wait() {
  shell_start gnome-x11 || fail "the shell did not start"
  step "corvel-render, the dialog left open, a wait of 5 s"
  local status=0
  CORVEL_PORTAL_WAIT=5 "$render" --set-wallpaper 2>"$work/errors" &
  local render_pid=$!
  xsession_wait_until 5 access_dialog_open || fail "GNOME Shell showed no access dialog"
  wait "$render_pid" || status=$?
  [ "$status" -eq 1 ] || fail "status $status, not 1"
  [ "$(cat "$work/errors")" = "corvel-render: Cannot set the desktop background: the desktop gave no answer within 5 seconds; its dialog, if still open, no longer counts: an answer given there now changes nothing" ] ||
    fail "the bounded wait is not said: $(cat "$work/errors")"
  [ -z "$(find "$XDG_DATA_HOME" -name '*.png')" ] || fail "a picture was left behind"
}
# The access dialog left open, the wait as it is: the frontend stops
# listening after 25 s, so the CLI and the program's box end within 40 s.
gnome_portal_open() {
  shell_start gnome-x11 || fail "the shell did not start"
  step "corvel-render, the dialog left open"
  local start=$SECONDS status=0
  timeout 60 "$render" --set-wallpaper 2>"$work/errors" || status=$?
  echo "  ended after $((SECONDS - start)) s with status $status: $(cat "$work/errors")"
  ((SECONDS - start <= 40)) || fail "corvel-render waited $((SECONDS - start)) s for a dialog nobody listens to"
  [ "$status" -eq 1 ] || fail "status $status, not 1"
  step "the program, the dialog left open"
  # The shell keeps the dialog up, and its modal grab, after the frontend
  # gave up on it.
  close_access_dialogs
  xsession_run_corvel "$work/bin" QT_QPA_PLATFORM=xcb || fail "the program did not start"
  start=$SECONDS
  xsession_choose_from_menu "$main" wallpaper || fail "the popup menu did not open"
  box_shown() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$CORVEL_PID" 2>/dev/null); do
      [ "$(xdotool getwindowname "$w" 2>/dev/null)" != Corvel ] || return 0
    done
    return 1
  }
  xsession_wait_until 45 box_shown || fail "no message within 45 s"
  ((SECONDS - start <= 40)) || fail "the program's message came after $((SECONDS - start)) s"
}

# --- KDE Plasma
# Every image Plasma's desktops name, one a line.
plasma_images() {
  shell_plasma 'var all = desktops(); for (var i = 0; i < all.length; ++i) {
    all[i].currentConfigGroup = ["Wallpaper", "org.kde.image", "General"];
    print(all[i].readConfig("Image") + "\n"); }'
}
# Each of Plasma's desktops names the background's file, which exists.
plasma_names_file() {
  local file image count=0
  file=$(background_file)
  while read -r image; do
    [ -n "$image" ] || continue
    count=$((count + 1))
    [ "$image" = "file://$file" ] || cmp -s "${image#file://}" "$file" || fail "a desktop names $image, not file://$file"
  done < <(plasma_images)
  ((count >= 1)) || fail "Plasma's shell named no image"
}
plasma() {
  shell_start "$1" || fail "the shell did not start"
  set_from_cli
  screen_shows --settings "$settings"
  plasma_names_file
  if [ "$1" = plasma-x11 ]; then
    set_from_menu
  else
    [ -x "$fake_input_keys" ] || fail "KWin's keyboard, fake_input_keys, was not built (plasma-wayland-protocols is missing)"
    set_from_menu_on_wayland kwin kwin_shows_named "$fake_input_keys"
  fi
  screen_shows_program_picture
  plasma_names_file
}
# Each desktop's screen's size and the image the desktop names, "WxH IMAGE"
# a line.
plasma_screen_images() {
  shell_plasma 'var all = desktops(); for (var i = 0; i < all.length; ++i) {
    var area = screenGeometry(all[i].screen);
    all[i].currentConfigGroup = ["Wallpaper", "org.kde.image", "General"];
    print(area.width + "x" + area.height + " " + all[i].readConfig("Image") + "\n"); }'
}
# plasma_monitors SESSION: Plasma's shell on SESSION with two monitors, a
# desktop on each: each its own picture, and every desktop names the one of
# the two files that has its screen's size.
plasma_two_desktops() { [ "$(shell_plasma 'print(desktops().length)' 2>/dev/null)" = 2 ]; }
plasma_monitors() {
  ready=plasma_two_desktops monitors_show "$1"
  local files=("$XDG_DATA_HOME"/corvel/*.png) size image
  [ "${#files[@]}" -eq 2 ] || fail "the data folder holds ${#files[@]} pictures: ${files[*]}"
  while read -r size image; do
    [ -n "$size" ] || continue
    [ "$image" = "file://${files[0]}" ] || [ "$image" = "file://${files[1]}" ] \
      || fail "the desktop of the $size screen names $image, not one of ${files[*]}"
    [ "$(identify -format %wx%h "${image#file://}")" = "$size" ] \
      || fail "the desktop of the $size screen names $image, a picture of another size"
  done < <(plasma_screen_images)
}
plasma_activities() {
  shell_start plasma-x11 || fail "the shell did not start"
  step "a second activity"
  shell_plasma 'createActivity("Second")' >/dev/null || fail "no second activity"
  set_from_cli
  screen_shows --settings "$settings"
  plasma_names_file
}

# --- Cinnamon, MATE: their own keys.
# gsettings_desktop DESKTOP SCHEMA KEY FORM: the CLI and the menu each show
# the fill and leave KEY naming the background's file.
gsettings_desktop() {
  shell_start "$1" || fail "the shell did not start"
  set_from_cli
  screen_shows --settings "$settings"
  keys_name_file "$2" "$3" "$4"
  set_from_menu
  screen_shows_program_picture
  keys_name_file "$2" "$3" "$4"
}

# Budgie with GNOME's portal backend installed and allowed: the backend is
# made for GNOME, whose keys it writes as budgie-wm does not read them.
budgie_portal() {
  shell_start budgie || fail "the shell did not start"
  store_set yes
  set_from_cli
  echo "  picture-uri: $(gsettings get org.gnome.desktop.background picture-uri)"
  screen_shows --settings "$settings"
}

# --- LXQt and LXDE: the file manager's desktop, which keeps the picture's
# name in its own settings and shows it again after it restarts.
# file_names_background FILE: the settings FILE names the background's file.
file_names_background() {
  grep -qF "$(background_file)" "$1" || fail "$1 does not name the background's file"
}
pcmanfm_desktop() {
  local desktop=$1 config=$2
  shell_start "$desktop" || fail "the shell did not start"
  set_from_cli
  screen_shows --settings "$settings"
  file_names_background "$config"
  step "the file manager restarted"
  shell_restart_drawer || fail "the file manager did not start again"
  screen_shows --settings "$settings"
  set_from_menu
  screen_shows_program_picture
  file_names_background "$config"
}

# pcmanfm's command reaching no running pcmanfm (it looks for it in the
# runtime folder, here another) starts a pcmanfm of its own, which never
# ends: the request's deadline ends it, the set fails saying so, the screen
# keeps the earlier picture and its file, and no process of it is left.
lxde_unreachable() {
  shell_start lxde || fail "the shell did not start"
  set_from_cli
  screen_shows --settings "$settings"
  local before status=0 start=$SECONDS
  before=$(background_file)
  step "corvel-render --set-wallpaper with pcmanfm out of reach"
  mkdir -m 700 "$work/runtime-other"
  XDG_RUNTIME_DIR="$work/runtime-other" timeout 60 "$render" --set-wallpaper --kind 4 2>"$work/errors" || status=$?
  echo "  ended after $((SECONDS - start)) s with status $status: $(cat "$work/errors")"
  [ "$status" -eq 1 ] || fail "status $status, not 1"
  ((SECONDS - start <= 25)) || fail "corvel-render took $((SECONDS - start)) s"
  grep -q "^corvel-render: Cannot set the desktop background: pcmanfm .* gave no answer within 20 seconds" "$work/errors" ||
    fail "the late command is not said"
  local environment
  for environment in /proc/[0-9]*/environ; do
    ! grep -qsF "XDG_RUNTIME_DIR=$work/runtime-other" "$environment" || fail "a process is left: ${environment%/environ}"
  done
  [ "$(background_file)" = "$before" ] || fail "the earlier picture's file is gone"
  screen_shows --settings "$settings"
}

# --- LXQt and LXDE with two monitors of different sizes.
pcmanfm_qt_settings="$XDG_CONFIG_HOME/pcmanfm-qt/lxqt/settings.conf"
pcmanfm_settings="$XDG_CONFIG_HOME/pcmanfm/default/desktop-items"
# pcmanfm-qt's one desktop window over both monitors stretches the spanned
# picture over them: each monitor shows its own area, at its own size, also
# once the file manager has started again.
lxqt_monitors() {
  monitors_show lxqt
  file_names_background "$pcmanfm_qt_settings"
  step "the file manager restarted"
  shell_restart_drawer || fail "the file manager did not start again"
  screen_shows_picture "$work/expected-span.png"
  step "a picture for each monitor: each is given the primary monitor's, the primary one shows it at its size"
  shell_end_drawer
  sed -i 's/^PerScreenWallpaper=.*/PerScreenWallpaper=true/' "$pcmanfm_qt_settings"
  grep -qx PerScreenWallpaper=true "$pcmanfm_qt_settings" || fail "$pcmanfm_qt_settings has no PerScreenWallpaper"
  shell_start_drawer || fail "the file manager did not start again"
  set_from_cli --kind 4
  # The second monitor shows it stretched to its own size, as pcmanfm-qt
  # scales it.
  off_monitors=("${MONITORS_PRIMARY%x*},0 $((width - 1)),$((height - 1))")
  "$render" --settings "$settings" --kind 4 --size "$MONITORS_PRIMARY" "$work/primary.png"
  convert -size "$MONITORS_ROOT" xc:black "$work/primary.png" -composite "$work/expected-primary.png"
  screen_shows_picture "$work/expected-primary.png"
  file_names_background "$pcmanfm_qt_settings"
}
# pcmanfm has a desktop of its own on each monitor, with its own settings,
# and its command reaches the first one's: the primary monitor shows its
# picture at its size, the second keeps the picture its own settings name.
lxde_monitors() {
  shell_start lxde "$MONITORS_PRIMARY,$MONITORS_SECOND" || fail "the shell did not start"
  width=${MONITORS_ROOT%x*} height=${MONITORS_ROOT#*x}
  # Below the second monitor, pcmanfm leaves the root window's background.
  off_monitors=("${MONITORS_PRIMARY%x*},${MONITORS_SECOND#*x} $((width - 1)),$((height - 1))")
  step "the second monitor's own picture"
  local own="$work/second-own.png"
  "$render" --top clLime --bottom clNavy --kind 5 --size "$MONITORS_SECOND" "$own"
  shell_end_drawer
  printf 'wallpaper=%s\nwallpaper_mode=stretch\n' "$own" >>"$pcmanfm_settings-1.conf"
  shell_start_drawer || fail "the file manager did not start again"
  set_from_cli
  "$render" --settings "$settings" --size "$MONITORS_PRIMARY" "$work/primary.png"
  convert -size "$MONITORS_ROOT" xc:black "$work/primary.png" -geometry "+${MONITORS_AREAS[0]#*+}" -composite \
    "$own" -geometry "+${MONITORS_AREAS[1]#*+}" -composite "$work/expected-monitors.png"
  screen_shows_picture "$work/expected-monitors.png"
  file_names_background "$pcmanfm_settings-0.conf"
}

# The image locked by a kiosk entry (Image[$i]) in the shell's settings: an
# honest failure, the locked picture still on screen and its file there.
plasma_locked() {
  shell_start plasma-x11 || fail "the shell did not start"
  local locked="$work/locked.png" appletsrc="$XDG_CONFIG_HOME/plasma-org.kde.plasma.desktop-appletsrc"
  "$render" --top clLime --bottom clNavy --kind 0 --size "${width}x${height}" "$locked"
  step "the image locked"
  shell_plasma "var all = desktops(); for (var i = 0; i < all.length; ++i) {
    all[i].wallpaperPlugin = 'org.kde.image';
    all[i].currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];
    all[i].writeConfig('Image', 'file://$locked'); }" >/dev/null
  screen_shows_picture "$locked"
  # The shell writes its settings as it ends; the lock goes in after.
  shell_end_drawer
  grep -q "^Image=file://$locked\$" "$appletsrc" || fail "$appletsrc does not name the locked image"
  sed -i "s|^Image=file://$locked\$|Image[\$i]=file://$locked|" "$appletsrc"
  shell_start_drawer || fail "Plasma's shell did not start again"
  screen_shows_picture "$locked"
  step "corvel-render --set-wallpaper: refused"
  local status=0
  "$render" --set-wallpaper 2>"$work/errors" || status=$?
  echo "  status $status: $(cat "$work/errors")"
  [ "$status" -eq 1 ] || fail "status $status, not 1"
  sleep 2
  screen_shows_picture "$locked"
  local image
  while read -r image; do
    [ -z "$image" ] || [ -e "${image#file://}" ] || fail "a desktop names $image, which does not exist"
  done < <(plasma_images)
}

case $case in
gnome-x11-keys) no_portal; gnome_keys gnome-x11 ;;
gnome-x11-monitors) no_portal; keys_monitors gnome-x11 org.gnome.desktop.background picture-uri picture-uri-dark uri ;;
gnome-wayland-monitors)
  no_portal
  keys_monitors gnome-wayland org.gnome.desktop.background picture-uri picture-uri-dark uri
  ;;
gnome-wayland-keys) no_portal; size_option=(--size "${width}x${height}"); gnome_keys gnome-wayland ;;
gnome-x11-portal) gnome_portal gnome-x11 ;;
gnome-wayland-portal) size_option=(--size "${width}x${height}"); gnome_portal gnome-wayland ;;
gnome-x11-portal-wait) gnome_portal_wait ;;
gnome-x11-portal-open) gnome_portal_open ;;
plasma-x11) plasma plasma-x11 ;;
plasma-x11-activities) plasma_activities ;;
plasma-x11-locked) plasma_locked ;;
plasma-x11-monitors) plasma_monitors plasma-x11 ;;
plasma-wayland) size_option=(--size "${width}x${height}"); plasma plasma-wayland ;;
plasma-wayland-2) size_option=(--size "${width}x${height}"); outputs=2; plasma plasma-wayland-2 ;;
plasma-wayland-monitors) plasma_monitors plasma-wayland ;;
cinnamon) gsettings_desktop cinnamon org.cinnamon.desktop.background picture-uri uri ;;
cinnamon-monitors) keys_monitors cinnamon org.cinnamon.desktop.background picture-uri uri ;;
mate) gsettings_desktop mate org.mate.background picture-filename path ;;
mate-caja) gsettings_desktop mate-caja org.mate.background picture-filename path ;;
mate-monitors) keys_monitors mate org.mate.background picture-filename path ;;
budgie) no_portal; gsettings_desktop budgie org.gnome.desktop.background picture-uri uri ;;
budgie-portal) budgie_portal ;;
budgie-monitors) no_portal; keys_monitors budgie org.gnome.desktop.background picture-uri uri ;;
lxqt) pcmanfm_desktop lxqt "$XDG_CONFIG_HOME/pcmanfm-qt/lxqt/settings.conf" ;;
lxde) pcmanfm_desktop lxde "$XDG_CONFIG_HOME/pcmanfm/default/desktop-items-0.conf" ;;
lxde-unreachable) lxde_unreachable ;;
lxqt-monitors) lxqt_monitors ;;
lxde-monitors) lxde_monitors ;;
*) fail "no case named $case" ;;
esac
echo "PASS"
