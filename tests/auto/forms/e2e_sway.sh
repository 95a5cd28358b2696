#!/usr/bin/env bash
# The program on sway (headless, wlroots), driven from the keyboard:
#   e2e_sway.sh CORVEL BMP_MATCHES_FILL [CORVEL_RENDER SCALE]
# sway tiles the window; the start-up picture fills the tile it is given;
# Shift+F10 opens the menu at the window's centre, each time, and saves the
# picture, which equals the window's content on the output; hiding the title bar leaves the picture covering the
# output, and showing it again brings the tile back, its picture whole. sway refuses to run as root: it and the program run
# as the unprivileged user "nobody", in folders of their own. One wtype stays
# running throughout, so that the seat keeps a keyboard. Every wait is
# bounded; every process it starts is ended on the way out.
# With a fractional SCALE the output has that scale, at which Qt 6.4 draws at
# the whole ratio above and sway shrinks what it draws: only the save is
# walked, and the file must be the window's content in the output's real
# pixels, as CORVEL_RENDER paints it at that size; the desktop background has
# the output's real pixels too, and the output shows it once the window
# closes.
set -euo pipefail
program=$(realpath "$1")
checker=$(realpath "$2")
render=${3:+$(realpath "$3")}
scale=${4:-1}
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../session/drive.sh"

xsession_require sway swaymsg grim wtype setpriv convert compare python3 || exit 1
[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] ||
  [ -n "$(find /usr/lib -name 'libqwayland-generic.so' -print -quit 2>/dev/null)" ] ||
  { echo "Qt's Wayland platform is missing; tools/setup.sh installs it" >&2; exit 1; }

xsession_test_start
fail() {
  echo "FAIL: $*" >&2
  [ ! -s "$work/sway.log" ] || tail -n 20 "$work/sway.log" >&2
  exit 1
}

home="$work/home"
mkdir -p "$home/program"
xsession_copy_program "$program" "$home/program/corvel"
fill=(clRed clBlue 0)
# A corner kind where the picture's outer size counts too.
[ "$scale" = 1 ] || fill=(clYellow clNavy 2)
printf '[WALL]\nTopColor=%s\nBottomColor=%s\nOrientation=%s\n' "${fill[@]}" >"$home/program/Corvel.ini"
xsession_start_sway "$home" 1280x800 "$scale" || fail "sway did not start"
on_sway() { "${on_sway[@]}" "$@"; }
# The picture checker draws nothing: it needs no display.
check() { QT_QPA_PLATFORM=offscreen "$checker" "$@"; }

xsession_spawn "${on_sway[@]}" wtype -s 7200000
xsession_spawn "${on_sway[@]}" QT_QPA_PLATFORM=wayland LANG=C.UTF-8 "$home/program/corvel" >"$work/corvel.log" 2>&1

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
key() { on_sway wtype "$@"; }
# Where the open popup menu's top-left corner is on the output: the box of
# its background's colour within the window, clear of the picture's frame.
menu_corner=""
menu_shown() {
  local inset=8 box
  on_sway grim -g "$((X + inset)),$((Y + inset)) $((WIDTH - 2 * inset))x$((HEIGHT - 2 * inset))" - \
    >"$work/menu.png" 2>/dev/null || return 1
  box=$(convert "$work/menu.png" -fuzz 1% -fill black +opaque "$menu_colour" -format '%@' info: 2>/dev/null) ||
    return 1
  [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && ((BASH_REMATCH[1] > 100 && BASH_REMATCH[2] > 100)) ||
    return 1
  menu_corner="$((X + inset + BASH_REMATCH[3])),$((Y + inset + BASH_REMATCH[4]))"
}
# Shift+F10 with no pointer over the window (the seat has none): the menu
# opens at the window's centre, every time. Its background is white.
menu_colour="rgb(255,255,255)"
open_menu_by_keyboard() {
  focused_named '*BMP*' || fail "the main window is not focused"
  key -M shift -k F10 -m shift
  # At a fractional scale the menu's edges are blended: only where it opens
  # at a whole scale is measured.
  [ "$scale" = 1 ] || { sleep 0.5; return 0; }
  xsession_wait_until 10 menu_shown || fail "the menu did not open"
  local centre="$((X + (WIDTH - 1) / 2)),$((Y + (HEIGHT - 1) / 2))"
  near_point "$menu_corner" "$centre" || fail "the menu opened at $menu_corner, not at the window's centre $centre"
  echo "-- Shift+F10: the menu opened at $menu_corner, the window's centre"
}
# near_point X1,Y1 X2,Y2: within 2 pixels along each side (the menu's border).
near_point() {
  local a=(${1/,/ }) b=(${2/,/ })
  (( ${a[0]} - ${b[0]} <= 2 && ${b[0]} - ${a[0]} <= 2 && ${a[1]} - ${b[1]} <= 2 && ${b[1]} - ${a[1]} <= 2 ))
}
# menu_keys ITEM: wtype's arguments that choose ITEM in the open popup menu.
menu_keys() { xsession_menu_keys "$1" | sed 's/^/-k\n/'; }
# Saves the picture as picture.BMP in the program's folder, by keyboard.
picture="$home/program/picture.BMP"
save_by_keyboard() {
  echo "-- Shift+F10, then Сохранить в файл"
  sleep 0.5
  open_menu_by_keyboard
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
  saved() { [ -s "$picture" ]; }
  xsession_wait_until 30 saved || fail "picture.BMP was not written"
  xsession_wait_until 20 focused_named 'Corvel' || fail "no \"Готово ...\" message"
  key -k Return
  xsession_wait_until 20 focused_named '*BMP*' || fail "the message did not close"
}

if [ "$scale" != 1 ]; then
  # The window's content on the output is Qt's picture shrunk by sway, its
  # pixels blended: the start-up picture is not compared pixel for pixel.
  tiled() { focused_named '*BMP*' && ((WIDTH > 378 && HEIGHT > 348)); }
  xsession_wait_until 30 tiled || fail "the window was not tiled"
  echo "-- tiled window ${WIDTH}x${HEIGHT} units at ${X},${Y}, output scale $scale"
  save_by_keyboard
  read -r saved_width saved_height <<<"$(identify -format '%w %h' "$picture")"
  # The program rounds the window's size times the output's mode over its
  # logical size (1280/853 at 1.5); sway rounds the window's edges on the
  # output: the two may differ by a pixel.
  near() { python3 -c 'import sys; sys.exit(abs(int(sys.argv[1]) - int(sys.argv[2]) * float(sys.argv[3])) > 1)' "$@"; }
  near "$saved_width" "$WIDTH" "$scale" && near "$saved_height" "$HEIGHT" "$scale" ||
    fail "picture.BMP is ${saved_width}x${saved_height}, not the window's ${WIDTH}x${HEIGHT} at scale $scale"
  echo "-- saved ${saved_width}x${saved_height}: the window's size in output pixels"
  # On sway the title bar is the compositor's: the window's outer size is its
  # client area.
  "$render" --top "${fill[0]}" --bottom "${fill[1]}" --kind "${fill[2]}" --size "${saved_width}x${saved_height}" \
    --outer "${saved_width}x${saved_height}" "$work/rendered.bmp"
  cmp -s "$picture" "$work/rendered.bmp" || fail "picture.BMP differs from corvel-render's picture of its size"
  echo "-- equals corvel-render --size ${saved_width}x${saved_height} --outer ${saved_width}x${saved_height}"
  # What the user sees is Qt's larger picture shrunk: its pixels blended, not
  # the file's. The window on the output is where sway puts it: each edge
  # times the scale, rounded half away from zero.
  read -r shown_x shown_y shown_width shown_height <<<"$(python3 -c '
import math, sys
x, y, w, h, s = map(float, sys.argv[1:])
edge = lambda v: math.floor(v * s + 0.5)
print(edge(x), edge(y), edge(x + w) - edge(x), edge(y + h) - edge(y))' "$X" "$Y" "$WIDTH" "$HEIGHT" "$scale")"
  near "$saved_width" "$shown_width" 1 && near "$saved_height" "$shown_height" 1 ||
    fail "the output shows the window as ${shown_width}x${shown_height}, picture.BMP is ${saved_width}x${saved_height}"
  # Compared where both have pixels.
  common="$((saved_width < shown_width ? saved_width : shown_width))x$((saved_height < shown_height ? saved_height : shown_height))"
  on_sway grim - >"$work/output.png"
  convert "$work/output.png" -crop "$common+$shown_x+$shown_y" +repage "$work/client.png"
  convert "$picture" -crop "$common+0+0" +repage "$work/saved.png"
  # compare prints the count of differing pixels; the mean and the largest
  # difference come as a share of the whole range, in brackets: in levels of
  # 255 here.
  differing=$(compare -metric AE "$work/client.png" "$work/saved.png" null: 2>&1 || true)
  levels() { compare -metric "$1" "$work/client.png" "$work/saved.png" null: 2>&1 | awk -F'[()]' '{ printf "%.2f", $2 * 255 }' || true; }
  mean=$(levels MAE)
  peak=$(levels PAE)
  echo "-- on the output ${shown_width}x${shown_height} at $shown_x,$shown_y; of its $common top-left pixels" \
    "$differing differ, by $mean of 255 on average and $peak at most"
  awk -v mean="$mean" 'BEGIN { exit !(mean <= 1) }' || fail "the window on the output is not the saved picture, shrunk"
  echo "-- Shift+F10, then Сделать обоями рабочего стола"
  key -M shift -k F10 -m shift
  sleep 0.5
  key $(menu_keys wallpaper)
  background_set() { background=$(compgen -G "$home/.local/share/corvel/*.png") && focused_named 'Corvel'; }
  xsession_wait_until 20 background_set || fail "the desktop background was not set"
  key -k Return
  background_size=$(identify -format '%wx%h' "$background")
  [ "$background_size" = 1280x800 ] || fail "the desktop background is $background_size, not the output's 1280x800"
  echo "-- the desktop background has the output's 1280x800 pixels"
  # With the window closed, sway shows it: swaybg draws it at the output's
  # whole buffer scale (2) and sway shrinks that, so its pixels are compared
  # on average.
  key -M shift -k F10 -m shift
  sleep 0.5
  key $(menu_keys close)
  "$render" --top "${fill[0]}" --bottom "${fill[1]}" --kind "${fill[2]}" --size 1280x800 "$work/expected.png"
  background_mean=""
  background_shown() {
    focused_named '*BMP*' && return 1
    on_sway grim - >"$work/output.png" || return 1
    background_mean=$(compare -metric MAE "$work/output.png" "$work/expected.png" null: 2>&1 |
      awk -F'[()]' '{ printf "%.2f", $2 * 255 }' || true)
    awk -v mean="$background_mean" 'BEGIN { exit !(mean != "" && mean <= 1) }'
  }
  xsession_wait_until 20 background_shown ||
    fail "the output does not show the desktop background (it differs by ${background_mean:-?} of 255 on average)"
  echo "-- the output shows the desktop background: it differs by $background_mean of 255 on average"
  echo "PASS"
  exit 0
fi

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

save_by_keyboard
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
  open_menu_by_keyboard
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
