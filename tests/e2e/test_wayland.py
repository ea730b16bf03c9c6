"""End-to-end tests of the game on a desktop without X: weston's headless
back-end, and no display at all.
Run one with: python3 test_wayland.py WaylandTest.test_name"""

import os
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import BACKGROUND, CELL, wait_for  # noqa: E402

SIM = os.environ.get("VORDEX_SIM", "vordex-sim")
APP_ID = "org.bigvordex.vordex"
FRAME_W, FRAME_H = 800, 500


def find_frame(shot, frame):
    """Where the frame's pixels stand, all of them, in the screenshot; None when nowhere."""
    row_bytes = FRAME_W * 3
    first = frame[:row_bytes]
    for y in range(harness.SCREEN_H - FRAME_H + 1):
        line = shot.data[y * harness.SCREEN_W * 3:(y + 1) * harness.SCREEN_W * 3]
        x = line.find(first)
        while x >= 0:
            if x % 3 == 0 and shot.region((x // 3, y, x // 3 + FRAME_W, y + FRAME_H)) == frame:
                return x // 3, y
            x = line.find(first, x + 1)
    return None


def glass_origin(shot):
    """The top left corner of the glass on the screen: the compositor places the
    window. The grid's first lines are black, so the background begins one
    pixel further in."""
    xs = [x for x in range(harness.SCREEN_W) if any(shot.pixel(x, y) == BACKGROUND for y in range(0, 768, 7))]
    ys = [y for y in range(harness.SCREEN_H) if any(shot.pixel(x, y) == BACKGROUND for x in range(0, 1024, 7))]
    return (min(xs) - 1, min(ys) - 1) if xs and ys else None


def figure_cells(shot):
    """The field's occupied cells below the status line, as columns and rows,
    wherever the window is (the compositor may place it anew while it maps it)."""
    ox, oy = glass_origin(shot)
    return {(c, r) for r in range(4, 44) for c in range(80)
            if shot.pixel(ox + c * CELL + CELL // 2, oy + r * CELL + CELL // 2) != BACKGROUND}


class NoDisplayTest(unittest.TestCase):
    def test_without_a_display_the_game_says_so_in_one_line_and_exits_1(self):
        base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        with tempfile.TemporaryDirectory() as runtime, tempfile.TemporaryDirectory() as work:
            base.update(XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(work, "config"))
            cases = [
                ("neither variable", {}, ["WAYLAND_DISPLAY is not set", "DISPLAY is not set"]),
                ("a compositor that is not there", {"WAYLAND_DISPLAY": "wayland-nowhere"},
                 ["WAYLAND_DISPLAY=wayland-nowhere", "DISPLAY is not set"]),
                ("an X server that is not there", {"DISPLAY": ":65001"}, ["DISPLAY=:65001"]),
                ("the player's xcb without an X server", {"QT_QPA_PLATFORM": "xcb"},
                 ["QT_QPA_PLATFORM is xcb", "DISPLAY is not set"]),
            ]
            for what, env, named in cases:
                with self.subTest(what):
                    result = subprocess.run([harness.GAME], cwd=work, env=dict(base, **env), capture_output=True,
                                            text=True, timeout=harness.TOOL_TIMEOUT)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    lines = result.stderr.splitlines()
                    self.assertEqual(len(lines), 1, result.stderr)
                    self.assertTrue(lines[0].startswith("vordex: cannot open a display: "), lines[0])
                    for part in named:
                        self.assertIn(part, lines[0])
                    self.assertEqual(os.listdir(work), [], "nothing started: no files, no settings")


class WaylandTest(unittest.TestCase):
    def setUp(self):
        self.s = harness.WestonSession()
        self.addCleanup(self.s.close)
        self.work = self.s.workdir()
        self.journal = os.path.join(self.s.root, "game.vdj")

    def test_the_window_has_its_id_takes_keys_and_shows_the_frames_the_rules_compose(self):
        self.s.store_settings()
        process = self.s.start_game(self.work, ["--record", self.journal])
        wait_for(lambda: self.s.protocol_requests("xdg_toplevel.set_title")[-1:] == ['"PLAYER-1 - VordexMFC"'], 10,
                 "the player title")
        self.assertEqual(self.s.protocol_requests("xdg_toplevel.set_app_id"), [f'"{APP_ID}"'])

        # Fitted around the glass where the compositor put it.
        def fitted():
            shot = self.s.screenshot()
            origin = glass_origin(shot)
            if origin is None or shot.pixel(origin[0] + FRAME_W + 1, origin[1] + 100) == BACKGROUND:
                return None
            return shot if figure_cells(shot) else None
        shot = wait_for(fitted, 10, "the window fitted around the glass, a figure falling", interval=0.1)

        # Keys through the key channel: the figure moves right while the key is down.
        left = min(c for c, _ in figure_cells(shot))
        self.s.send("down:right")
        wait_for(lambda: min(c for c, _ in figure_cells(self.s.screenshot())) >= left + 5, 10,
                 "a move to the right", interval=0.1)
        self.s.send("up:right")
        self.s.send("down:p")  # the record resumes, its P pauses
        self.s.wait_ticks(process, 3)
        paused = self.s.screenshot()
        self.s.wait_ticks(process, 24)
        self.assertEqual(self.s.screenshot().data, paused.data, "paused: the screen stands still")

        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(timeout=10), 0, self.s.output_of(process))
        with open(self.journal) as f:
            journal = f.read().splitlines()
        self.assertIn("k 0x100 0x27 0x0", journal, "the channel's right arrow reached the rules")

        # The window showed, pixel for pixel, the last frame the rules composed.
        frames = os.path.join(self.s.root, "frames")
        result = subprocess.run([SIM, "--replay", self.journal, "--frames", frames], capture_output=True, text=True,
                                timeout=60, env=dict(self.s.env, QT_QPA_PLATFORM="offscreen"))
        self.assertEqual(result.returncode, 0, result.stderr)
        last = harness.png_pixels(os.path.join(frames, sorted(os.listdir(frames))[-1]))
        self.assertEqual(len(last), FRAME_W * FRAME_H * 3)
        self.assertIsNotNone(find_frame(paused, last), "the replay's last frame on the screen")
        self.assertEqual(find_frame(paused, last), glass_origin(paused))


class WaylandKeyboardTest(unittest.TestCase):
    def setUp(self):
        self.s = harness.WestonOnXSession()
        self.addCleanup(self.s.close)
        self.work = self.s.workdir()
        self.journal = os.path.join(self.s.root, "game.vdj")

    def test_a_keyboard_through_the_compositor_plays_and_the_journal_replays_in_step(self):
        self.s.store_settings()
        process = self.s.start_game(self.work, ["--record", self.journal])
        wait_for(lambda: self.s.protocol_events("wl_keyboard.enter"), 10, "the keyboard's focus on the game's window")
        self.s.wait_ticks(process, 5)
        self.s.key_down("Right")
        self.s.wait_ticks(process, 10)
        self.s.key_up("Right")
        self.s.key("Up", "p")
        self.s.wait_ticks(process, 5)
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(timeout=10), 0, self.s.output_of(process))

        with open(self.journal) as f:
            keys = [line for line in f.read().splitlines() if line.startswith(("down ", "up "))]
        self.assertEqual(keys[0], "down 0x27")
        self.assertEqual(keys[-5:], ["up 0x27", "down 0x26", "up 0x26", "down 0x50", "up 0x50"], keys)
        result = subprocess.run([SIM, "--replay", self.journal], capture_output=True, text=True, timeout=60,
                                env=dict(self.s.env, QT_QPA_PLATFORM="offscreen"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('"InStep": true', result.stdout)


if __name__ == "__main__":
    harness.run_tests()
