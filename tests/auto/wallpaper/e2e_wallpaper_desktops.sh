#!/usr/bin/env bash
# End-to-end test of what the desktop background does where a desktop's shell
# cannot be made to do it, with the desktop's own Debian components on a
# session bus of the test's own and a virtual X screen; a stand-in owns the
# bus name the shell owns while it runs (tests/auto/testutil/desktop_standin).
# The shells themselves are tested in e2e_shell.sh.
#   e2e_wallpaper_desktops.sh CORVEL CORVEL_RENDER CORVEL_RENDER_MODULE DESKTOP_STANDIN
# - GNOME's keys with dconf's service out of reach (GNOME Shell does not
#   start without it): a clear error rather than a setting silently lost.
#   With it frozen (SIGSTOP), a clear error within 30 s.
# - KDE Plasma's shell with no desktop to show the picture on (the real one
#   always has one): an error; a set on a stand-in shell after MATE's keys
#   named the earlier picture leaves that file in place.
# - GNOME's portal (xdg-desktop-portal, its GNOME and GTK backends; -gtk draws
#   the access dialog), the dialog left open: the bounded wait, shortened by
#   CORVEL_PORTAL_WAIT, ends with its message, in corvel-render and in the
#   program, which goes on: a second request made meanwhile leaves the first
#   one's picture alone, and each ends with its own message.
# Every wait is bounded; every process it starts is ended on the way out.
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
pictures_left() { find "$XDG_DATA_HOME" -name 'wallpaper-*.png' 2>/dev/null | wc -l; }
# owned NAME: a stand-in owns NAME on the bus until the session ends.
owned() {
  standin_output="$work/standin-$1.out"
  # An earlier stand-in's "ready" must not count for this one, which may not
  # have truncated the file yet when the wait begins.
  rm -f "$standin_output"
  xsession_spawn "$desktop_standin" names "$1" >"$standin_output"
  xsession_wait_until 20 grep -q ready "$standin_output" || fail "nothing owns $1"
}

xsession_start "${screen_width}x${screen_height}"
main_session_pids=${#XSESSION_PIDS[@]}

# Ends the bus and the stand-ins on it; the screen stays.
end_bus() { xsession_end_after "$main_session_pids"; }

# --- GNOME's keys, with dconf's service out of reach.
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
step "GNOME: its keys, with dconf's service frozen (SIGSTOP): the wait for it ends"
new_home frozen-dconf
mkdir -p "$work/services"
cp /usr/share/dbus-1/services/ca.desrt.dconf.service "$work/services/"
xsession_start_bus "$work/services" || fail "dbus-daemon did not start"
owned org.gnome.Shell
gsettings set org.gnome.desktop.background picture-options zoom
dconf_pid=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.GetConnectionUnixProcessID ca.desrt.dconf | sed 's/^(uint32 \([0-9]*\),)$/\1/')
[ -n "$dconf_pid" ] || fail "dconf's service is not on the bus"
kill -STOP "$dconf_pid"
status=0
start=$SECONDS
XDG_CURRENT_DESKTOP=GNOME "$render" --set-wallpaper 2>"$work/errors" || status=$?
kill -CONT "$dconf_pid"
echo "  ended after $((SECONDS - start)) s"
[ "$status" -eq 1 ] || fail "status $status, not 1"
[ $((SECONDS - start)) -lt 30 ] || fail "it took $((SECONDS - start)) s"
grep -qx "corvel-render: Cannot set the desktop background: dconf, the settings service, gave no answer within 20 seconds; the earlier background could not be put back: dconf, the settings service, gave no answer within 20 seconds" "$work/errors" \
  || fail "the wait that ended is not said: $(cat "$work/errors")"
# dconf takes the new picture once it goes on: its file stays.
[ -f "$XDG_DATA_HOME/corvel/wallpaper-1.png" ] || fail "the picture dconf may still store was removed"
end_bus

# --- KDE Plasma's shell.
# plasma_shell DESKTOPS: the stand-in shell, answering as that many desktops.
plasma_shell() {
  rm -f "$work/plasma-scripts" "$work/plasma.out"
  xsession_spawn "$desktop_standin" plasmashell "$work/plasma-scripts" "$1" >"$work/plasma.out"
  plasma_ready() { grep -q ready "$work/plasma.out"; }
  xsession_wait_until 20 plasma_ready || fail "the stand-in shell did not start"
}
step "KDE Plasma after MATE: the file MATE's keys still name stays"
new_home mate-then-plasma
xsession_start_bus "$work/services" || fail "dbus-daemon did not start"
owned org.mate.SessionManager
XDG_CURRENT_DESKTOP=MATE "$render" --set-wallpaper || fail "corvel-render ended with status $?"
end_bus
xsession_start_bus || fail "dbus-daemon did not start"
plasma_shell 1
XDG_CURRENT_DESKTOP=KDE "$render" --set-wallpaper --kind 1 || fail "corvel-render ended with status $?"
[ "$(gsettings get org.mate.background picture-filename)" = "'$XDG_DATA_HOME/corvel/wallpaper-1.png'" ] \
  || fail "MATE's key changed: $(gsettings get org.mate.background picture-filename)"
[ -f "$XDG_DATA_HOME/corvel/wallpaper-1.png" ] || fail "the file MATE's key names was removed"
[ -f "$XDG_DATA_HOME/corvel/wallpaper-2.png" ] || fail "Plasma's picture is missing"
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
# GTK's access dialog, an X client the test finds and ends: GNOME Shell's
# own, which the shell draws, is left out here (e2e_shell.sh meets it).
mkdir -p "$work/portals"
cp /usr/share/xdg-desktop-portal/portals/gnome.portal /usr/share/xdg-desktop-portal/portals/gtk.portal "$work/portals/"
export XDG_DESKTOP_PORTAL_DIR="$work/portals"
xsession_start_bus /usr/share/dbus-1/services || fail "dbus-daemon did not start"
owned org.gnome.Shell
export XDG_CURRENT_DESKTOP=GNOME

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
[ "$(cat "$work/errors")" = "corvel-render: Cannot set the desktop background: the desktop gave no answer within 5 seconds; its dialog, if still open, no longer counts: an answer given there now changes nothing" ] \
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
