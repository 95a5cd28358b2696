# The session part of the test session library: virtual screens, session
# buses, window managers and compositors of a test's own, bounded waits.
# Source it (drive.sh sources it too); call a start function once and
# xsession_stop from an EXIT trap (xsession_test_start sets that up).
# Functions named _xsession_* are its own. It offers:
#   xsession_test_start          $work, fail, step; everything ended on exit
#   xsession_wait_until S CMD... CMD until it succeeds, at most S seconds
#   xsession_spawn CMD...        a background process, ended by xsession_stop
#   xsession_start [WxH]         Xvfb with openbox (or XSESSION_WM); DISPLAY
#   xsession_start_screen [WxH [OPTION...]]  Xvfb alone; DISPLAY
#   xsession_wm_ready            whether a window manager runs on DISPLAY
#   xsession_start_bus [DIR...]  a private session bus starting DIR's services
#   xsession_start_system_bus    a private system bus
#   xsession_start_sway HOME WxH[,WxH...] [SCALE]  headless sway as the user nobody
#   xsession_end_after N         ends what was spawned after the first N
#   xsession_stop                ends everything spawned, removes its folder
#   xsession_require TOOL...     fails naming the first TOOL not installed

[ -z "${XSESSION_LOADED:-}" ] || return 0
XSESSION_LOADED=1
XSESSION_PIDS=()
XSESSION_DIR=""

# xsession_wait_until SECONDS COMMAND...: runs COMMAND every tenth of a second
# until it succeeds; fails when SECONDS have passed first.
xsession_wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# xsession_test_start: what a test script starts with: a scratch folder in
# $work, removed with the session's processes on exit; `fail MESSAGE` (a
# script may define its own after this) and `step MESSAGE`.
xsession_test_start() {
  work=$(mktemp -d)
  trap _xsession_test_end EXIT
  fail() { echo "FAIL: $*" >&2; exit 1; }
  step() { echo "-- $*"; }
}
_xsession_test_end() {
  xsession_stop
  rm -rf "$work"
}

# Whether process $1 has ended (it may wait to be reaped).
_xsession_ended() { [[ "$(ps -o stat= -p "$1" 2>/dev/null)" =~ ^(Z|$) ]]; }

# Starts a process in the background and remembers it for xsession_stop.
xsession_spawn() {
  "$@" &
  XSESSION_PIDS+=("$!")
}

# Whether Xvfb has written its display number.
_xsession_display_ready() { [ -s "$XSESSION_DIR/display" ]; }
# Whether a window manager runs on the display.
_xsession_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# xsession_start [WIDTHxHEIGHT]: a new virtual screen (24-bit) with a window
# manager on it, by default $XSESSION_SCREEN or 1280x800; exports DISPLAY. The
# window manager is openbox, or the command in the array XSESSION_WM.
xsession_start() {
  xsession_start_screen "$@" || return 1
  local wm=(openbox --sm-disable)
  [ -z "${XSESSION_WM+set}" ] || wm=("${XSESSION_WM[@]}")
  xsession_spawn "${wm[@]}" >"$XSESSION_DIR/wm.log" 2>&1
  if ! xsession_wait_until 20 _xsession_wm_ready; then
    echo "${wm[0]} did not start:" >&2
    cat "$XSESSION_DIR/wm.log" >&2
    return 1
  fi
}

# xsession_start_screen [WIDTHxHEIGHT [XVFB_OPTION...]]: the virtual screen
# alone, for a desktop's own window manager; exports DISPLAY.
xsession_start_screen() {
  local size=${1:-${XSESSION_SCREEN:-1280x800}}
  shift $(($# ? 1 : 0))
  [ -n "$XSESSION_DIR" ] || XSESSION_DIR=$(mktemp -d)
  exec 7>"$XSESSION_DIR/display"
  xsession_spawn Xvfb -displayfd 7 -screen 0 "${size}x24" -nolisten tcp "$@" >"$XSESSION_DIR/xvfb.log" 2>&1
  exec 7>&-
  if ! xsession_wait_until 20 _xsession_display_ready; then
    echo "Xvfb did not start:" >&2
    cat "$XSESSION_DIR/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$XSESSION_DIR/display")"
}

# Whether a window manager runs on the display.
xsession_wm_ready() { _xsession_wm_ready; }

# xsession_start_bus [SERVICE_FOLDER...]: a session bus of the session's own
# that starts only the services in the given folders (none: nothing);
# exports DBUS_SESSION_BUS_ADDRESS. Call after xsession_start*, or alone for
# a session without an X screen.
xsession_start_bus() {
  _xsession_bus session "$@" || return 1
  export DBUS_SESSION_BUS_ADDRESS=$_xsession_address
}

# xsession_start_system_bus: a system bus of the session's own that starts
# nothing, for the shells that need one to start (they ask logind, which
# they do without when it is absent); exports DBUS_SYSTEM_BUS_ADDRESS.
xsession_start_system_bus() {
  _xsession_bus system || return 1
  export DBUS_SYSTEM_BUS_ADDRESS=$_xsession_address
}

# _xsession_bus TYPE [SERVICE_FOLDER...]: starts a bus of TYPE (session or
# system) that lets everyone do everything; sets _xsession_address.
_xsession_bus() {
  local type=$1 folder services="" dir
  shift
  [ -n "$XSESSION_DIR" ] || XSESSION_DIR=$(mktemp -d)
  dir="$XSESSION_DIR/$type-bus"
  mkdir -p "$dir"
  for folder; do services+="  <servicedir>$folder</servicedir>"$'\n'; done
  cat >"$dir/bus.conf" <<CONF
<busconfig>
  <type>$type</type>
  <listen>unix:dir=$dir</listen>
  <auth>EXTERNAL</auth>
$services  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  exec 8>"$dir/address"
  # The services it starts write where it does: not to the test's output,
  # which ctest reads until every writer has gone, and some outlive the bus.
  xsession_spawn dbus-daemon --syslog-only --config-file="$dir/bus.conf" --nofork --nopidfile --print-address=8 \
    >"$dir/services.log" 2>&1
  exec 8>&-
  if ! xsession_wait_until 20 test -s "$dir/address"; then
    echo "dbus-daemon did not start" >&2
    return 1
  fi
  _xsession_address=$(head -n1 "$dir/address")
}

# xsession_end_after KEPT: ends the processes started through xsession_spawn
# after the first KEPT of them, newest first.
xsession_end_after() {
  local kept=$1 i pid
  for ((i = ${#XSESSION_PIDS[@]} - 1; i >= kept; i--)); do
    pid=${XSESSION_PIDS[i]}
    kill "$pid" 2>/dev/null || true
    # Some end badly on SIGTERM: xfwm4 may deadlock in its own handler.
    xsession_wait_until 5 _xsession_ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  XSESSION_PIDS=("${XSESSION_PIDS[@]:0:kept}")
}

# Ends every process started through xsession_spawn, newest first, then
# what the session's buses started (a desktop's services, which may outlive
# them), and removes the session's temporary folder.
xsession_stop() {
  xsession_end_after 0
  [ -z "$XSESSION_DIR" ] || _xsession_end_bus_clients
  [ -z "$XSESSION_DIR" ] || rm -rf "$XSESSION_DIR"
  XSESSION_DIR=""
}

# Ends, by their ids, the processes other than this script whose session or
# system bus is one of the session's.
_xsession_end_bus_clients() {
  local environ pid pids=()
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" != $$ ] || continue
    tr '\0' '\n' 2>/dev/null <"$environ" | grep -qE "^DBUS_(SESSION|SYSTEM)_BUS_ADDRESS=unix:path=$XSESSION_DIR/" &&
      pids+=("$pid")
  done
  ((${#pids[@]})) || return 0
  kill "${pids[@]}" 2>/dev/null || true
  for pid in "${pids[@]}"; do
    xsession_wait_until 5 _xsession_ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
  done
}

# xsession_start_sway HOME WIDTHxHEIGHT[,WIDTHxHEIGHT...] [SCALE]: a headless
# sway with one output of each size, left to right, run as the user nobody (sway refuses to run as root), with HOME as
# that user's home (made theirs) and a runtime folder of its own in $work.
# Sets SWAY_RUNTIME, the array as_user (the prefix that runs a command as
# that user, with the sanitizers' options and a copy of their suppressions
# the user can read) and the array on_sway (as_user inside the compositor's
# session: WAYLAND_DISPLAY and SWAYSOCK). Exits 77 (skipped) unless root.
xsession_start_sway() {
  local home=$1 size=$2 scale=${3:-1} user=65534 lsan_options=${LSAN_OPTIONS:-}
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: needs root, to run sway as an unprivileged user"
    exit 77
  fi
  chmod 755 "$work"
  SWAY_RUNTIME="$work/sway-runtime"
  mkdir -p "$home" "$SWAY_RUNTIME"
  if [[ "$lsan_options" =~ suppressions=([^:]*) ]]; then
    cp "${BASH_REMATCH[1]}" "$home/lsan.supp"
    lsan_options=${lsan_options/${BASH_REMATCH[1]}/$home/lsan.supp}
  fi
  local output=0 x=0
  : >"$home/sway.config"
  for size in ${size//,/ }; do
    output=$((output + 1))
    printf 'output HEADLESS-%s mode %s position %s 0 scale %s\n' "$output" "$size" "$x" "$scale" >>"$home/sway.config"
    x=$((x + ${size%x*}))
  done
  chown -R "$user:$user" "$home" "$SWAY_RUNTIME"
  chmod 700 "$SWAY_RUNTIME"
  as_user=(setpriv --reuid="$user" --regid="$user" --clear-groups
           env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$SWAY_RUNTIME"
           ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="$lsan_options" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}")
  xsession_spawn "${as_user[@]}" WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS="$output" WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$home/sway.config" >"$work/sway.log" 2>&1
  _xsession_sway_ready() {
    [ -S "$SWAY_RUNTIME/wayland-1" ] && compgen -G "$SWAY_RUNTIME/sway-ipc.*.sock" >/dev/null
  }
  if ! xsession_wait_until 30 _xsession_sway_ready; then
    echo "sway did not start:" >&2
    tail -n 5 "$work/sway.log" >&2
    return 1
  fi
  on_sway=("${as_user[@]}" WAYLAND_DISPLAY=wayland-1
           SWAYSOCK="$(compgen -G "$SWAY_RUNTIME/sway-ipc.*.sock" | head -n1)")
}

# xsession_require TOOL...: fails, naming the first TOOL that is not
# installed.
xsession_require() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing; tools/setup.sh installs it" >&2; return 1; }
  done
}
