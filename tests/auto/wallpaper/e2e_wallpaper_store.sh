#!/usr/bin/env bash
# End-to-end test of the background's files when two processes hand theirs
# to a desktop at once: GNOME's keys through dconf, its own service, on a
# session bus of the test's own (no portal on it, no display; the pictures'
# size is given):
#   e2e_wallpaper_store.sh CORVEL_RENDER CORVEL_RENDER_MODULE DESKTOP_STANDIN
# Twenty pairs of corvel-render --set-wallpaper, each pair started at once
# with two fills: after each pair picture-uri and picture-uri-dark name a
# file that exists and is, decoded whole, one of the two pictures; a process
# that failed says the desktop did not keep its picture, and when only one
# of the two succeeded the desktop names its picture. The user's own
# wallpaper-mine.png in the data folder is never touched. A set after them
# leaves the desktop's file and the user's alone in the folder.
# Every wait is bounded; every process it starts is ended on the way out.
set -euo pipefail
render=$(realpath "$1")
render_module=$(realpath "$2")
desktop_standin=$(realpath "$3")
root="$(cd "$(dirname "$0")/../../.." && pwd)"
source "$root/tests/session/drive.sh"

xsession_require gsettings compare dbus-daemon || exit 1

xsession_test_start

pairs=20
size=320x200
kinds=(1 4)
mkdir -p "$work/bin" "$work/services" "$work/home/.config"
cp "$render" "$work/bin/corvel-render"
cp "$render_module" "$work/bin/"
printf '[WALL]\nTopColor=clTeal\nBottomColor=clMaroon\nOrientation=0\n' >"$work/bin/Corvel.ini"
render="$work/bin/corvel-render"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_CURRENT_DESKTOP=GNOME
unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_RUNTIME_DIR SWAYSOCK XDG_DESKTOP_PORTAL_DIR

cp /usr/share/dbus-1/services/ca.desrt.dconf.service "$work/services/"
xsession_start_bus "$work/services" || fail "dbus-daemon did not start"
# A stand-in owns the name GNOME's shell owns while it runs.
xsession_spawn "$desktop_standin" names org.gnome.Shell >"$work/standin.out"
xsession_wait_until 20 grep -q ready "$work/standin.out" || fail "nothing owns org.gnome.Shell"

store="$XDG_DATA_HOME/corvel"
mkdir -p "$store"
"$render" --size 16x16 "$store/wallpaper-mine.png"
mine=$(md5sum <"$store/wallpaper-mine.png")
for kind in "${kinds[@]}"; do
  "$render" --kind "$kind" --size "$size" "$work/expected-$kind.png"
done
refused="corvel-render: Cannot set the desktop background: org.gnome.desktop.background picture-uri did not keep the new picture (the settings service, dconf, did not store it)"

# named_kind KEY: the kind whose picture the file KEY names is, decoded
# whole; fails, saying so, when the file is missing or another picture.
named_kind() {
  local value file kind differing
  value=$(gsettings get org.gnome.desktop.background "$1")
  file=${value#\'file://}
  file=${file%\'}
  [ -f "$file" ] || { echo "$1 names $value, which does not exist" >&2; return 1; }
  for kind in "${kinds[@]}"; do
    differing=$(compare -metric AE "$file" "$work/expected-$kind.png" null: 2>&1) || true
    [ "$differing" != 0 ] || { echo "$kind"; return 0; }
  done
  echo "$1 names $file, which is neither picture ($differing)" >&2
  return 1
}

for ((pair = 1; pair <= pairs; pair++)); do
  pids=()
  for kind in "${kinds[@]}"; do
    timeout 60 "$render" --set-wallpaper --size "$size" --kind "$kind" >"$work/out-$kind" 2>&1 &
    pids+=($!)
  done
  done_kinds=()
  for i in "${!kinds[@]}"; do
    kind=${kinds[i]}
    status=0
    wait "${pids[i]}" || status=$?
    if [ "$status" -eq 0 ]; then
      done_kinds+=("$kind")
    elif [ "$status" -ne 1 ] || [ "$(cat "$work/out-$kind")" != "$refused" ]; then
      fail "pair $pair: the set of kind $kind ended with status $status: $(cat "$work/out-$kind")"
    fi
  done
  [ "${#done_kinds[@]}" -gt 0 ] || fail "pair $pair: neither set was done"
  shown=$(named_kind picture-uri) || fail "pair $pair"
  dark=$(named_kind picture-uri-dark) || fail "pair $pair"
  if [ "${#done_kinds[@]}" -eq 1 ]; then
    [ "$shown" = "${done_kinds[0]}" ] || fail "pair $pair: kind ${done_kinds[0]} was done, the desktop shows kind $shown"
  fi
  [ "$(md5sum <"$store/wallpaper-mine.png" 2>/dev/null)" = "$mine" ] || fail "pair $pair: wallpaper-mine.png is gone or changed"
  echo "  pair $pair: done ${done_kinds[*]}; the desktop shows kind $shown (dark: $dark); $(ls "$store" | wc -l) files"
done

step "a set after the pairs"
"$render" --set-wallpaper --size "$size" || fail "corvel-render --set-wallpaper ended with status $?"
named=$(gsettings get org.gnome.desktop.background picture-uri)
left=$(cd "$store" && ls -A | tr '\n' ' ')
[ "$left" = "$(basename "${named%\'}") wallpaper-mine.png " ] || fail "the data folder holds: $left, the desktop names $named"
echo "PASS"
