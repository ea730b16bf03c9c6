#!/usr/bin/env python3
"""The Windows game under Wine beside the Linux game, in the same run, on
displays of the same size (Xvfb, no window manager):
  - at the start period of 25 ms, over SECONDS of play: the CPU of the game,
    of its wineserver and of the X server together (schedstat of /proc), for
    vordex.exe under Wine and for the Linux vordex; the ratio Wine / Linux;
  - time from process start to the first frame (the glass's grid on the
    screen, read a pixel row at a time from the X server) of each; the ratio;
  - the size of the ZIP of make package-windows, when it is made.
ROUNDS rounds, the two games in turns, each figure as min/median/max with the
load average. A figure, not a check: the exit status is 0 whatever they are.

  python3 bench/window/measure_wine.py WINDOWS_BUILD LINUX_BUILD [SECONDS] [ROUNDS]

WINDOWS_BUILD needs its Wine prefix (scripts/test-windows makes it);
VORDEX_E2E_DISPLAYS=140-149 keeps the displays to that range."""

import ctypes
import glob
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e", "win32"))
import wine_harness  # noqa: E402
from wine_harness import harness, wait_for  # noqa: E402
from measure import cpu_seconds, load_average, spread  # noqa: E402

PERIOD_MS = 25
BACKGROUND = 0x646D93  # the glass's background as the X server holds it


class ScreenRows:
    """A few rows of the screen's pixels, straight from the X server: much
    quicker than a screenshot, so the first frame is timed to a few ms."""

    def __init__(self, display):
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XGetPixel.restype = ctypes.c_ulong
        self.x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError(f"cannot open the display {display}")
        self.root = self.x11.XDefaultRootWindow(self.display)

    def glass_shown(self):
        """The glass's grid row at y 100 black and the cells under it in the
        background colour, for a border of up to 8 pixels round the glass."""
        image = self.x11.XGetImage(self.display, self.root, 0, 100, 810, 12, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return False
        try:
            def pixel(x, y):
                return self.x11.XGetPixel(image, x, y - 100) & 0xFFFFFF
            return any(pixel(b + 55, b + 105) == BACKGROUND and
                       all(pixel(x, b + 100) == 0 for x in range(b, b + 800, 7)) for b in range(9))
        finally:
            self.x11.XDestroyImage(image)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def first_frame_seconds(session, process, started):
    """From the start to the glass's first frame on the screen."""
    row = ScreenRows(session.display)
    try:
        wait_for(row.glass_shown, 60, "the first frame", interval=0.002)
    finally:
        row.close()
    return time.monotonic() - started, session.main_window(process)


def cpu_over(pids, seconds):
    before, wall = sum(cpu_seconds(p) for p in pids), time.monotonic()
    time.sleep(seconds)
    return (sum(cpu_seconds(p) for p in pids) - before) / (time.monotonic() - wall)


def assert_running(glass):
    before = glass().region((0, 40, 800, 440))
    wait_for(lambda: glass().region((0, 40, 800, 440)) != before, 10, "the game running")


def measure(session, seconds, glass, servers):
    """One game of the session: its first frame, and its CPU with that of the
    servers beside it; glass(window) reads the window's glass from the screen."""
    try:
        session.store_settings()
        started = time.monotonic()
        process = session.start_game(session.workdir())
        first, window = first_frame_seconds(session, process, started)
        session.wait_fitted(window)
        session.focus(window)
        assert_running(lambda: glass(window))
        cpu = cpu_over([process.pid] + [server.pid for server in servers], seconds)
        return {"cpu": cpu, "first": first}
    finally:
        session.close()


def measure_wine(seconds):
    session = wine_harness.WineSession()
    return measure(session, seconds, session.glass, [session.wineserver, session.xvfb])


def measure_linux(seconds):
    session = harness.Session()
    return measure(session, seconds, lambda window: session.screenshot(), [session.xvfb])


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    windows, linux = (os.path.abspath(p) for p in sys.argv[1:3])
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    wine_harness.TEMPLATE = os.path.join(windows, "wine-prefix")
    wine_harness.GAME = os.path.join(windows, "app", "win32", "vordex.exe")
    wine_harness.SEND = os.path.join(windows, "tools", "vordex-send.exe")
    harness.WAVE = os.path.join(HERE, "..", "..", "res", "EXORCISM.wav")
    harness.DISPLAYS = wine_harness.DISPLAYS  # both games on displays of the one range
    harness.GAME = os.path.join(linux, "app", "vordex")
    rows = []
    for number in range(rounds):
        order = [("wine", measure_wine), ("linux", measure_linux)]
        if number % 2:
            order.reverse()
        result = {name: measure(seconds) for name, measure in order}
        result["load"] = load_average()
        rows.append(result)
        print(f"round {number + 1} (load {result['load']}): at {PERIOD_MS} ms, Wine {100 * result['wine']['cpu']:.2f} %"
              f" of a core (game, wineserver, X server), Linux {100 * result['linux']['cpu']:.2f} % (game, X server);"
              f" first frame Wine {1000 * result['wine']['first']:.0f} ms, Linux {1000 * result['linux']['first']:.0f} ms",
              flush=True)
    print(f"over {rounds} rounds of {seconds:g} s, min/median/max (load now {load_average()}):")
    print(f"  CPU at {PERIOD_MS} ms: Wine {spread([r['wine']['cpu'] for r in rows], 100)} %, "
          f"Linux {spread([r['linux']['cpu'] for r in rows], 100)} %, "
          f"Wine / Linux {spread([r['wine']['cpu'] / r['linux']['cpu'] for r in rows])}")
    print(f"  start to first frame: Wine {spread([r['wine']['first'] for r in rows], 1000, 0)} ms, "
          f"Linux {spread([r['linux']['first'] for r in rows], 1000, 0)} ms, "
          f"Wine / Linux {spread([r['wine']['first'] / r['linux']['first'] for r in rows])}")
    zips = glob.glob(os.path.join(windows, "vordex-*-win64.zip"))
    for path in zips:
        print(f"  {os.path.basename(path)}: {os.path.getsize(path):,} bytes")
    if not zips:
        print("  no ZIP in the Windows build: make package-windows makes it")
    print(f"  the load average over the rounds: {', '.join(r['load'] for r in rows)}; median "
          f"{statistics.median(float(r['load']) for r in rows):.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
