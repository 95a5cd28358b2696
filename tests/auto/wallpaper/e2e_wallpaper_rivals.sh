#!/usr/bin/env bash
# End-to-end test of the root window's background beside other X clients, on
# a virtual X screen with the openbox window manager and no desktop portal:
#   e2e_wallpaper_rivals.sh CORVEL_RENDER CORVEL_RENDER_MODULE X_ROOT_RIVAL
# - corvel-render --set-wallpaper killed before each of its writes to the X
#   server in turn (strace): _XROOTPMAP_ID and ESETROOT_PMAP_ID never name a
#   pixmap that is gone, and the next set leaves a client that connected
#   meanwhile running.
# - A desktop that publishes its own background under _XROOTPMAP_ID between
#   sets keeps running, and the X server's memory for the ended setters'
#   pixmaps stays flat over 20 sets.
# - A program naming a small pixmap or a window of its own under both
#   properties (what a setter's freed pixmap number may name once the server
#   gives its client number out again) keeps running after the next set.
# - A program that ended our keeper, leaving the properties, and took its
#   client number, holding a pixmap of the same id and nothing else (what a
#   closed keeper holds), keeps running after the next set.
# Every wait is bounded; every process it starts is ended on the way out.
set -euo pipefail
render=$(realpath "$1")
render_module=$(realpath "$2")
rival=$(realpath "$3")
root="$(cd "$(dirname "$0")/../../.." && pwd)"
source "$root/tests/session/drive.sh"

xsession_require Xvfb openbox xprop xrestop strace || exit 1

xsession_test_start

repeats=20
xsession_render_alone "$render" "$render_module" $'[WALL]\nTopColor=clYellow\nBottomColor=clNavy\nOrientation=3\n'

xsession_start 320x200

# A client of the display that stays connected until it is ended: it ends by
# itself when the server drops it.
bystander=""
start_bystander() {
  xprop -root -spy _NET_ACTIVE_WINDOW >/dev/null 2>&1 &
  bystander=$!
  xsession_wait_until 10 xprop -root _NET_ACTIVE_WINDOW >/dev/null || fail "no display"
  sleep 0.1
}
stop_bystander() {
  kill -0 "$bystander" 2>/dev/null || fail "$1"
  kill "$bystander"
  wait "$bystander" 2>/dev/null || true
}

step "corvel-render --set-wallpaper killed before each write to the X server"
"$render" --set-wallpaper || fail "corvel-render --set-wallpaper ended with status $?"
# LeakSanitizer, in a sanitizer build, cannot inspect a program strace traces.
traced=(env "ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0" strace -f -qq)
writes=$("${traced[@]}" -c -e trace=writev "$render" --set-wallpaper 2>&1 >/dev/null | awk '$NF == "writev" { print $4 }')
echo "  a whole set makes $writes writev calls"
[ "${writes:-0}" -gt 3 ] || fail "no X requests counted"
for ((n = 1; n <= writes; n++)); do
  status=0
  # In a subshell of its own, which reports the kill to /dev/null.
  ("${traced[@]}" -o /dev/null -e trace=writev -e inject=writev:signal=KILL:when=$n "$render" --set-wallpaper \
    >/dev/null 2>&1) 2>/dev/null || status=$?
  "$rival" check || fail "after a set killed at write $n"
  start_bystander
  "$render" --set-wallpaper || fail "the set after the one killed at write $n ended with status $?"
  stop_bystander "the set after the one killed at write $n ended another client"
  "$rival" check || fail "after the set that followed the one killed at write $n"
  echo "  killed at write $n (status $status): the properties name what exists, the next set ended nobody"
done
[ "$(xsession_kept_clients)" -eq 1 ] || fail "$(xsession_kept_clients) ended clients keep pixmaps, not 1"

# start_rival MODE...: x_root_rival MODE... in the background, reading from
# the descriptor RIVAL_IN (closing it ends the rival), once it is ready.
rival_pid=""
start_rival() {
  rm -f "$work/rival.in" "$work/rival.out"
  mkfifo "$work/rival.in"
  "$rival" "$@" <"$work/rival.in" >"$work/rival.out" &
  rival_pid=$!
  exec {RIVAL_IN}>"$work/rival.in"
  wait_rival_ready 1
}
# wait_rival_ready N: the rival has said "ready" N times.
rival_ready() { [ "$(grep -c ready "$work/rival.out" 2>/dev/null)" -ge "$1" ]; }
wait_rival_ready() { xsession_wait_until 10 rival_ready "$1" || fail "x_root_rival did not get ready"; }
# stop_rival WHAT: the rival is still connected; it ends.
stop_rival() {
  exec {RIVAL_IN}>&-
  wait "$rival_pid" || fail "$1"
}

step "a desktop publishing its own background under _XROOTPMAP_ID between $repeats sets"
"$render" --set-wallpaper || fail "corvel-render --set-wallpaper ended with status $?"
first_bytes=$(xsession_kept_bytes)
start_rival desktop
for ((i = 1; i <= repeats; i++)); do
  "$render" --set-wallpaper --kind $((i % 6)) || fail "set $i ended with status $?"
  echo >&"$RIVAL_IN"
  wait_rival_ready $((i + 1))
  # xrestop cannot tell the desktop, which has no window, from them.
  echo "  set $i: $(xsession_kept_bytes) pixmap bytes of ended clients and the desktop, $(xsession_kept_clients) such client(s)"
done
stop_rival "a set ended the desktop"
[ "$(xsession_kept_bytes)" -eq "$first_bytes" ] || fail "pixmap memory grew from $first_bytes to $(xsession_kept_bytes) bytes"
[ "$(xsession_kept_clients)" -eq 1 ] || fail "$(xsession_kept_clients) ended clients keep pixmaps, not 1"

step "a program naming a resource of its own under both properties"
for resource in 16x16 window; do
  start_rival stranger "$resource"
  "$render" --set-wallpaper || fail "corvel-render --set-wallpaper ended with status $?"
  stop_rival "the set ended a program whose $resource resource both properties named"
  "$rival" check || fail "after the set beside the stranger's $resource resource"
  echo "  $resource: still connected"
done

step "a program that took a dead keeper's client number, with a pixmap of the same id"
start_rival slot
"$render" --set-wallpaper || fail "corvel-render --set-wallpaper ended with status $?"
stop_rival "the set ended the program that took the keeper's client number"
"$rival" check || fail "after the set beside the program in the keeper's place"
echo "  still connected"

echo "PASS"
