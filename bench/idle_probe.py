#!/usr/bin/env python3
"""Runs under an X display (bench/idle.sh starts one): measures what a still window costs
and how soon the window shows a press.

  idle_probe.py --program P --args "..." [--screen WxH] [--seconds 10] [--click X Y]...
                [--press X Y]

--click (before the stillness, to reach a screen) and --press take the point as fractions
of the game's screen from the top left. Frames are
counted by the X server's DAMAGE reports on the window. Prints one line per figure; exits
with 1 when the window showed a press later than in the first frame drawn after it (the
loop was asleep), or a press or release not at all.
"""
import argparse
import ctypes
import os
import select
import shlex
import subprocess
import sys
import time

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class X:
    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self.x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                        ctypes.POINTER(ctypes.c_uint)]
        self.x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        self.x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                                  ctypes.POINTER(XWindowAttributes)]
        self.x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                                   ctypes.c_int, ctypes.c_int,
                                                   ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                                   ctypes.POINTER(ctypes.c_ulong)]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xdamage = ctypes.CDLL("libXdamage.so.1")
        self.xdamage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                                       ctypes.POINTER(ctypes.c_int)]
        self.xdamage.XDamageCreate.restype = ctypes.c_ulong
        self.xdamage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self.xdamage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
        self.x11.XPending.argtypes = [ctypes.c_void_p]
        self.x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.d = self.x11.XOpenDisplay(None)
        if not self.d:
            sys.exit("idle_probe: cannot open the X display %r" % os.environ.get("DISPLAY"))
        self.root = self.x11.XDefaultRootWindow(self.d)
        base, error = ctypes.c_int(), ctypes.c_int()
        if not self.xdamage.XDamageQueryExtension(self.d, ctypes.byref(base), ctypes.byref(error)):
            sys.exit("idle_probe: the X server has no DAMAGE extension")
        self.damage_event = base.value  # XDamageNotify is the extension's first event
        self.damage = None

    def watch(self, window):
        """Reports drawing into the window: one event per frame that reaches it."""
        self.damage = self.xdamage.XDamageCreate(self.d, window, 3)  # XDamageReportNonEmpty
        self.x11.XFlush(self.d)

    def frames(self, timeout):
        """Waits up to timeout seconds for the window to be drawn; returns how many frames
        were drawn meanwhile (0 or more), clearing the record."""
        fd = self.x11.XConnectionNumber(self.d)
        end = time.monotonic() + timeout
        drawn = 0
        settling = False
        event = ctypes.create_string_buffer(192)
        while True:
            while self.x11.XPending(self.d):
                self.x11.XNextEvent(self.d, event)
                if ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0] == self.damage_event:
                    drawn += 1
                    self.xdamage.XDamageSubtract(self.d, self.damage, 0, 0)
                    self.x11.XFlush(self.d)
            left = end - time.monotonic()
            if drawn and not settling:
                # A frame may reach the window in several pieces: let the rest land.
                settling = True
                end = min(end, time.monotonic() + 0.003)
                continue
            if left <= 0:
                return drawn
            select.select([fd], [], [], left)

    def find(self, name, window=None):
        window = self.root if window is None else window
        title = ctypes.c_char_p()
        if self.x11.XFetchName(self.d, window, ctypes.byref(title)) and title.value == name.encode():
            return window
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x11.XQueryTree(self.d, window, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(children), ctypes.byref(count)):
            return None
        for i in range(count.value):
            found = self.find(name, children[i])
            if found:
                return found
        return None

    def geometry(self, window):
        a = XWindowAttributes()
        self.x11.XGetWindowAttributes(self.d, window, ctypes.byref(a))
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x11.XTranslateCoordinates(self.d, window, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                       ctypes.byref(child))
        return x.value, y.value, a.width, a.height, a.map_state

    def capture(self, window, w, h):
        img = self.x11.XGetImage(self.d, window, 0, 0, w, h, 0xFFFFFFFF, 2)  # AllPlanes, ZPixmap
        if not img:
            return None
        data = ctypes.string_at(img.contents.data, img.contents.bytes_per_line * img.contents.height)
        self.x11.XDestroyImage(img)
        return data

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        self.x11.XFlush(self.d)

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.d, 1, 1 if down else 0, 0)
        self.x11.XFlush(self.d)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")  # utime, stime


def frames_until_change(x, window, w, h, before, limit):
    """Counts the frames drawn into the window until one differs from `before`; returns
    (frames, seconds) or (None, None) when none did within `limit` seconds."""
    start = time.monotonic()
    frames = 0
    while time.monotonic() - start < limit:
        frames += x.frames(limit - (time.monotonic() - start))
        now = x.capture(window, w, h)
        if now is not None and now != before:
            return frames, time.monotonic() - start
    return None, None


def shown(attempt, what, change):
    """Prints in which frame an input showed; returns that frame's number, None for never."""
    frames, seconds = change
    if frames is None:
        print("input %d: the window had not changed 0.5 s after the %s" % (attempt, what))
    else:
        print("input %d: the %s showed in frame %d drawn after it, %.1f ms after it"
              % (attempt, what, frames, 1000 * seconds))
    return frames


def screen_point(x, window, sw, sh, fx, fy):
    """The display point of a point of the game's screen, as fractions from the top left:
    the screen is letterboxed into the window at its own aspect."""
    wx, wy, w, h, _ = x.geometry(window)
    scale = min(w / sw, h / sh)
    return int(wx + (w - sw * scale) / 2 + fx * sw * scale), int(wy + (h - sh * scale) / 2 + fy * sh * scale)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--args", default="")
    ap.add_argument("--screen", default="1080x1920")
    ap.add_argument("--name", default="Casebook")
    ap.add_argument("--settle", type=float, default=3.0)
    ap.add_argument("--seconds", type=float, default=10.0)
    ap.add_argument("--press", nargs=2, type=float, metavar=("X", "Y"))
    ap.add_argument("--presses", type=int, default=3)
    # Clicks before the stillness is measured (to reach a screen), each a point as fractions
    # of the screen from the top left, 1.5 s apart.
    ap.add_argument("--click", nargs=2, type=float, action="append", default=[], metavar=("X", "Y"))
    ap.add_argument("--shot", help="write the still window here (PPM), to see what was measured")
    o = ap.parse_args()

    sw, sh = (int(v) for v in o.screen.split("x"))
    game = subprocess.Popen([o.program, "--screen", o.screen] + shlex.split(o.args), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    status = 0
    try:
        x = X()
        window = None
        for _ in range(200):
            window = x.find(o.name)
            if window and x.geometry(window)[4] == 2:  # IsViewable
                break
            time.sleep(0.05)
        if not window:
            sys.exit("idle_probe: no window named %r appeared" % o.name)
        x.watch(window)
        time.sleep(o.settle)
        x.frames(0)
        for fx, fy in o.click:
            x.move(*screen_point(x, window, sw, sh, fx, fy))
            time.sleep(0.1)
            x.button(True)
            time.sleep(0.1)
            x.button(False)
            time.sleep(1.5)
        if o.click:
            time.sleep(o.settle)
            x.frames(0)
        if o.shot:
            _, _, w, h, _ = x.geometry(window)
            data = x.capture(window, w, h)
            if data:
                stride = len(data) // h
                with open(o.shot, "wb") as f:
                    f.write(b"P6 %d %d 255\n" % (w, h))
                    for row in range(h):
                        line = data[row * stride:row * stride + 4 * w]
                        f.write(bytes(b for i in range(0, len(line), 4) for b in (line[i + 2], line[i + 1], line[i])))

        t0, c0 = time.monotonic(), cpu_seconds(game.pid)
        drawn = 0
        while time.monotonic() - t0 < o.seconds:
            drawn += x.frames(o.seconds - (time.monotonic() - t0))
        t1, c1 = time.monotonic(), cpu_seconds(game.pid)
        print("idle: %.2f %% of one core over %.0f s (%.2f s of CPU), %d frames drawn"
              % (100 * (c1 - c0) / (t1 - t0), t1 - t0, c1 - c0, drawn))

        if o.press:
            _, _, w, h, _ = x.geometry(window)
            x.move(*screen_point(x, window, sw, sh, *o.press))
            for attempt in range(1, o.presses + 1):
                time.sleep(1.0)  # the pointer's move, or the last release, settles; the loop sleeps
                x.frames(0)
                still = x.capture(window, w, h)
                x.button(True)
                # A press reaches a sleeping loop, which must wake and show it in the frame it
                # draws next.
                if shown(attempt, "press", frames_until_change(x, window, w, h, still, 0.5)) != 1:
                    status = 1
                time.sleep(0.2)
                x.frames(0)
                held = x.capture(window, w, h)
                x.button(False)
                # The release reaches a loop running at 60 Hz for the held finger; the frame
                # being drawn when it comes cannot show it.
                if shown(attempt, "release", frames_until_change(x, window, w, h, held, 0.5)) is None:
                    status = 1
    finally:
        game.terminate()
        try:
            game.wait(5)
        except subprocess.TimeoutExpired:
            game.kill()
    return status


if __name__ == "__main__":
    sys.exit(main())
