#!/usr/bin/env bash
# The program on a headless Wayland desktop, driven from the keyboard:
#   tests/session/wayland-walk.sh mutter|kwin BUILD_DIR [SHOT_DIR]
# Runs mutter or KWin (kwin_wayland) on a 1280x800 virtual output and a
# private session bus, and the program from BUILD_DIR in it, and walks it: the
# start-up picture fills the window; Shift+F10 opens the menu at the window's
# centre, each of the seven times (KWin's first aside), and from it the
# fill dialog and the about box open and close, Обновить repaints the same
# picture, and Сохранить в файл writes a picture equal to the window's on the
# output; hiding the title bar leaves the picture covering the output, and
# showing it again brings back the window and its picture, frame whole;
# Закрыть программу ends it. The window is found on the screen by the
# picture's frame (the saved picture then confirms the window's size). SHOT_DIR
# keeps a screenshot of each step and the logs. Runs as any user; exits 77 (skip)
# when a component of the desktop is missing. Every wait is bounded; every
# process it starts is ended on the way out.
set -euo pipefail
desktop=$1
build=$(realpath "$2")
shots=${3:-}
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/drive.sh"
xsession_test_start
program=$build/app/corvel
checker=$build/tests/auto/forms/bmp_matches_fill
fake_input_keys=$build/tests/auto/testutil/fake_input_keys
output=(1280 800)

skip() { echo "SKIP: $*"; exit 77; }
case $desktop in
mutter) components=(mutter pipewire wireplumber gst-launch-1.0) ;;
kwin) components=(kwin_wayland) ;;
*) fail "unknown desktop $desktop (mutter or kwin)" ;;
esac
xsession_require "${components[@]}" gdbus python3 compare convert >/dev/null 2>&1 ||
  skip "$(xsession_require "${components[@]}" gdbus python3 compare convert 2>&1)"
# Debian's Python, with its GIO bindings, also where another comes first in PATH.
python=$(for python in python3 /usr/bin/python3; do
  ! "$python" -c 'import gi, PIL' 2>/dev/null || { echo "$python"; break; }
done)
[ -n "$python" ] || skip "python3-gi or python3-pil is missing"
driver=("$python" "$here/wayland_desktop.py")
[ -n "$(find /usr/lib -name 'libqwayland-generic.so' -print -quit 2>/dev/null)" ] ||
  skip "Qt's Wayland platform (qt6-wayland) is missing"
[ "$desktop" != kwin ] || [ -x "$fake_input_keys" ] ||
  skip "fake_input_keys was not built (plasma-wayland-protocols is missing)"
[ -z "$shots" ] || mkdir -p "$shots"

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=wayland-walk
unset DISPLAY
xsession_start_bus || fail "no session bus"
on_bus() { gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true; }
compositor_ready() { [ -e "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && on_bus "$1"; }
log="$work/$desktop.log"
case $desktop in
mutter)
  xsession_spawn mutter --headless --wayland --no-x11 --virtual-monitor "${output[0]}x${output[1]}" \
    --wayland-display "$WAYLAND_DISPLAY" >"$log" 2>&1
  xsession_wait_until 30 compositor_ready org.gnome.Mutter.ScreenCast || fail "mutter did not start: $(tail -n 5 "$log")"
  # Screen casts go through PipeWire; its session manager needs it running.
  xsession_spawn pipewire >"$work/pipewire.log" 2>&1
  xsession_wait_until 20 test -S "$XDG_RUNTIME_DIR/pipewire-0" || fail "PipeWire did not start"
  xsession_spawn wireplumber >"$work/wireplumber.log" 2>&1
  ;;
kwin)
  # The installed binary carries a file capability that a container refuses;
  # a copy carries none.
  cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
  KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 xsession_spawn \
    "$work/kwin_wayland" --virtual --width "${output[0]}" --height "${output[1]}" --socket "$WAYLAND_DISPLAY" \
    --no-lockscreen --no-global-shortcuts --no-kactivities >"$log" 2>&1
  xsession_wait_until 30 compositor_ready org.kde.KWin || fail "KWin did not start: $(tail -n 5 "$log")"
  ;;
esac
fail() {
  echo "FAIL: $*" >&2
  tail -n 20 "$log" >&2
  keep_logs
  exit 1
}
keep_logs() { [ -z "$shots" ] || cp "$work"/*.log "$shots/"; }

# One keyboard for the whole walk, fed through a pipe that stays open.
mkfifo "$work/keys"
exec 9<>"$work/keys"
xsession_spawn "${driver[@]}" keys "$desktop" "$work/keys" "$fake_input_keys"
key() { echo "$*" >&9; }

fill=(clRed clBlue 0)
settings="$work/Corvel.ini"
printf '[WALL]\nTopColor=%s\nBottomColor=%s\nOrientation=%s\n' "${fill[@]}" >"$settings"
mkdir "$work/program"
xsession_copy_program "$program" "$work/program/corvel"
cp "$settings" "$work/program/Corvel.ini"
QT_QPA_PLATFORM=wayland LANG=C.UTF-8 xsession_spawn "$work/program/corvel" >"$work/corvel.log" 2>&1
corvel_pid=${XSESSION_PIDS[-1]}

screen="$work/screen.png"
# shoot [NAME]: a picture of the output, kept in SHOT_DIR as NAME.png.
shoot() {
  "${driver[@]}" shot "$desktop" "$screen" 2>/dev/null || return 1
  [ -z "$shots" ] || [ -z "${1:-}" ] || cp "$screen" "$shots/$1.png"
}
# Whether the picture on the output is the fill, framed, over the rectangle
# "X Y WIDTH HEIGHT" it was found at; sets X, Y, WIDTH, HEIGHT.
picture_shown() {
  local found
  found=$("${driver[@]}" frame "$screen" 2>/dev/null) || return 1
  read -r X Y WIDTH HEIGHT <<<"$found"
  convert "$screen" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "BMP3:$work/client.bmp" &&
    QT_QPA_PLATFORM=offscreen "$checker" "$work/client.bmp" "$WIDTH" "$HEIGHT" "${fill[@]}" "$WIDTH" "$HEIGHT" \
      2>/dev/null
}
# shows_picture_at "X Y WIDTH HEIGHT" [NAME]: a new picture of the output shows the picture there.
shows_picture_at() { shoot "${2:-}" && picture_shown && [ "$X $Y $WIDTH $HEIGHT" = "$1" ]; }
started() { shoot startup && picture_shown && ((WIDTH > 378 && HEIGHT > 348)); }
# Where the open menu's top-left corner is on the output: the box of its
# white background within the window's picture at X Y WIDTH HEIGHT, clear of
# the picture's frame.
menu_corner=""
menu_shown() {
  local inset=8 box
  shoot || return 1
  box=$(convert "$screen" -crop "$((WIDTH - 2 * inset))x$((HEIGHT - 2 * inset))+$((X + inset))+$((Y + inset))" \
    +repage -fuzz 1% -fill black +opaque white -format '%@' info: 2>/dev/null) || return 1
  [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && ((BASH_REMATCH[1] > 100 && BASH_REMATCH[2] > 100)) ||
    return 1
  menu_corner="$((X + inset + BASH_REMATCH[3])),$((Y + inset + BASH_REMATCH[4]))"
}
# open_menu: Shift+F10 with no pointer over the window (the seat has none):
# the menu opens at the window's centre, every time, within the pixel or two
# of its border. KWin keeps a pointer at the output's centre and tells the
# window it entered there: the first menu opens at that pointer, which is
# only told.
menus_opened=0
open_menu() {
  local centre=($((X + (WIDTH - 1) / 2)) $((Y + (HEIGHT - 1) / 2))) corner
  key shift+F10
  xsession_wait_until 10 menu_shown || fail "the menu did not open"
  menus_opened=$((menus_opened + 1))
  corner=(${menu_corner/,/ })
  if ((corner[0] - centre[0] <= 2 && centre[0] - corner[0] <= 2 && corner[1] - centre[1] <= 2 &&
    centre[1] - corner[1] <= 2)); then
    echo "-- Shift+F10: the menu opened at $menu_corner, the window's centre"
  elif [ "$desktop" = kwin ] && ((menus_opened == 1)); then
    echo "-- Shift+F10: the menu opened at $menu_corner, at KWin's pointer, not at the window's centre ${centre[0]},${centre[1]}"
  else
    fail "the menu opened at $menu_corner, not at the window's centre ${centre[0]},${centre[1]}"
  fi
}
# menu ITEM: opens the menu by keyboard and chooses ITEM.
menu() {
  open_menu
  key $(xsession_menu_keys "$1")
}

xsession_wait_until 40 started || fail "the start-up picture does not fill a maximized window (${WIDTH:-?}x${HEIGHT:-?})"
client="$X $Y $WIDTH $HEIGHT"
step "window's picture ${WIDTH}x${HEIGHT} at ${X},${Y}: the fill, framed"

step "Shift+F10, then Новая: the fill dialog opens; Escape closes it"
open_menu
[ -z "$shots" ] || cp "$screen" "$shots/menu.png"
key $(xsession_menu_keys new)
sleep 1.5
shoot fill-dialog || fail "no picture of the output"
key Escape
sleep 1
step "Обновить: the same picture"
menu refresh
sleep 1
xsession_wait_until 10 shows_picture_at "$client" || fail "after Обновить the picture is not the window's"
step "?: the about box opens; Return closes it"
menu about
sleep 1.5
shoot about || fail "no picture of the output"
key Return
sleep 1

step "Сохранить в файл: picture.BMP equals the window on the output"
menu save
sleep 1.5
shoot save-dialog || fail "no picture of the output"
key ctrl+a
key p i c t u r e
key Return
sleep 1.5
# The prompt before the new file is created: Enter creates it.
shoot create-prompt || fail "no picture of the output"
key Return
picture="$work/program/picture.BMP"
saved() { [ -s "$picture" ]; }
xsession_wait_until 30 saved || fail "picture.BMP was not written"
sleep 1.5
shoot done-message || fail "no picture of the output"
key Return
sleep 1
read -r X Y WIDTH HEIGHT <<<"$client"
QT_QPA_PLATFORM=offscreen "$checker" "$picture" "$WIDTH" "$HEIGHT" "${fill[@]}" "$WIDTH" "$HEIGHT" ||
  fail "picture.BMP is not the fill at the window's size ${WIDTH}x${HEIGHT}"
xsession_wait_until 10 shows_picture_at "$client" saved || fail "the window's picture is gone after the save"
differing=$(compare -metric AE "$work/client.bmp" "$picture" null: 2>&1) || true
[ "$differing" = 0 ] || fail "picture.BMP differs from the window on the output in $differing pixels"

step "title bar hidden: the picture covers the output"
menu titlebar
xsession_wait_until 20 shows_picture_at "0 0 ${output[0]} ${output[1]}" title-bar-hidden ||
  fail "with the title bar hidden the picture does not cover the output (${WIDTH:-?}x${HEIGHT:-?} at ${X:-?},${Y:-?})"
step "title bar shown again: the window and its picture, frame whole"
menu titlebar
xsession_wait_until 20 shows_picture_at "$client" title-bar-shown ||
  fail "with the title bar shown again the picture is not the window's (${WIDTH:-?}x${HEIGHT:-?} at ${X:-?},${Y:-?})"

step "Закрыть программу: the program ends"
menu close
ended() { ! kill -0 "$corvel_pid" 2>/dev/null || [[ "$(ps -o stat= -p "$corvel_pid")" =~ ^Z ]]; }
xsession_wait_until 10 ended || fail "the program did not end"
keep_logs
echo "PASS"
