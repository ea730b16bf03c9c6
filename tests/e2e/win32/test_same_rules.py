"""A game played in vordex.exe under Wine replays in step in the Linux
vordex-sim: the same rules on both systems, down to the files' bytes and the
random sequence.
Run one with: python3 test_same_rules.py SameRulesTest.test_name"""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wine_harness  # noqa: E402
import replay_checks  # noqa: E402
from harness import bottom_row, crowded_field  # noqa: E402
from wine_harness import harness, wait_for  # noqa: E402

SIM = os.environ.get("VORDEX_LINUX_SIM", "")
JOURNAL = "game.vdj"  # in the game's working directory, which Wine shows on drive Z:


class SameRulesTest(unittest.TestCase):
    def setUp(self):
        if not SIM or not os.access(SIM, os.X_OK):
            self.fail(f"VORDEX_LINUX_SIM names no Linux vordex-sim ({SIM!r}): make test-windows builds one")
        self.s = wine_harness.WineSession()
        self.addCleanup(self.s.close)
        self.work = self.s.workdir()
        self.journal = os.path.join(self.work, JOURNAL)

    def start(self):
        return self.s.start_focused(self.work, ["--record", JOURNAL])

    def play(self, seconds, seed):
        replay_checks.play_random_keys(self.s, seconds, seed)

    def answer_name(self, process, name):
        dialog = wait_for(lambda: self.s.windows("^Введите ваше имя:$", process.pid), 30, "the name dialog")[0]
        self.s.focus(dialog)
        self.s.type_text(name)
        self.s.key("Return")
        wait_for(lambda: not self.s.windows("^Введите ваше имя:$", process.pid), 5, "the name dialog closed")

    def assert_replays_on_linux(self):
        """The Linux replay ends as the Windows window did: the state that the
        window wrote as the journal's last line, its save1.vdx and records.dat."""
        with open(self.journal, "rb") as f:
            lines = f.read().decode("utf-8").split("\n")
        self.assertNotIn("\r", "".join(lines), "the journal's lines end as on Linux")
        end = replay_checks.journal_end(self, [line for line in lines if line])
        where = os.path.join(self.s.root, "replayed")
        state = replay_checks.replay(self, SIM, self.journal, where, os.environ, timeout=120)
        replay_checks.assert_in_step(self, state, end, where, self.work, "the Windows game's")
        return state

    def test_a_row_clear_and_keys_replay_in_step(self):
        self.s.store_settings()
        harness.write_snapshot(self.work, bottom_row())
        process, window = self.start()
        wait_for(lambda: self.s.glass(window).cell_occupied(40, 49), 10, "the snapshot loaded")
        self.s.key_down("Down")
        wait_for(lambda: not self.s.glass(window).cell_occupied(40, 49), 20, "the bottom row cleared")
        self.s.key_up("Down")
        self.play(6, seed=1)
        self.s.key("p")
        time.sleep(0.3)
        self.s.key("p")
        self.play(4, seed=2)
        self.s.close_window(window)
        self.assertEqual(process.wait(timeout=10), 0, self.s.output_of(process))
        state = self.assert_replays_on_linux()
        self.assertGreaterEqual(state["Lines"], 1)

    def test_a_game_over_with_a_name_replays_in_step(self):
        self.s.store_settings()
        harness.write_snapshot(self.work, crowded_field())
        harness.write_records(self.work, [(b"Nobody", 0, 0, 0)] * 10)
        process, window = self.start()
        self.answer_name(process, "Tester")
        self.s.focus(window)
        self.s.key("p")  # the name dialog's focus loss paused the next game
        self.play(6, seed=3)
        self.s.close_window(window)
        self.assertEqual(process.wait(timeout=10), 0, self.s.output_of(process))
        self.assert_replays_on_linux()
        best = harness.read_records(self.work)[0]
        self.assertEqual(best[0], b"Tester")
        self.assertGreater(best[1], 0)

    def test_level_9_from_the_settings_dialog_replays_in_step(self):
        """The right button's dialog re-times the tick to 5 ms; Wine's timers
        stop at 10 ms, so the journal holds what the window really got."""
        self.s.store_settings(level=9)
        harness.write_snapshot(self.work, bottom_row())
        process, window = self.start()
        self.s.key("p")
        self.s.click(3, *(c + 100 for c in self.s.origin(window)))
        dialog = wait_for(lambda: self.s.windows("^Настройка игры$", process.pid), 10, "the settings dialog")[0]
        self.s.focus(dialog)
        self.s.key("Escape")
        wait_for(lambda: not self.s.windows("^Настройка игры$", process.pid), 5, "the dialog closed")
        self.s.focus(window)
        self.s.key("p")
        self.play(6, seed=4)
        self.s.close_window(window)
        self.assertEqual(process.wait(timeout=10), 0, self.s.output_of(process))
        self.assert_replays_on_linux()
        with open(self.journal) as f:
            self.assertIn("period 5", f.read().splitlines())


if __name__ == "__main__":
    harness.run_tests()
