"""What the X server shows of the game window is the frame the game composed:
the window's pixels against the frames vordex-sim composes from the window's
own journal. Run one with: python3 test_present.py PresentTest.test_name"""

import os
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import wait_for  # noqa: E402

SIM = os.environ.get("VORDEX_SIM", "vordex-sim")
GLASS = (0, 0, 800, 500)


def png_region(path, box):
    """The pixels of box in a PNG, as harness.Screenshot.region gives them."""
    x0, y0, x1, y1 = box
    return subprocess.run(["convert", path, "-crop", f"{x1 - x0}x{y1 - y0}+{x0}+{y0}", "-depth", "8", "rgb:-"],
                          capture_output=True, check=True, timeout=harness.TOOL_TIMEOUT).stdout


class PresentTest(unittest.TestCase):
    def setUp(self):
        self.s = harness.Session()
        self.addCleanup(self.s.close)
        self.work = self.s.workdir()
        self.journal = os.path.join(self.s.root, "game.vdj")

    def steady_glass(self):
        """The glass once two screenshots in a row agree."""
        last = [None]

        def settled():
            now = self.s.screenshot().region(GLASS)
            same, last[0] = now == last[0], now
            return now if same else None
        return wait_for(settled, 10, "the window to stand still", interval=0.2)

    def start(self, cells):
        harness.write_snapshot(self.work, cells)
        self.s.store_settings()
        process = self.s.start_game(self.work, ["--record", self.journal])
        window = self.s.main_window(process)
        self.s.wait_fitted(window)
        self.s.focus(window)
        return process

    def pause_and_take_the_glass(self):
        self.s.key("p")
        self.s.key("Up")  # the paused frame with its text, at once
        return self.steady_glass()

    def assert_composed(self, process, shown):
        """The window ended as the replay of its journal ends: shown is its last frame."""
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(timeout=10), 0, self.s.output_of(process))
        png = os.path.join(self.s.root, "last.png")
        result = subprocess.run([SIM, "--replay", self.journal, "--dir", os.path.join(self.s.root, "replayed"),
                                 "--png", png], capture_output=True, text=True, timeout=60,
                                env=dict(self.s.env, QT_QPA_PLATFORM="offscreen"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(shown == png_region(png, GLASS), "the window shows the frame the game composed")

    def test_the_window_shows_the_composed_frame_also_after_another_window_covered_it(self):
        """A game played a while with side steps and turns, then paused: the
        whole glass on the screen is the replay's last frame, and so it is
        again after a window over it has gone (an expose)."""
        process = self.start({(x, 49): 0x00FF00 for x in range(3, 80)})
        self.s.wait_ticks(process, 40)
        for key in ("Left", "Up", "Right", "Right", "Up"):
            self.s.key(key)
        self.s.wait_ticks(process, 80)  # the time and the figure move on from the frames of the first paints
        shown = self.pause_and_take_the_glass()

        self.s.start_helper(["xmessage", "-geometry", "500x300+150+100", "-center", "over the game"])
        wait_for(lambda: self.s.windows("^xmessage$"), 5, "a window over the game")
        wait_for(lambda: self.s.screenshot().region(GLASS) != shown, 5, "the window covered")
        for helper in self.s.processes[1:]:
            helper.kill()
            helper.wait()
        wait_for(lambda: not self.s.windows("^xmessage$"), 5, "the window over the game gone")
        self.assertEqual(self.steady_glass(), shown, "the uncovered window shows the frame it showed before")
        self.assert_composed(process, shown)

    def test_after_a_burst_the_window_shows_the_composed_frame(self):
        """Six full rows burst, their frames changing much of the glass at
        once; afterwards, paused, the glass on the screen is the replay's last
        frame."""
        process = self.start({(x, y): 0x00FF00 for x in range(harness.COLUMNS) for y in range(44, 50)})
        self.s.send("down:down")
        wait_for(lambda: not self.s.screenshot().cell_occupied(40, 49), 20, "the full rows cleared")
        self.s.wait_ticks(process, 20)
        self.assert_composed(process, self.pause_and_take_the_glass())


if __name__ == "__main__":
    harness.run_tests()
