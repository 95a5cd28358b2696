#!/usr/bin/env python3
"""Drives a headless desktop for the tests (tests/session/wayland-walk.sh, the
shells' tests), through the compositor's or the shell's own interfaces on the
session bus and Wayland:

  wayland_desktop.py keys mutter PIPE         a keyboard, fed through PIPE
  wayland_desktop.py keys kwin PIPE FAKE_INPUT_KEYS
  wayland_desktop.py shot mutter|kwin|gnome PNG  the whole screen as a PNG
  wayland_desktop.py frame PNG                where the framed picture is
  wayland_desktop.py plasma SCRIPT            Plasma's shell runs SCRIPT; prints its answer
  wayland_desktop.py gnome SCRIPT             GNOME Shell evaluates SCRIPT; prints its answer
  wayland_desktop.py gnome-monitors WxH...    GNOME Shell's monitors laid out left to right
                                              at those sizes, the first primary
  wayland_desktop.py cinnamon-monitors WxH... the same for Cinnamon's (muffin's)
  wayland_desktop.py session-client APP_ID    a client of GNOME's session manager that does
                                              nothing else, for a component that fails here

keys reads lines of words from PIPE: a key name (see KEYS), several joined by "+"
pressed together (shift+F10), or a lower-case letter; it keeps one keyboard
for as long as it runs, since a keyboard that comes and goes loses keys and
closes popup menus. frame prints "X Y WIDTH HEIGHT" of the picture on the
screen, found by its bevel: a grey top row and left column, a white right
column and bottom row.
"""
import os
import subprocess
import sys
import time

# Key name: (X keysym, Linux input key code).
KEYS = {
    'shift': (0xffe1, 42),
    'ctrl': (0xffe3, 29),
    'F10': (0xffc7, 68),
    'Up': (0xff52, 103),
    'Down': (0xff54, 108),
    'Right': (0xff53, 106),
    'Return': (0xff0d, 28),
    'Escape': (0xff1b, 1),
}
# The letters' key codes on a US keyboard, the layout both compositors start with.
for row, first in (('qwertyuiop', 16), ('asdfghjkl', 30), ('zxcvbnm', 44)):
    for offset, letter in enumerate(row):
        KEYS[letter] = (ord(letter), first + offset)

FRAME_SHADOW = (159, 159, 159)
FRAME_LIGHT = (255, 255, 255)


def session_bus():
    from gi.repository import Gio
    return Gio.bus_get_sync(Gio.BusType.SESSION)


def call(bus, name, path, interface, method, args=None, timeout_ms=10000):
    return bus.call_sync(name, path, interface, method, args, None, 0, timeout_ms, None).unpack()


class MutterRemoteDesktop:
    """A RemoteDesktop session: its keyboard."""
    NAME = 'org.gnome.Mutter.RemoteDesktop'
    SESSION = 'org.gnome.Mutter.RemoteDesktop.Session'

    def __init__(self, bus):
        self.bus = bus
        self.path = call(bus, self.NAME, '/org/gnome/Mutter/RemoteDesktop', self.NAME, 'CreateSession')[0]

    def start(self):
        call(self.bus, self.NAME, self.path, self.SESSION, 'Start')

    def key(self, name, pressed):
        from gi.repository import GLib
        call(self.bus, self.NAME, self.path, self.SESSION, 'NotifyKeyboardKeysym',
             GLib.Variant('(ub)', (KEYS[name][0], pressed)))


class KWinFakeInput:
    def __init__(self, client):
        self.process = subprocess.Popen([client], stdin=subprocess.PIPE, text=True)

    def key(self, name, pressed):
        self.process.stdin.write('%d %d\n' % (KEYS[name][1], 1 if pressed else 0))
        self.process.stdin.flush()


def keys(desktop, pipe, args):
    if desktop == 'mutter':
        keyboard = MutterRemoteDesktop(session_bus())
        keyboard.start()
    else:
        keyboard = KWinFakeInput(args[0])
    # The compositor adds the keyboard with its first key, and what comes
    # before the window has it is lost.
    keyboard.key('shift', True)
    keyboard.key('shift', False)
    time.sleep(1)
    for line in open(pipe):
        for word in line.split():
            chord = word.split('+')
            for name in chord:
                keyboard.key(name, True)
            for name in reversed(chord):
                keyboard.key(name, False)
            time.sleep(0.05)


def mutter_shot(png):
    # A screen cast of its own: one tied to a RemoteDesktop session would add
    # and remove input devices, which closes popup menus.
    from gi.repository import GLib
    bus = session_bus()
    cast = 'org.gnome.Mutter.ScreenCast'
    session = call(bus, cast, '/org/gnome/Mutter/ScreenCast', cast, 'CreateSession',
                   GLib.Variant('(a{sv})', ({},)))[0]
    stream = call(bus, cast, session, cast + '.Session', 'RecordMonitor',
                  GLib.Variant('(sa{sv})', ('Meta-0', {'cursor-mode': GLib.Variant('u', 0)})))[0]
    loop = GLib.MainLoop()
    nodes = []

    def stream_added(connection, sender, path, interface, signal, parameters):
        nodes.append(parameters.unpack()[0])
        loop.quit()

    bus.signal_subscribe(None, cast + '.Stream', 'PipeWireStreamAdded', stream, None, 0, stream_added)
    call(bus, cast, session, cast + '.Session', 'Start')
    GLib.timeout_add_seconds(10, loop.quit)
    loop.run()
    if not nodes:
        sys.exit('mutter announced no PipeWire stream')
    subprocess.run(['gst-launch-1.0', '-q', 'pipewiresrc', 'path=%d' % nodes[0], 'num-buffers=1', '!',
                    'videoconvert', '!', 'pngenc', '!', 'filesink', 'location=' + png],
                   check=True, timeout=20)
    call(bus, cast, session, cast + '.Session', 'Stop')


def kwin_shot(png):
    from gi.repository import Gio, GLib
    from PIL import Image
    bus = session_bus()
    read_end, write_end = os.pipe()
    fds = Gio.UnixFDList.new()
    handle = fds.append(write_end)
    os.close(write_end)
    reply, _ = bus.call_with_unix_fd_list_sync(
        'org.kde.KWin', '/org/kde/KWin/ScreenShot2', 'org.kde.KWin.ScreenShot2', 'CaptureWorkspace',
        GLib.Variant('(a{sv}h)', ({'include-cursor': GLib.Variant('b', False),
                                   'native-resolution': GLib.Variant('b', True)}, handle)),
        None, 0, 10000, fds, None)
    fds = None
    with os.fdopen(read_end, 'rb') as pipe:
        data = pipe.read()
    info = reply.unpack()[0]
    # QImage::Format_RGB32, _ARGB32 and _ARGB32_Premultiplied: 0xAARRGGBB words.
    if info.get('format') not in (4, 5, 6):
        sys.exit('unexpected screenshot format %s' % info.get('format'))
    Image.frombuffer('RGBA', (info['width'], info['height']), data, 'raw', 'BGRA', info['stride'], 1) \
        .convert('RGB').save(png)


def gnome_shot(png):
    # The shell answers only a caller that owns the name of GNOME's
    # screenshot tool.
    from gi.repository import Gio, GLib
    bus = session_bus()
    bus.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus', 'RequestName',
                  GLib.Variant('(su)', ('org.gnome.Screenshot', 4)), None, 0, 10000, None)
    success, _ = call(bus, 'org.gnome.Shell.Screenshot', '/org/gnome/Shell/Screenshot', 'org.gnome.Shell.Screenshot',
                      'Screenshot', GLib.Variant('(bbs)', (False, False, png)))
    if not success:
        sys.exit('GNOME Shell took no screenshot')


def plasma(script):
    from gi.repository import GLib
    print(call(session_bus(), 'org.kde.plasmashell', '/PlasmaShell', 'org.kde.PlasmaShell', 'evaluateScript',
               GLib.Variant('(s)', (script,)))[0])


def gnome(script):
    from gi.repository import GLib
    success, answer = call(session_bus(), 'org.gnome.Shell', '/org/gnome/Shell', 'org.gnome.Shell', 'Eval',
                           GLib.Variant('(s)', (script,)))
    if not success:
        sys.exit('GNOME Shell refused the script: ' + answer)
    print(answer)


def gnome_monitors(sizes, config='org.gnome.Mutter.DisplayConfig'):
    # The shell picks its own mode for each output it finds: the layout is
    # applied through its display configuration (Cinnamon's window manager,
    # muffin, offers the same under its own name).
    from gi.repository import GLib
    bus = session_bus()
    path = '/' + config.replace('.', '/')
    serial, monitors, _, _ = call(bus, config, path, config, 'GetCurrentState')
    if len(monitors) < len(sizes):
        sys.exit('GNOME Shell has %d monitors, not %d' % (len(monitors), len(sizes)))
    logical = []
    x = 0
    for index, size in enumerate(sizes):
        width, height = (int(n) for n in size.split('x'))
        (connector, _, _, _), modes, _ = monitors[index]
        mode = next((m[0] for m in modes if (m[1], m[2]) == (width, height)), None)
        if mode is None:
            sys.exit('%s has no mode %s' % (connector, size))
        logical.append((x, 0, 1.0, 0, index == 0, [(connector, mode, {})]))
        x += width
    call(bus, config, path, config, 'ApplyMonitorsConfig',
         GLib.Variant('(uua(iiduba(ssa{sv}))a{sv})', (serial, 1, logical, {})))


def session_client(app_id):
    # gnome-session waits for each component it starts to register, under
    # the id it gave it.
    from gi.repository import GLib
    call(session_bus(), 'org.gnome.SessionManager', '/org/gnome/SessionManager', 'org.gnome.SessionManager',
         'RegisterClient', GLib.Variant('(ss)', (app_id, os.environ.get('DESKTOP_AUTOSTART_ID', ''))))
    GLib.MainLoop().run()


def frame(png):
    from PIL import Image
    image = Image.open(png).convert('RGB')
    width, height = image.size
    pixel = image.load()
    for y in range(height - 2):
        for x in range(width - 2):
            if pixel[x, y] != FRAME_SHADOW or pixel[x + 1, y] != FRAME_SHADOW or pixel[x, y + 1] != FRAME_SHADOW:
                continue
            if pixel[x + 1, y + 1] in (FRAME_SHADOW, FRAME_LIGHT):
                continue
            right = x
            while right + 1 < width and pixel[right + 1, y] == FRAME_SHADOW:
                right += 1
            bottom = y
            while bottom + 1 < height and pixel[x, bottom + 1] == FRAME_SHADOW:
                bottom += 1
            right += 1
            bottom += 1
            if right < width and bottom < height and pixel[right, y] == FRAME_LIGHT and pixel[x, bottom] == FRAME_LIGHT \
                    and pixel[right, bottom] == FRAME_LIGHT:
                print(x, y, right - x + 1, bottom - y + 1)
                return
    sys.exit('no framed picture on the screen')


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == 'keys':
        keys(args[0], args[1], args[2:])
    elif command == 'shot':
        {'mutter': mutter_shot, 'kwin': kwin_shot, 'gnome': gnome_shot}[args[0]](args[1])
    elif command == 'frame':
        frame(args[0])
    elif command == 'gnome-monitors':
        gnome_monitors(args)
    elif command == 'cinnamon-monitors':
        gnome_monitors(args, 'org.cinnamon.Muffin.DisplayConfig')
    elif command == 'session-client':
        session_client(args[0])
    elif command in ('plasma', 'gnome'):
        {'plasma': plasma, 'gnome': gnome}[command](args[0])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
