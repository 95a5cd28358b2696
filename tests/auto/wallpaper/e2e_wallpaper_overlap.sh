#!/usr/bin/env bash
# End-to-end test of overlapping sets of the root window's background, on a
# virtual X screen of the test's own with the openbox window manager (a
# client that stays, so that the server does not reset when the last set
# ends), no desktop and no session bus:
#   e2e_wallpaper_overlap.sh CORVEL_RENDER CORVEL_RENDER_MODULE X_ROOT_RIVAL
# Six corvel-render --set-wallpaper at once, each with a fill of its own,
# five rounds: every one reports the set and nothing else, the properties
# name a pixmap that exists, the screen shows one of the six pictures, and
# the X server keeps exactly one ended client's pixmaps (xrestop). A set
# after them leaves one picture in the data folder and no request's lock.
# Every wait is bounded; every process it starts is ended on the way out.
set -euo pipefail
render=$(realpath "$1")
render_module=$(realpath "$2")
rival=$(realpath "$3")
root="$(cd "$(dirname "$0")/../../.." && pwd)"
source "$root/tests/session/drive.sh"

xsession_require Xvfb openbox xrestop import compare || exit 1

xsession_test_start

rounds=5
sets=6
width=640
height=400
xsession_render_alone "$render" "$render_module" $'[WALL]\nTopColor=clYellow\nBottomColor=clNavy\nOrientation=0\n'

xsession_start "${width}x${height}"

for ((kind = 0; kind < sets; kind++)); do
  "$render" --kind "$kind" --size "${width}x${height}" "$work/expected-$kind.png"
done
# The kind whose picture the screen shows, if any.
shown_kind() {
  local kind differing
  import -window root "$work/screen.png"
  for ((kind = 0; kind < sets; kind++)); do
    differing=$(compare -metric AE "$work/screen.png" "$work/expected-$kind.png" null: 2>&1) || true
    [ "$differing" != 0 ] || { echo "$kind"; return 0; }
  done
  return 1
}

for ((round = 1; round <= rounds; round++)); do
  pids=()
  for ((kind = 0; kind < sets; kind++)); do
    timeout 60 "$render" --set-wallpaper --kind "$kind" >"$work/out-$kind" 2>&1 &
    pids+=($!)
  done
  for ((kind = 0; kind < sets; kind++)); do
    status=0
    wait "${pids[kind]}" || status=$?
    [ "$status" -eq 0 ] || fail "round $round: the set of kind $kind ended with status $status: $(cat "$work/out-$kind")"
    [ ! -s "$work/out-$kind" ] || fail "round $round: the set of kind $kind said: $(cat "$work/out-$kind")"
  done
  "$rival" check || fail "round $round: a property names a pixmap that is gone"
  kept=$(xsession_kept_clients)
  [ "$kept" -eq 1 ] || fail "round $round: $kept ended clients keep pixmaps, not 1"
  kind=$(shown_kind) || fail "round $round: the screen shows none of the six pictures"
  echo "  round $round: $sets sets done, one pixmap kept, the screen shows kind $kind"
done

step "a set after the overlapping ones"
"$render" --set-wallpaper || fail "corvel-render --set-wallpaper ended with status $?"
files=$(ls -A "$XDG_DATA_HOME/corvel")
[ "$files" = "$(cd "$XDG_DATA_HOME/corvel" && ls wallpaper-*.png)" ] && [ "$(wc -l <<<"$files")" -eq 1 ] \
  || fail "the data folder holds: $files"
[ "$(xsession_kept_clients)" -eq 1 ] || fail "$(xsession_kept_clients) ended clients keep pixmaps, not 1"
echo "PASS"
