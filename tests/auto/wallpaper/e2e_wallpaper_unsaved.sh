#!/usr/bin/env bash
# End-to-end test of a background whose file cannot be kept, on a virtual X
# screen of the test's own with the openbox window manager, no desktop and
# no session bus:
#   e2e_wallpaper_unsaved.sh CORVEL_RENDER CORVEL_RENDER_MODULE
# After one background is set, corvel-render --set-wallpaper fails with
# status 1 and says why when its file cannot be written to the end (a file
# size limit, as a full disk stops it) or its folder cannot be made (a file
# is in the way): the root window shows the earlier picture pixel for pixel,
# _XROOTPMAP_ID and ESETROOT_PMAP_ID still name the earlier pixmap, the
# data folder holds the earlier file alone, and the X server keeps no more
# pixmap memory than before.
# Every wait is bounded; every process it starts is ended on the way out.
set -euo pipefail
render=$(realpath "$1")
render_module=$(realpath "$2")
root="$(cd "$(dirname "$0")/../../.." && pwd)"
source "$root/tests/session/drive.sh"

xsession_require Xvfb openbox xprop xrestop import compare || exit 1

xsession_test_start

width=640
height=400
xsession_render_alone "$render" "$render_module" $'[WALL]\nTopColor=clYellow\nBottomColor=clNavy\nOrientation=0\n'

xsession_start "${width}x${height}"

root_pixmap() { xprop -root "$1" 2>/dev/null | sed -n 's/.*pixmap id # \(0x[0-9a-f]*\).*/\1/p'; }

step "the earlier background"
"$render" --set-wallpaper || fail "corvel-render --set-wallpaper ended with status $?"
"$render" --size "${width}x${height}" "$work/earlier.png"
earlier_pixmap=$(root_pixmap _XROOTPMAP_ID)
[ -n "$earlier_pixmap" ] || fail "_XROOTPMAP_ID names no pixmap"
earlier_files=$(ls -A "$XDG_DATA_HOME/corvel")
earlier_bytes=$(xsession_kept_bytes)

# unchanged WHAT: the root window and the data folder are as the earlier
# background left them.
unchanged() {
  import -window root "$work/root.png"
  local differing
  differing=$(compare -metric AE "$work/root.png" "$work/earlier.png" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "$1: the root window differs from the earlier picture in $differing pixels"
  for property in _XROOTPMAP_ID ESETROOT_PMAP_ID; do
    [ "$(root_pixmap "$property")" = "$earlier_pixmap" ] \
      || fail "$1: $property names $(root_pixmap "$property"), not the earlier $earlier_pixmap"
  done
  [ "$(ls -A "$XDG_DATA_HOME/corvel")" = "$earlier_files" ] \
    || fail "$1: the data folder holds $(ls -A "$XDG_DATA_HOME/corvel"), not $earlier_files"
  [ "$(xsession_kept_bytes)" -eq "$earlier_bytes" ] \
    || fail "$1: the X server keeps $(xsession_kept_bytes) bytes of pixmaps, not $earlier_bytes"
}

# expect_failure WHAT MESSAGE COMMAND...: COMMAND ends with status 1 and says
# MESSAGE.
expect_failure() {
  local what=$1 message=$2 status=0
  shift 2
  "$@" >"$work/out" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "$what: status $status, not 1: $(cat "$work/out")"
  grep -qF "$message" "$work/out" || fail "$what: it did not say \"$message\": $(cat "$work/out")"
}

step "a file that cannot be written to the end"
# A dithered picture is far larger than the limit of 64 KiB. With SIGXFSZ
# ignored, the write past the limit fails as on a full disk.
expect_failure "the file size limit" "the picture could not be saved" \
  bash -c 'trap "" XFSZ; ulimit -f 64; exec "$@"' - "$render" --set-wallpaper --kind 2 --dither --blend oklab
unchanged "the file size limit"

step "a data folder that cannot be made"
mkdir -p "$work/blocked"
echo "in the way" >"$work/blocked/corvel"
expect_failure "the folder in the way" "Cannot set the desktop background" \
  env XDG_DATA_HOME="$work/blocked" "$render" --set-wallpaper --kind 4
unchanged "the folder in the way"

step "the next background"
"$render" --set-wallpaper --kind 2 || fail "corvel-render --set-wallpaper ended with status $?"
[ "$(root_pixmap _XROOTPMAP_ID)" != "$earlier_pixmap" ] || fail "the next background was not published"
echo "PASS"
