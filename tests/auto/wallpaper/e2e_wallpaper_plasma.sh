#!/usr/bin/env bash
# End-to-end test of the desktop background on KDE Plasma 5.27's own shell
# (plasmashell on a virtual X screen with openbox, a session bus of the
# test's own):
#   e2e_wallpaper_plasma.sh CORVEL_RENDER CORVEL_RENDER_MODULE
# - one screen and a second activity, so two desktops: exit 0, both name the
#   background's file, which has the fill's pixels;
# - one desktop's image locked by a kiosk entry (Image[$i]): an
#   honest failure, both desktops name the earlier file, which is still
#   there, and the new one is gone.
# Every wait is bounded; every process it starts is ended on the way out.
set -euo pipefail
render=$(realpath "$1")
render_module=$(realpath "$2")
root="$(cd "$(dirname "$0")/../../.." && pwd)"
source "$root/tests/session/session.sh"

xsession_require Xvfb openbox plasmashell dbus-send dbus-daemon compare convert import || exit 1
xsession_test_start

screen_width=800
screen_height=600
mkdir -p "$work/bin"
cp "$render" "$render_module" "$work/bin/"
render="$work/bin/$(basename "$render")"
printf '[WALL]\nTopColor=clTeal\nBottomColor=clMaroon\nOrientation=2\n' >"$work/bin/Corvel.ini"
unset WAYLAND_DISPLAY SWAYSOCK XDG_DESKTOP_PORTAL_DIR
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5 XDG_SESSION_TYPE=x11
applets="$XDG_CONFIG_HOME/plasma-org.kde.plasma.desktop-appletsrc"

# shell SCRIPT: what Plasma's shell prints for SCRIPT.
shell() {
  dbus-send --session --print-reply=literal --reply-timeout=10000 --dest=org.kde.plasmashell /PlasmaShell \
    org.kde.PlasmaShell.evaluateScript "string:$1" | sed 's/^ *//'
}
# Every desktop's image, one a line.
images() {
  shell "var all = desktops(); var images = [];
         for (var i = 0; i < all.length; ++i) {
             all[i].currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];
             images.push(all[i].readConfig('Image'));
         }
         print(images.join('|'));" | tr '|' '\n'
}
shell_ready() { [ "$(shell 'print(desktops().length)' 2>/dev/null)" -ge 1 ] 2>/dev/null; }
start_shell() {
  # The shell draws on the X screen, whatever platform the tests run with.
  QT_QPA_PLATFORM=xcb xsession_spawn plasmashell >>"$work/plasma.log" 2>&1
  xsession_wait_until 30 shell_ready || { cat "$work/plasma.log" >&2; fail "plasmashell did not start"; }
  shell_pid=${XSESSION_PIDS[-1]}
}
stop_shell() {
  kill "$shell_pid"
  xsession_wait_until 10 eval '! kill -0 "$shell_pid" 2>/dev/null' || fail "plasmashell did not end"
}
# The services our bus started for the shell (kactivitymanagerd, kded5,
# plasma_waitforname, which outlives it), found by our bus's own address in
# their environment and ended by their PIDs.
end_leftovers() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" != $$ ] || continue
    if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"; then
      kill "$pid" 2>/dev/null || true
    fi
  done
}
same_picture() {
  "$render" --size "${screen_width}x${screen_height}" "$work/expected.png"
  local differing
  differing=$(compare -metric AE "$1" "$work/expected.png" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "$1 differs from the picture in $differing pixels"
}
pictures() { find "$XDG_DATA_HOME/corvel" -name 'wallpaper-*.png' -printf '%f\n' 2>/dev/null | sort | tr '\n' ' '; }

xsession_start "${screen_width}x${screen_height}"
# What the services it starts print goes to a file: they would keep ctest's
# output open.
xsession_start_bus /usr/share/dbus-1/services >"$work/bus.log" 2>&1 || fail "dbus-daemon did not start"
# Once the bus is gone, nothing starts them again.
trap 'xsession_stop; end_leftovers; rm -rf "$work"' EXIT
start_shell

step "one screen, two activities: both desktops take the picture"
shell 'createActivity("Second");' >/dev/null
[ "$(shell 'print(desktops().length)')" -eq 2 ] || fail "not two desktops: $(shell 'print(desktops().length)')"
"$render" --set-wallpaper || fail "corvel-render ended with status $?"
file="$XDG_DATA_HOME/corvel/wallpaper-1.png"
[ "$(images | sort -u)" = "file://$file" ] || fail "the desktops name: $(images)"
same_picture "$file"
[ "$(pictures)" = "wallpaper-1.png " ] || fail "the data folder holds $(pictures)"
# The screen shows it, above the panel.
shown_rows=$((screen_height * 3 / 4))
convert "$work/expected.png" -crop "${screen_width}x${shown_rows}+0+0" +repage "$work/expected-top.png"
screen_shows_it() {
  import -window root -crop "${screen_width}x${shown_rows}+0+0" +repage "$work/screen.png" 2>/dev/null || return 1
  differing=$(compare -metric AE "$work/screen.png" "$work/expected-top.png" null: 2>&1) || true
  [ "$differing" = 0 ]
}
xsession_wait_until 20 screen_shows_it || fail "the screen differs from the picture in $differing pixels"

step "one desktop's image locked: an honest failure, the earlier picture kept"
stop_shell
# The lock goes on the last desktop's image group in the shell's file.
group=$(grep -o '^\[Containments\]\[[0-9]*\]\[Wallpaper\]\[org.kde.image\]\[General\]$' "$applets" | tail -n1)
[ -n "$group" ] || fail "no image group in $applets"
sed -i "/^$(printf '%s' "$group" | sed 's/[][]/\\&/g')\$/,/^\$/ s/^Image=/Image[\$i]=/" "$applets"
grep -qF 'Image[$i]=' "$applets" || fail "the lock was not written"
start_shell
status=0
"$render" --set-wallpaper --kind 4 2>"$work/errors" || status=$?
cat "$work/errors"
[ "$status" -eq 1 ] || fail "status $status, not 1"
grep -qF "Plasma's shell did not keep the picture as a desktop's image (it has file://$file)" "$work/errors" \
  || fail "the locked image is not said"
[ "$(images | sort -u)" = "file://$file" ] || fail "the desktops name: $(images)"
[ "$(pictures)" = "wallpaper-1.png " ] || fail "the data folder holds $(pictures)"
same_picture "$file"
echo "PASS"
