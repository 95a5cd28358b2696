#!/usr/bin/env bash
# End-to-end test of the desktop background on Xfce: xfwm4, xfdesktop and
# xfconfd on a virtual X screen and a session bus of the test's own, which
# also starts every installed service, so that the desktop portal with its
# GNOME backend is there too, as on a machine with any GNOME program:
#   e2e_wallpaper_xfce.sh CORVEL CORVEL_RENDER CORVEL_RENDER_MODULE
# corvel-render --set-wallpaper and the popup menu's "Сделать обоями рабочего
# стола" each change what the screen shows to the fill: a screenshot is, pixel
# for pixel, what corvel-render --size WxH makes (desktop icons turned off
# through xfconf). Xfce's own background changes, not GNOME's. Two more
# sets begin their file at the size of the store's newest picture: once the
# size the desktop wants, which it takes, once another, which goes.
# Every wait is bounded; every process it starts is ended on the way out.
set -euo pipefail
program=$(realpath "$1")
render=$(realpath "$2")
render_module=$(realpath "$3")
root="$(cd "$(dirname "$0")/../../.." && pwd)"
source "$root/tests/session/drive.sh"

xsession_require Xvfb xfwm4 xfdesktop xfconf-query gdbus xdotool xprop import compare dbus-daemon || exit 1

xsession_test_start

screen_width=1024
screen_height=640
mkdir -p "$work/bin" "$work/home/.config"
cp "$program" "$work/bin/corvel"
cp "$render" "$work/bin/corvel-render"
cp "$render_module" "$work/bin/"
printf '[WALL]\nTopColor=clYellow\nBottomColor=clNavy\nOrientation=3\n' >"$work/bin/Corvel.ini"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_CURRENT_DESKTOP=XFCE
unset WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_RUNTIME_DIR SWAYSOCK SESSION_MANAGER
render="$work/bin/corvel-render"

xsession_start_screen "${screen_width}x${screen_height}"
xsession_start_bus /usr/share/dbus-1/services || fail "dbus-daemon did not start"
gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.ListActivatableNames | grep -q "'org.freedesktop.portal.Desktop'" \
  || fail "the desktop portal is not installed (tools/setup.sh installs it)"

# xfdesktop draws nothing until a window manager runs.
xsession_spawn xfwm4 >"$work/xfwm4.log" 2>&1
xsession_wait_until 30 xsession_wm_ready || fail "xfwm4 did not start"
xsession_spawn xfdesktop >"$work/xfdesktop.log" 2>&1
desktop_ready() {
  xprop -root XFCE_DESKTOP_WINDOW 2>/dev/null | grep -q 'window id' \
    && xfconf-query -c xfce4-desktop -l 2>/dev/null | grep -q '/last-image$'
}
xsession_wait_until 60 desktop_ready || fail "xfdesktop did not start: $(cat "$work/xfdesktop.log")"
xfconf-query -c xfce4-desktop -p /desktop-icons/style -n -t int -s 0

# screen_shows FILL_OPTIONS...: waits until the screen shows what
# corvel-render makes with FILL_OPTIONS at the screen's size.
differing=""
screen_matches() {
  import -window root "$work/screen.png"
  differing=$(compare -metric AE "$work/screen.png" "$work/expected.png" null: 2>&1) || true
  [ "$differing" = 0 ]
}
screen_shows() {
  "$render" "$@" --size "${screen_width}x${screen_height}" "$work/expected.png"
  xsession_wait_until 20 screen_matches || fail "the screen differs from the picture in $differing pixels"
}

step "corvel-render --set-wallpaper"
"$render" --set-wallpaper || fail "corvel-render --set-wallpaper ended with status $?"
screen_shows
for property in $(xfconf-query -c xfce4-desktop -l | grep '/last-image$'); do
  case "$(xfconf-query -c xfce4-desktop -p "$property")" in
    "$XDG_DATA_HOME"/corvel/wallpaper-*.png) ;;
    *) fail "$property is not the background's file" ;;
  esac
done
[ ! -e "$HOME/.config/background" ] || fail "GNOME's portal backend was asked: $HOME/.config/background exists"

step "the popup menu's item"
# Another fill than the one the screen shows now.
printf '[WALL]\nTopColor=clYellow\nBottomColor=clPurple\nOrientation=4\n' >"$work/bin/Corvel.ini"
xsession_run_corvel "$work/bin" || fail "the program did not start"
xsession_wait_until 20 xsession_active_is "$main" || fail "the main window did not get the focus"
xsession_set_background_from_menu || fail "setting the background from the menu"
xsession_close_corvel || fail "closing from the menu"
screen_shows --settings "$work/bin/Corvel.ini"
files=("$XDG_DATA_HOME"/corvel/*.png)
[ "${#files[@]}" -eq 1 ] || fail "the data folder holds ${#files[@]} pictures: ${files[*]}"

# store_holds_only NAME: the data folder holds the picture NAME and nothing else.
store_holds_only() {
  local entries
  entries=$(ls -A "$XDG_DATA_HOME/corvel")
  [[ $entries == "$1" ]] || fail "the data folder holds $entries, not only $1"
}

step "corvel-render --set-wallpaper, its file begun at the size of the store's newest picture"
earlier=$(basename "${files[0]}" .png)
"$render" --set-wallpaper --top clNavy --bottom clLime --kind 2 || fail "corvel-render --set-wallpaper ended with status $?"
screen_shows --top clNavy --bottom clLime --kind 2
# The file begun early is the one the desktop took: the next number.
store_holds_only "wallpaper-$((${earlier#wallpaper-} + 1)).png"

step "corvel-render --set-wallpaper, its file begun at a size the desktop does not want"
# As a set on another screen would have left it.
"$render" --top clRed --bottom clBlue --size 300x200 "$XDG_DATA_HOME/corvel/wallpaper-1000.png"
"$render" --set-wallpaper --top clTeal --bottom clMaroon --kind 5 || fail "corvel-render --set-wallpaper ended with status $?"
screen_shows --top clTeal --bottom clMaroon --kind 5
# The file begun at 300x200 took 1001 and went; the desktop's own is 1002.
store_holds_only wallpaper-1002.png
echo "PASS"
