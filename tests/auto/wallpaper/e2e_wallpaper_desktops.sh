#!/usr/bin/env bash
# End-to-end test of the desktop background on the desktops that keep it in
# GSettings, with their own Debian components on a session bus of the test's
# own and a virtual X screen:
#   e2e_wallpaper_desktops.sh CORVEL CORVEL_RENDER CORVEL_RENDER_MODULE DESKTOP_STANDIN
# - GNOME with xdg-desktop-portal and its GNOME backend (-gtk draws the access
#   dialog): allowed in the permission store, picture-uri names a file with
#   the fill's pixels; denied, the clear message that says how to allow it
#   again (and that command works), status 1, nothing left behind; the access
#   dialog left open, the bounded wait ends with its message, in corvel-render
#   and in the program, which goes on: a second request made meanwhile leaves
#   the first one's picture alone, and each ends with its own message.
# - Without a portal on the bus, GNOME's, Cinnamon's and MATE's own keys
#   through dconf: each names the background's file, which has the fill's
#   pixels; with dconf's service out of reach, a clear error rather than a
#   setting that is silently lost.
# - KDE Plasma 5.27, whose shell is too large to install here: a stand-in
#   org.kde.plasmashell records the script it is sent, which sets the
#   background's file as the image of every desktop, and answers with each
#   desktop's image as Plasma prints it; a shell with no desktop is an error.
# The shells themselves do not run here: a stand-in owns the bus name each
# one owns while it runs. Every wait is bounded; every process it starts is
# ended on the way out.
set -euo pipefail
program=$(realpath "$1")
render=$(realpath "$2")
render_module=$(realpath "$3")
desktop_standin=$(realpath "$4")
root="$(cd "$(dirname "$0")/../../.." && pwd)"
source "$root/tests/session/drive.sh"

xsession_require Xvfb openbox gdbus gsettings xdotool compare dbus-daemon || exit 1

xsession_test_start

screen_width=800
screen_height=600
mkdir -p "$work/bin"
cp "$render" "$work/bin/corvel-render"
cp "$render_module" "$work/bin/"
cp "$program" "$work/bin/corvel"
render="$work/bin/corvel-render"
printf '[WALL]\nTopColor=clTeal\nBottomColor=clMaroon\nOrientation=2\n' >"$work/bin/Corvel.ini"
unset WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_RUNTIME_DIR SWAYSOCK XDG_DESKTOP_PORTAL_DIR

# A fresh home for each session: settings, permission store and data.
new_home() {
  export HOME="$work/home-$1"
  mkdir -p "$HOME/.config"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
}
# same_picture FILE: FILE has the pixels corvel-render makes at the screen's size.
same_picture() {
  "$render" --size "${screen_width}x${screen_height}" "$work/expected.png"
  local differing
  differing=$(compare -metric AE "$1" "$work/expected.png" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "$1 differs from the picture in $differing pixels"
}
pictures_left() { find "$XDG_DATA_HOME" -name 'wallpaper-*.png' 2>/dev/null | wc -l; }
# owned NAME: a stand-in owns NAME on the bus until the session ends.
owned() {
  standin_output="$work/standin-$1.out"
  xsession_spawn "$desktop_standin" names "$1" >"$standin_output"
  xsession_wait_until 20 grep -q ready "$standin_output" || fail "nothing owns $1"
}

xsession_start "${screen_width}x${screen_height}"
main_session_pids=${#XSESSION_PIDS[@]}

# Ends the bus and the stand-ins on it; the screen stays.
end_bus() { xsession_end_after "$main_session_pids"; }

# --- Each desktop's own keys, with dconf alone on the bus.
mkdir -p "$work/services"
cp /usr/share/dbus-1/services/ca.desrt.dconf.service "$work/services/"
keys_case() {
  local desktop=$1 name=$2 schema=$3 key=$4 form=$5
  step "$desktop: $schema $key, no portal"
  new_home "$desktop"
  xsession_start_bus "$work/services" || fail "dbus-daemon did not start"
  owned "$name"
  XDG_CURRENT_DESKTOP=$desktop "$render" --set-wallpaper || fail "corvel-render ended with status $?"
  local file="$XDG_DATA_HOME/corvel/wallpaper-1.png" expected
  [ "$form" = uri ] && expected="'file://$file'" || expected="'$file'"
  [ "$(gsettings get "$schema" "$key")" = "$expected" ] || fail "$schema $key is $(gsettings get "$schema" "$key")"
  [ "$(gsettings get "$schema" picture-options)" = "'zoom'" ] || fail "$schema picture-options is not zoom"
  same_picture "$file"
  end_bus
}
keys_case GNOME org.gnome.Shell org.gnome.desktop.background picture-uri uri
[ "$(gsettings get org.gnome.desktop.background picture-uri-dark)" = "'file://$XDG_DATA_HOME/corvel/wallpaper-1.png'" ] \
  || fail "picture-uri-dark is not the background's file"
step "GNOME: its keys, with dconf's service out of reach"
new_home no-dconf
xsession_start_bus || fail "dbus-daemon did not start"
owned org.gnome.Shell
status=0
XDG_CURRENT_DESKTOP=GNOME "$render" --set-wallpaper 2>"$work/errors" || status=$?
[ "$status" -eq 1 ] || fail "status $status, not 1"
grep -qx "corvel-render: Cannot set the desktop background: org.gnome.desktop.background picture-uri did not keep the new picture (the settings service, dconf, did not store it)" "$work/errors" \
  || fail "the lost setting is not said: $(cat "$work/errors")"
[ "$(pictures_left)" -eq 0 ] || fail "a picture was left behind"
end_bus
keys_case X-Cinnamon org.Cinnamon org.cinnamon.desktop.background picture-uri uri
keys_case MATE org.mate.SessionManager org.mate.background picture-filename path

# --- KDE Plasma's shell.
# plasma_shell DESKTOPS: the stand-in shell, answering as that many desktops.
plasma_shell() {
  rm -f "$work/plasma-scripts" "$work/plasma.out"
  xsession_spawn "$desktop_standin" plasmashell "$work/plasma-scripts" "$1" >"$work/plasma.out"
  plasma_ready() { grep -q ready "$work/plasma.out"; }
  xsession_wait_until 20 plasma_ready || fail "the stand-in shell did not start"
}
step "KDE Plasma: the script its shell is sent"
new_home plasma
xsession_start_bus || fail "dbus-daemon did not start"
plasma_shell 2
XDG_CURRENT_DESKTOP=KDE "$render" --set-wallpaper || fail "corvel-render ended with status $?"
cat "$work/plasma-scripts"
file="$XDG_DATA_HOME/corvel/wallpaper-1.png"
for line in "var image = \"file://$file\";" "var all = desktops();" "    desktop.wallpaperPlugin = 'org.kde.image';" \
  "    desktop.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];" "    desktop.writeConfig('Image', image);" \
  "    print(desktop.readConfig('Image'));"; do
  grep -qxF "$line" "$work/plasma-scripts" || fail "the script lacks: $line"
done
[ "$(grep -c '^--$' "$work/plasma-scripts")" -eq 1 ] || fail "not one script was sent"
same_picture "$file"
end_bus

step "KDE Plasma: a shell with no desktop to show it on"
new_home plasma-empty
xsession_start_bus || fail "dbus-daemon did not start"
plasma_shell 0
status=0
XDG_CURRENT_DESKTOP=KDE "$render" --set-wallpaper 2>"$work/errors" || status=$?
[ "$status" -eq 1 ] || fail "status $status, not 1"
[ "$(cat "$work/errors")" = "corvel-render: Cannot set the desktop background: Plasma's shell has no desktop to show the picture on" ] \
  || fail "the missing desktop is not said: $(cat "$work/errors")"
[ "$(pictures_left)" -eq 0 ] || fail "a picture was left behind"
end_bus

# --- GNOME with its portal.
new_home portal
xsession_start_bus /usr/share/dbus-1/services || fail "dbus-daemon did not start"
owned org.gnome.Shell
export XDG_CURRENT_DESKTOP=GNOME
store=(--session --dest org.freedesktop.impl.portal.PermissionStore --object-path /org/freedesktop/impl/portal/PermissionStore)
store_set() {
  gdbus call "${store[@]}" --method org.freedesktop.impl.portal.PermissionStore.Set wallpaper true wallpaper \
    "{'': ['$1']}" "<byte 0>" >/dev/null
}

step "GNOME, allowed in the permission store"
store_set yes
"$render" --set-wallpaper || fail "corvel-render ended with status $?"
# GNOME's backend copies the file there and names the copy by its path, once
# it has answered.
gnome_names_copy() {
  case "$(gsettings get org.gnome.desktop.background picture-uri)" in
    "'$HOME/.config/background'" | "'file://$HOME/.config/background'") return 0 ;;
    *) return 1 ;;
  esac
}
xsession_wait_until 10 gnome_names_copy || fail "picture-uri is $(gsettings get org.gnome.desktop.background picture-uri)"
same_picture "$HOME/.config/background"
[ "$(pictures_left)" -eq 1 ] || fail "$(pictures_left) pictures in the data folder, not 1"

step "GNOME, denied"
rm -rf "$XDG_DATA_HOME/corvel"
store_set no
status=0
"$render" --set-wallpaper --kind 4 2>"$work/errors" || status=$?
cat "$work/errors"
[ "$status" -eq 1 ] || fail "status $status, not 1"
grep -q "^corvel-render: Cannot set the desktop background: the desktop refused, and it keeps refusing every program until allowed again: gdbus call " "$work/errors" \
  || fail "the refusal is not said"
[ "$(pictures_left)" -eq 0 ] || fail "a picture was left behind"
# The command it gives allows it again: the stored answer is gone.
eval "$(sed -n 's/.*allowed again: //p' "$work/errors")" >/dev/null
if gdbus call "${store[@]}" --method org.freedesktop.impl.portal.PermissionStore.Lookup wallpaper wallpaper >/dev/null 2>&1; then
  fail "the refusal is still stored after the given command"
fi

step "GNOME, the access dialog left open"
status=0
start=$SECONDS
CORVEL_PORTAL_WAIT=5 "$render" --set-wallpaper 2>"$work/errors" &
render_pid=$!
dialog_open() { xdotool search --onlyvisible --class xdg-desktop-portal-gtk >/dev/null 2>&1; }
xsession_wait_until 5 dialog_open || fail "the access dialog did not open"
wait "$render_pid" || status=$?
cat "$work/errors"
echo "  ended after $((SECONDS - start)) s"
[ "$status" -eq 1 ] || fail "status $status, not 1"
[ "$(cat "$work/errors")" = "corvel-render: Cannot set the desktop background: the desktop gave no answer within 5 seconds (its dialog may still be open)" ] \
  || fail "the bounded wait is not said"
[ "$(pictures_left)" -eq 0 ] || fail "a picture was left behind"

step "GNOME, the access dialog left open: the program, and a second request meanwhile"
xsession_run_corvel "$work/bin" CORVEL_PORTAL_WAIT=8 || fail "the program did not start"
choose_item() { xsession_choose_from_menu "$main" "$1" || fail "the popup menu did not open for $1"; }
choose_item wallpaper
one_waiting() { [ "$(pictures_left)" -eq 1 ]; }
xsession_wait_until 10 one_waiting || fail "$(pictures_left) pictures while the first request waits, not 1"
xsession_wait_until 10 dialog_open || fail "the access dialog did not open"
first_file=$(find "$XDG_DATA_HOME" -name 'wallpaper-*.png')
cp "$first_file" "$work/first.png"
# The window goes on meanwhile: a second request from the menu, a few
# seconds later, so that the two boxes come one after the other. The access
# dialog is modal for the window, so the window manager would hand the focus
# back to it: the keys go to the window by the X focus itself.
sleep 3
xdotool windowfocus --sync "$main"
choose_item wallpaper
two_waiting() { [ "$(pictures_left)" -eq 2 ]; }
xsession_wait_until 10 two_waiting || fail "$(pictures_left) pictures while two requests wait, not 2"
cmp -s "$first_file" "$work/first.png" || fail "the second request touched the first one's picture"
# Each request ends with a message box of its own, the second one over the
# first while that is open. The access dialog keeps the focus it takes, so
# the boxes are found by their title and answered by keys sent to them.
boxes() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$CORVEL_PID" 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" != Corvel ] || echo "$w"
  done
}
two_boxes() { [ "$(boxes | wc -l)" -eq 2 ]; }
xsession_wait_until 30 two_boxes || fail "$(boxes | wc -l) messages for two ended requests"
answer_boxes() {
  local w
  for w in $(boxes); do
    # The box closes on the key's press, and the release may find it gone.
    xdotool key --window "$w" Return 2>/dev/null || true
  done
  [ -z "$(boxes)" ]
}
xsession_wait_until 10 answer_boxes || fail "the messages did not close"
[ "$(pictures_left)" -eq 0 ] || fail "a picture was left behind"
# The frontend leaves its access dialogs up after it gave up on them, and
# they would take the keys that close the window: their X client is ended.
for dialog in $(xdotool search --onlyvisible --class xdg-desktop-portal-gtk 2>/dev/null); do
  xdotool windowkill "$dialog" 2>/dev/null || true
done
xsession_wait_until 10 eval '! dialog_open' || fail "the access dialogs stayed open"
xdotool windowactivate --sync "$main"
# The window manager has just handed the focus back: a menu that lost the
# keys is closed and chosen from again.
for attempt in 1 2 3; do
  choose_item close
  ! xsession_wait_until 5 xsession_corvel_ended || break
  xdotool key Escape
done
xsession_corvel_ended || fail "the program did not end"
wait "$CORVEL_PID" || fail "the program ended with status $?"
echo "PASS"
