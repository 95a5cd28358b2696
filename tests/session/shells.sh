# The desktop shells of the test session library: each desktop's own Debian
# components, started headless on a session of session.sh (a screen and
# buses of the test's own), as the desktop's own session would start them.
# Source it; it sources session.sh and monitors.sh. It offers:
#   shell_home NAME          a fresh home: HOME, the XDG folders, a runtime
#                            folder of mode 700; call before shell_start
#   shell_start DESKTOP [WxH[,WxH...]]  starts DESKTOP (gnome-x11,
#                            gnome-wayland, plasma-x11, plasma-wayland,
#                            plasma-wayland-2 (two outputs), cinnamon, mate,
#                            mate-caja (marco and caja alone), budgie, lxqt,
#                            lxde) on a screen of WxH (default
#                            1280x800), or on monitors of those sizes left
#                            to right (X11: Xorg's dummy outputs, laid out
#                            again by GNOME Shell's, Cinnamon's and
#                            budgie-wm's display configuration;
#                            GNOME on Wayland: virtual monitors; Plasma on
#                            Wayland: KWin's outputs as windows on an X
#                            screen, each as large as its window; the panel
#                            rows are then the first monitor's); exports
#                            XDG_CURRENT_DESKTOP and the display's variables;
#                            sets SHELL_PANEL_ROWS, the rows "FIRST LAST" of
#                            the screen the desktop's panels cover
#   shell_shot PNG           a picture of the whole screen, as the desktop shows it
#   shell_log                the path of the desktop's log
#   shell_on_bus NAME        whether NAME has an owner on the session bus
#   shell_end_drawer         ends the process that draws the background
#                            (Plasma's shell, LXQt's or LXDE's file manager)
#   shell_start_drawer       starts it again, and waits until it is ready
#   shell_restart_drawer     both
#   shell_plasma SCRIPT      Plasma's shell runs SCRIPT; prints its answer
#   shell_gnome SCRIPT       GNOME Shell evaluates SCRIPT; prints its answer
#   shell_kwin_shows TITLE   whether KWin shows a window of that title
# A desktop that does not come up fails with the tail of its log.

source "$(dirname "${BASH_SOURCE[0]}")/monitors.sh"

# Debian's Python, with its GIO bindings, also where another comes first in PATH.
SHELL_DRIVER=(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/wayland_desktop.py")
SHELL_PANEL_ROWS=()

shell_home() {
  export HOME="$work/home-$1"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
  export XDG_RUNTIME_DIR="$work/runtime-$1"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

shell_on_bus() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}

shell_plasma() { "${SHELL_DRIVER[@]}" plasma "$1"; }
# Whether KWin shows a window whose title is $1.
shell_kwin_shows() {
  gdbus call --session --dest org.kde.KWin --object-path /WindowsRunner --method org.kde.krunner1.Match "$1" \
    2>/dev/null | grep -qF "', '$1', '"
}
shell_gnome() { "${SHELL_DRIVER[@]}" gnome "$1"; }

shell_log() { echo "$work/${_shell_desktop:-desktop}.log"; }
_shell_failed() {
  echo "$_shell_desktop did not start: $1" >&2
  tail -n 15 "$(shell_log)" >&2
  return 1
}

# A shell that does not come up on a loaded machine (GNOME Shell's headless
# start has been seen to stall) is ended and started once more.
# The second start takes new Wayland socket names: a stalled compositor's
# socket lock may outlive the ending of what the first start spawned.
shell_start() {
  local kept=${#XSESSION_PIDS[@]}
  _shell_attempt=1
  _shell_start_once "$@" && return 0
  echo "$1 did not come up; ending what it started and starting it once more" >&2
  xsession_end_after "$kept"
  _shell_attempt=2
  _shell_start_once "$@"
}

_shell_start_once() {
  _shell_desktop=$1
  local size=${2:-1280x800}
  unset WAYLAND_DISPLAY SWAYSOCK SESSION_MANAGER DESKTOP_AUTOSTART_ID
  export XDG_SESSION_TYPE=x11 LIBGL_ALWAYS_SOFTWARE=1
  SHELL_PANEL_ROWS=()
  _shell_x_display=""
  case $_shell_desktop in
  gnome-x11 | gnome-wayland) _shell_gnome "$size" ;;
  plasma-x11) _shell_plasma_x11 "$size" ;;
  plasma-wayland) _shell_plasma_wayland "$size" 1 ;;
  plasma-wayland-2) _shell_plasma_wayland "$size" 2 ;;
  cinnamon) _shell_cinnamon "$size" ;;
  mate) _shell_mate "$size" ;;
  mate-caja) _shell_mate_caja "$size" ;;
  budgie) _shell_budgie "$size" ;;
  lxqt) _shell_pcmanfm "$size" LXQt pcmanfm-qt --desktop --profile=lxqt ;;
  lxde) _shell_pcmanfm "$size" LXDE pcmanfm --desktop ;;
  *) echo "no desktop named $_shell_desktop" >&2; return 1 ;;
  esac
}

shell_shot() {
  # KWin's windowed outputs have no screenshot service: the X screen shows them.
  [ -z "$_shell_x_display" ] || { DISPLAY=$_shell_x_display import -window root "$1"; return; }
  case $_shell_desktop in
  gnome-wayland) "${SHELL_DRIVER[@]}" shot gnome "$1" ;;
  plasma-wayland*) "${SHELL_DRIVER[@]}" shot kwin "$1" ;;
  *) import -window root "$1" ;;
  esac
}

# _shell_height WxH[,WxH...]: the first monitor's height, along which the
# panels lie.
_shell_height() {
  local first=${1%%,*}
  echo "${first#*x}"
}

# The X screen and the buses every X11 desktop runs on: the services they
# start take the environment the buses start with.
_shell_x11() {
  if [[ "$1" == *,* ]]; then
    xsession_start_monitors ${1//,/ } || return 1
  else
    xsession_start_screen "$1" -noreset || return 1
  fi
  xsession_start_system_bus || return 1
  xsession_start_bus /usr/share/dbus-1/services || return 1
}

_shell_gnome() {
  local size=$1 log
  log=$(shell_log)
  export XDG_CURRENT_DESKTOP=GNOME
  if [ "$_shell_desktop" = gnome-x11 ]; then
    _shell_x11 "$size" || return 1
    xsession_spawn gnome-shell --x11 --replace --unsafe-mode >"$log" 2>&1
  else
    unset DISPLAY
    export XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-gnome-$_shell_attempt
    xsession_start_system_bus || return 1
    xsession_start_bus /usr/share/dbus-1/services || return 1
    local monitors=() monitor
    for monitor in ${size//,/ }; do monitors+=(--virtual-monitor "$monitor"); done
    xsession_spawn gnome-shell --headless --wayland --no-x11 --wayland-display="$WAYLAND_DISPLAY" \
      "${monitors[@]}" --unsafe-mode >"$log" 2>&1
  fi
  _shell_gnome_ready() { grep -q 'GNOME Shell started' "$log" && shell_on_bus org.gnome.Shell; }
  xsession_wait_until 60 _shell_gnome_ready || { _shell_failed "no org.gnome.Shell"; return 1; }
  # It starts in the overview, and banners would cover the background.
  gsettings set org.gnome.desktop.notifications show-banners false
  _shell_gnome_desktop_shown() {
    shell_gnome 'Main.overview.hide(); Main.overview.visible' 2>/dev/null | grep -qx false
  }
  xsession_wait_until 60 _shell_gnome_desktop_shown || { _shell_failed "the overview stays open"; return 1; }
  if [[ "$_shell_desktop" == gnome-x11 && "$size" == *,* ]]; then
    "${SHELL_DRIVER[@]}" gnome-monitors ${size//,/ } || { _shell_failed "the monitors were not laid out"; return 1; }
  fi
  SHELL_PANEL_ROWS=("0 31")
}

# Plasma's shell asks for KDE's session variables.
_shell_plasma_environment() {
  export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
}
# _shell_plasmashell WxH: Plasma's shell, ready once it answers with its
# desktops.
_shell_plasmashell() {
  _shell_drawer=(plasmashell --no-respawn)
  _shell_drawer_ready=_shell_plasma_ready
  shell_start_drawer || return 1
  # The panel along the bottom, 44 rows, and its shadow.
  SHELL_PANEL_ROWS=("$(($(_shell_height "$1") - 50)) $(($(_shell_height "$1") - 1))")
}
_shell_plasma_ready() { [ "$(shell_plasma 'print(desktops().length)' 2>/dev/null)" -ge 1 ] 2>/dev/null; }

_shell_plasma_x11() {
  _shell_plasma_environment
  export QT_QPA_PLATFORM=xcb
  _shell_x11 "$1" || return 1
  xsession_spawn kwin_x11 >"$(shell_log)" 2>&1
  xsession_wait_until 30 xsession_wm_ready || { _shell_failed "no window manager"; return 1; }
  _shell_plasmashell "$1"
}

_shell_plasma_wayland() {
  local size=$1 outputs=$2
  _shell_plasma_environment
  unset DISPLAY
  export XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-kwin-$_shell_attempt QT_QPA_PLATFORM=wayland
  xsession_start_system_bus || return 1
  xsession_start_bus /usr/share/dbus-1/services || return 1
  # The installed binary carries a file capability that a container refuses;
  # a copy carries none.
  cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
  if [[ "$size" == *,* ]]; then
    _shell_kwin_windowed ${size//,/ } || return 1
  else
    KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 xsession_spawn "$work/kwin_wayland" --virtual \
      --width "${size%x*}" --height "${size#*x}" --output-count "$outputs" --socket "$WAYLAND_DISPLAY" \
      --no-lockscreen --no-global-shortcuts >"$(shell_log)" 2>&1
    xsession_wait_until 30 _shell_kwin_ready || { _shell_failed "no KWin"; return 1; }
  fi
  _shell_plasmashell "$1" || return 1
  [[ "$size" != *,* ]] || xsession_wait_until 30 _shell_plasma_screens_are $(monitors_areas ${size//,/ }) ||
    { _shell_failed "Plasma's screens are $(_shell_plasma_screens)"; return 1; }
}
_shell_kwin_ready() { [ -e "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && shell_on_bus org.kde.KWin; }

# _shell_kwin_windowed WxH...: KWin with an output of each size, left to
# right (kwin_wayland --virtual gives all its outputs one size): its outputs
# as windows on an X screen of their own, which the first size opens them
# at; each output takes its window's size, so each window is resized to its
# own and placed as its output lies. Sets _shell_x_display, that X screen.
_shell_kwin_windowed() {
  local sizes=("$@") windows i x=0
  xsession_start_screen "$(monitors_root "$@")" -noreset || return 1
  _shell_x_display=$DISPLAY
  unset DISPLAY
  KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 xsession_spawn "$work/kwin_wayland" --x11-display "$_shell_x_display" \
    --width "${1%x*}" --height "${1#*x}" --output-count $# --socket "$WAYLAND_DISPLAY" \
    --no-lockscreen --no-global-shortcuts >"$(shell_log)" 2>&1
  _shell_kwin_windows_ready() { _shell_kwin_ready && [ "$(_shell_kwin_windows | wc -l)" -eq "${#sizes[@]}" ]; }
  xsession_wait_until 30 _shell_kwin_windows_ready || { _shell_failed "no KWin with a window per output"; return 1; }
  mapfile -t windows < <(_shell_kwin_windows)
  for ((i = 0; i < $#; i++)); do
    DISPLAY=$_shell_x_display xdotool windowsize "${windows[i]}" ${sizes[i]/x/ } windowmove "${windows[i]}" "$x" 0 ||
      { _shell_failed "the window of output $i was not laid out"; return 1; }
    x=$((x + ${sizes[i]%x*}))
  done
}
# The windows of KWin's outputs on its X screen, in the order it made them,
# which is its outputs' order.
_shell_kwin_windows() {
  local window
  DISPLAY=$_shell_x_display xwininfo -root -children 2>/dev/null | grep -F "\"KDE Wayland Compositor ($WAYLAND_DISPLAY)" |
    while read -r window _; do echo $((window)); done | sort -n
}

# Plasma's screens' areas, WIDTHxHEIGHT+X+Y each, in its screens' order.
_shell_plasma_screens() {
  shell_plasma 'var areas = []; for (var i = 0; i < screenCount; ++i) {
    var area = screenGeometry(i); areas.push(area.width + "x" + area.height + "+" + area.x + "+" + area.y); }
    print(areas.join("\n"))'
}
# _shell_plasma_screens_are AREA...: whether Plasma's screens have those
# areas, in any order.
_shell_plasma_screens_are() {
  [ "$(_shell_plasma_screens 2>/dev/null | sort)" = "$(printf '%s\n' "$@" | sort)" ]
}

# A window manager's window over the whole screen that draws the background:
# the desktop window of a file manager (caja, nemo) or a shell.
_shell_desktop_window() {
  local window
  for window in $(xdotool search --onlyvisible --class "$1" 2>/dev/null); do
    xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DESKTOP && return 0
  done
  return 1
}

# Whether a window of the class $1 is shown.
_shell_window_shown() { [ -n "$(xdotool search --onlyvisible --class "$1" 2>/dev/null)" ]; }

_shell_cinnamon() {
  export XDG_CURRENT_DESKTOP=X-Cinnamon XDG_SESSION_DESKTOP=cinnamon DESKTOP_SESSION=cinnamon
  _shell_x11 "$1" || return 1
  # nemo's desktop refuses to run as root otherwise.
  gsettings set org.nemo.preferences treat-root-as-normal true
  xsession_spawn cinnamon-session --session cinnamon >"$(shell_log)" 2>&1
  _shell_cinnamon_ready() { shell_on_bus org.Cinnamon && _shell_desktop_window nemo-desktop; }
  xsession_wait_until 90 _shell_cinnamon_ready || { _shell_failed "no Cinnamon with nemo's desktop"; return 1; }
  if [[ "$1" == *,* ]]; then
    "${SHELL_DRIVER[@]}" cinnamon-monitors ${1//,/ } || { _shell_failed "the monitors were not laid out"; return 1; }
  fi
  # The panel along the bottom.
  SHELL_PANEL_ROWS=("$(($(_shell_height "$1") - 40)) $(($(_shell_height "$1") - 1))")
}

# MATE's session, with caja started by the test: under mate-session it
# respawns in a tight loop here.
_shell_mate() {
  export XDG_CURRENT_DESKTOP=MATE XDG_SESSION_DESKTOP=mate DESKTOP_SESSION=mate
  _shell_x11 "$1" || return 1
  gsettings set org.mate.session.required-components filemanager ''
  xsession_spawn mate-session >"$(shell_log)" 2>&1
  xsession_wait_until 60 shell_on_bus org.gnome.SessionManager || { _shell_failed "no mate-session"; return 1; }
  xsession_wait_until 60 xsession_wm_ready || { _shell_failed "no window manager"; return 1; }
  _shell_caja
  # The panels along the top and the bottom.
  SHELL_PANEL_ROWS=("0 25" "$(($(_shell_height "$1") - 24)) $(($(_shell_height "$1") - 1))")
}

# marco and caja's desktop alone, without MATE's session manager.
_shell_mate_caja() {
  export XDG_CURRENT_DESKTOP=MATE
  _shell_x11 "$1" || return 1
  xsession_spawn marco >"$(shell_log)" 2>&1
  xsession_wait_until 30 xsession_wm_ready || { _shell_failed "no window manager"; return 1; }
  _shell_caja
}

# caja's desktop, its icons off: they would cover the background.
_shell_caja() {
  local icon
  for icon in computer-icon-visible home-icon-visible network-icon-visible trash-icon-visible volumes-visible; do
    gsettings set org.mate.caja.desktop "$icon" false
  done
  xsession_spawn caja -n --force-desktop >>"$(shell_log)" 2>&1
  xsession_wait_until 60 _shell_desktop_window caja || { _shell_failed "no desktop window of caja"; return 1; }
}

# Budgie's session (gnome-session with Budgie's components). Two of them fail
# here: USB protection's daemon crashes, and the polkit agent finds no
# system's authority; gnome-session would show its failure screen. The first
# is hidden; in the second one's place runs a client that only registers.
_shell_budgie() {
  export XDG_CURRENT_DESKTOP=Budgie:GNOME XDG_SESSION_DESKTOP=budgie-desktop DESKTOP_SESSION=budgie-desktop
  mkdir -p "$XDG_CONFIG_HOME/autostart" "$XDG_DATA_HOME/applications"
  printf '[Desktop Entry]\nType=Application\nName=USB protection\nHidden=true\n' \
    >"$XDG_CONFIG_HOME/autostart/org.gnome.SettingsDaemon.UsbProtection.desktop"
  printf '[Desktop Entry]\nType=Application\nName=Polkit\nExec=%s session-client budgie-polkit\nX-GNOME-AutoRestart=false\n' \
    "${SHELL_DRIVER[*]}" >"$XDG_DATA_HOME/applications/org.buddiesofbudgie.BudgiePolkit.desktop"
  _shell_x11 "$1" || return 1
  xsession_spawn budgie-desktop >"$(shell_log)" 2>&1
  _shell_budgie_ready() { shell_on_bus org.gnome.SessionManager && xsession_wm_ready && _shell_window_shown budgie-panel; }
  xsession_wait_until 90 _shell_budgie_ready || { _shell_failed "no budgie-wm in gnome-session"; return 1; }
  if [[ "$1" == *,* ]]; then
    "${SHELL_DRIVER[@]}" gnome-monitors ${1//,/ } || { _shell_failed "the monitors were not laid out"; return 1; }
  fi
  # The panel along the bottom, and its shadow.
  SHELL_PANEL_ROWS=("$(($(_shell_height "$1") - 41)) $(($(_shell_height "$1") - 1))")
}

# _shell_pcmanfm WxH DESKTOP COMMAND...: openbox and the file manager's
# desktop window, which draws the background. LXQt's profile comes from
# /usr/share, where it fills the screen (a fresh default one shows no picture).
_shell_pcmanfm() {
  export XDG_CURRENT_DESKTOP=$2 XDG_CONFIG_DIRS=/etc/xdg:/usr/share QT_QPA_PLATFORM=xcb
  _shell_x11 "$1" || return 1
  xsession_spawn openbox --sm-disable >"$(shell_log)" 2>&1
  xsession_wait_until 30 xsession_wm_ready || { _shell_failed "no window manager"; return 1; }
  if [ "$3" = pcmanfm ]; then
    # Its desktop's icons off, on each monitor's desktop (each has its own
    # settings): the trash's would cover the background.
    mkdir -p "$XDG_CONFIG_HOME/pcmanfm/default"
    local monitor
    for monitor in 0 1; do
      printf '[*]\nshow_trash=0\nshow_documents=0\nshow_mounts=0\n' \
        >"$XDG_CONFIG_HOME/pcmanfm/default/desktop-items-$monitor.conf"
    done
  fi
  _shell_drawer=("${@:3}")
  _shell_drawer_ready="_shell_desktop_window $3"
  shell_start_drawer
}

# The process in _shell_drawer, ready once _shell_drawer_ready succeeds.
shell_start_drawer() {
  xsession_spawn "${_shell_drawer[@]}" >>"$(shell_log)" 2>&1
  _shell_drawer_pid=${XSESSION_PIDS[-1]}
  xsession_wait_until 60 $_shell_drawer_ready || { _shell_failed "${_shell_drawer[0]} is not ready"; return 1; }
}

shell_end_drawer() {
  kill "$_shell_drawer_pid"
  xsession_wait_until 10 _xsession_ended "$_shell_drawer_pid" || kill -KILL "$_shell_drawer_pid"
  wait "$_shell_drawer_pid" 2>/dev/null || true
}

shell_restart_drawer() { shell_end_drawer && shell_start_drawer; }
