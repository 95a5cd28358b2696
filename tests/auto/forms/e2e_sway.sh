#!/usr/bin/env bash
# The program on sway (headless, wlroots), driven from the keyboard:
#   e2e_sway.sh CORVEL BMP_MATCHES_FILL
# sway tiles the window; the start-up picture fills the tile it is given;
# Shift+F10 opens the menu and saves the picture, which equals the window's
# content on the output; hiding the title bar leaves the picture covering the
# output, and showing it again brings the tile back, its picture whole. sway refuses to run as root: it and the program run
# as the unprivileged user "nobody", in folders of their own. One wtype stays
# running throughout, so that the seat keeps a keyboard. Every wait is
# bounded; every process it starts is ended on the way out.
set -euo pipefail
program=$(realpath "$1")
checker=$(realpath "$2")
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../../tools/xsession.sh"

xsession_require sway swaymsg grim wtype setpriv convert compare python3 || exit 1
# Only root can run sway and the program as another user.
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: needs root, to run sway as an unprivileged user"
  exit 77
fi
[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] ||
  [ -n "$(find /usr/lib -name 'libqwayland-generic.so' -print -quit 2>/dev/null)" ] ||
  { echo "Qt's Wayland platform is missing; tools/setup.sh installs it" >&2; exit 1; }

pids=()
work=$(mktemp -d)
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ ! -s "$work/sway.log" ] || tail -n 20 "$work/sway.log" >&2
  exit 1
}

user=65534
chmod 755 "$work"
runtime="$work/runtime"
mkdir -m 700 "$runtime"
mkdir "$work/program"
cp "$program" "$work/program/corvel"
fill=(clRed clBlue 0)
printf '[WALL]\nTopColor=%s\nBottomColor=%s\nOrientation=%s\n' "${fill[@]}" >"$work/program/Corvel.ini"
printf 'output HEADLESS-1 mode 1280x800 position 0 0 scale 1\n' >"$work/sway.config"
chown -R "$user:$user" "$runtime" "$work/program"
# The command line prefix that runs a program as the user; a program started
# in the background with it has its own process id in $!.
as_user=(setpriv --reuid=$user --regid=$user --clear-groups
  env -i PATH=/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime")
# The picture checker draws nothing: it needs no display.
check() { QT_QPA_PLATFORM=offscreen "$checker" "$@"; }

"${as_user[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$work/sway.config" \
  >"$work/sway.log" 2>&1 &
pids+=("$!")
sway_ready() { [ -e "$runtime/wayland-1" ] && compgen -G "$runtime/sway-ipc.*.sock" >/dev/null; }
xsession_wait_until 20 sway_ready || fail "sway did not start"
socket=$(compgen -G "$runtime/sway-ipc.*.sock" | head -n1)
on_sway=("${as_user[@]}" WAYLAND_DISPLAY=wayland-1 SWAYSOCK="$socket")
on_sway() { "${on_sway[@]}" "$@"; }

"${on_sway[@]}" wtype -s 7200000 &
pids+=("$!")
"${on_sway[@]}" QT_QPA_PLATFORM=wayland LANG=C.UTF-8 "$work/program/corvel" >"$work/corvel.log" 2>&1 &
pids+=("$!")

# The focused window's title and content rectangle on the output.
focused() {
  on_sway swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("focused") and node.get("pid"):
        r, w = node["rect"], node["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"], node.get("name") or "")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
focused_named() {
  local line
  line=$(focused) || return 1
  read -r X Y WIDTH HEIGHT NAME <<<"$line"
  [[ "$NAME" == $1 ]]
}
client_painted() {
  focused_named '*BMP*' && ((WIDTH > 378 && HEIGHT > 348)) &&
    on_sway grim -g "$X,$Y ${WIDTH}x${HEIGHT}" - >"$work/client.png" 2>/dev/null &&
    convert "$work/client.png" "BMP3:$work/client.bmp" &&
    check "$work/client.bmp" "$WIDTH" "$HEIGHT" "${fill[@]}" "$WIDTH" "$HEIGHT" 2>/dev/null
}
xsession_wait_until 30 client_painted || {
  check "$work/client.bmp" "$WIDTH" "$HEIGHT" "${fill[@]}" "$WIDTH" "$HEIGHT" || true
  fail "the start-up picture does not fill the tiled window (${WIDTH:-?}x${HEIGHT:-?})"
}
echo "-- tiled window ${WIDTH}x${HEIGHT} at ${X},${Y}: the start-up picture fills it"
client_x=$X
client_y=$Y
client_width=$WIDTH
client_height=$HEIGHT

key() { on_sway wtype "$@"; }
# menu_keys ITEM: wtype's arguments that choose ITEM in the open popup menu.
menu_keys() { xsession_menu_keys "$1" | sed 's/^/-k\n/'; }
echo "-- Shift+F10, then Сохранить в файл"
sleep 0.5
key -M shift -k F10 -m shift
sleep 0.5
key $(menu_keys save)
xsession_wait_until 20 focused_named 'Save As' || fail "the save dialog did not open"
sleep 0.5
key -M ctrl -k a -m ctrl
key picture
key -k Return
# The prompt before the new file is created: Enter creates it.
xsession_wait_until 20 focused_named 'Save As' || true
sleep 0.5
key -k Return
picture="$work/program/picture.BMP"
saved() { [ -s "$picture" ]; }
xsession_wait_until 30 saved || fail "picture.BMP was not written"
xsession_wait_until 20 focused_named 'Corvel' || fail "no \"Готово ...\" message"
key -k Return
xsession_wait_until 20 focused_named '*BMP*' || fail "the message did not close"
check "$picture" "$client_width" "$client_height" "${fill[@]}" "$client_width" "$client_height" ||
  fail "picture.BMP is not the fill at the window's size"
sleep 0.5
on_sway grim -g "$X,$Y ${WIDTH}x${HEIGHT}" - >"$work/client.png"
differing=$(compare -metric AE "$work/client.png" "$picture" null: 2>&1) || true
[ "$differing" = 0 ] || fail "picture.BMP differs from the window on the output in $differing pixels"
echo "-- saved picture equals the output"

# The title bar toggle: hidden, the window covers the output with no title bar
# and the picture covers the window; shown again, the tile and its picture
# come back, frame whole.
toggle_title_bar() {
  key -M shift -k F10 -m shift
  sleep 0.5
  key $(menu_keys titlebar)
}
covers() {
  focused_named '*BMP*' && [ "$X,$Y,$WIDTH,$HEIGHT" = "$1" ] &&
    on_sway grim -g "$X,$Y ${WIDTH}x${HEIGHT}" - >"$work/client.png" 2>/dev/null &&
    convert "$work/client.png" "BMP3:$work/client.bmp" &&
    check "$work/client.bmp" "$WIDTH" "$HEIGHT" "${fill[@]}" "$WIDTH" "$HEIGHT" 2>/dev/null
}
toggle_title_bar
xsession_wait_until 20 covers "0,0,1280,800" || {
  check "$work/client.bmp" "$WIDTH" "$HEIGHT" "${fill[@]}" "$WIDTH" "$HEIGHT" || true
  fail "with the title bar hidden the picture does not cover the output (${WIDTH}x${HEIGHT} at ${X},${Y})"
}
echo "-- title bar hidden: the picture covers the output"
toggle_title_bar
xsession_wait_until 20 covers "$client_x,$client_y,$client_width,$client_height" || {
  check "$work/client.bmp" "$WIDTH" "$HEIGHT" "${fill[@]}" "$WIDTH" "$HEIGHT" || true
  fail "with the title bar shown again the picture does not fill the tile (${WIDTH}x${HEIGHT} at ${X},${Y})"
}
echo "-- title bar shown again: the picture fills the tile"
echo "PASS"
