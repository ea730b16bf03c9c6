"""The real window records a game into a journal, and vordex-sim replays the
journal headless: the replay must reach the window's own state, its files byte
for byte and its random sequence.
Run one with: python3 test_replay.py ReplayTest.test_name"""

import os
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import replay_checks  # noqa: E402
from harness import bottom_row, crowded_field, wait_for  # noqa: E402

SIM = os.environ.get("VORDEX_SIM", "vordex-sim")


class ReplayTest(unittest.TestCase):
    def setUp(self):
        self.s = harness.Session()
        self.addCleanup(self.s.close)
        self.work = self.s.workdir()
        self.journal = os.path.join(self.s.root, "game.vdj")

    def start(self, args=None):
        process = self.s.start_game(self.work, ["--record", self.journal] if args is None else args)
        window = self.s.main_window(process)
        self.s.wait_fitted(window)
        self.s.focus(window)
        return process, window

    def play(self, window, seconds, seed):
        replay_checks.play_random_keys(self.s, seconds, seed)

    def pause_and_resume(self):
        self.s.key("p")
        time.sleep(0.3)
        self.s.key("p")

    def lose_focus_and_resume(self, window):
        self.s.start_helper(["xmessage", "-geometry", "+850+600", "x"])
        note = wait_for(lambda: self.s.windows("^xmessage$"), 5, "another window")[0]
        self.s.x("windowfocus", "--sync", str(note))
        time.sleep(0.3)
        self.s.send("raw:0,0,0")  # a record of no key resumes the paused game
        self.s.focus(window)

    def clear_the_bottom_row(self):
        self.s.key_down("Down")
        wait_for(lambda: not self.s.screenshot().cell_occupied(40, 49), 20, "the bottom row cleared")
        self.s.key_up("Down")

    def assert_replayed(self, journal=None, work=None):
        """The replay ends as the window did: its state (which the window wrote as the
        journal's last line), its save1.vdx and its records.dat."""
        journal = journal or self.journal
        end = replay_checks.journal_end(self, self.journal_lines(journal))
        where = os.path.join(self.s.root, "replayed")
        state = replay_checks.replay(self, SIM, journal, where, self.s.env, timeout=60)
        replay_checks.assert_in_step(self, state, end, where, work or self.work, "the window's")
        return state

    def journal_lines(self, journal=None):
        with open(journal or self.journal) as f:
            return f.read().splitlines()

    def test_a_game_played_in_the_window_replays_bit_for_bit(self):
        """Keys, the channel, a pause, S and L, a focus loss and a row clear at
        25 ms; ended by SIGTERM as a logout ends it."""
        self.s.store_settings()
        harness.write_snapshot(self.work, bottom_row())
        process, window = self.start()
        self.clear_the_bottom_row()
        self.play(window, 7, seed=1)
        self.pause_and_resume()
        self.lose_focus_and_resume(window)
        self.play(window, 7, seed=2)
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(timeout=10), 0, self.s.output_of(process))
        lines = self.journal_lines()
        for kind in ("clock", "sleep", "focus-out", "char 0x73", "char 0x6C", "down 0x50", "p"):
            self.assertIn(kind, {line.split()[0] for line in lines} | set(lines), f"the game has {kind}")
        self.assertTrue(any(line.startswith("k 0x100") for line in lines), "a key on the channel")
        self.assert_replayed()

    def test_a_game_at_level_9_with_a_game_over_replays_bit_for_bit(self):
        """Level 9 from the settings dialog, a row clear and a game over whose
        score asks for the name, then a close that asks nothing."""
        self.s.store_settings(level=9)
        harness.write_snapshot(self.work, crowded_field())
        harness.write_records(self.work, [(b"Nobody", 0, 0, 0)] * 10)
        process, window = self.start()
        self.s.key("p")  # still well before the first figure locks
        self.s.click(3)
        dialog = wait_for(lambda: self.s.windows("^Настройка игры$", process.pid), 5, "the settings dialog")[0]
        self.s.focus(dialog)
        self.s.key("Escape")
        wait_for(lambda: not self.s.windows("^Настройка игры$", process.pid), 5, "the dialog closed")
        self.s.focus(window)
        self.s.key("p")
        name = wait_for(lambda: self.s.windows("^Введите ваше имя:$", process.pid), 20, "the name dialog")[0]
        self.s.focus(name)
        self.s.type_text("Tester")
        self.s.key("Return")
        wait_for(lambda: not self.s.windows("^Введите ваше имя:$", process.pid), 5, "the name dialog closed")
        self.s.focus(window)
        self.s.key("p")  # the name dialog's focus loss paused it again
        self.play(window, 10, seed=3)
        self.s.request_close(window)
        self.assertEqual(process.wait(timeout=10), 0, self.s.output_of(process))
        lines = self.journal_lines()
        self.assertIn("period 5", lines)
        self.assertIn("name Tester", lines)
        self.assertIn("close", lines)
        self.assert_replayed()
        best = harness.read_records(self.work)[0]
        self.assertEqual(best[0], b"Tester")
        self.assertGreater(best[1], 0)

    def test_the_ticks_under_a_game_overs_name_prompt_reach_the_journal(self):
        """The name prompt of a game over held open two seconds: the window goes on
        delivering timer 1 to the tick (which counts it and ends), at its period,
        and the replay counts the same ticks."""
        held, period = 2.0, 0.025
        self.s.store_settings()
        harness.write_snapshot(self.work, crowded_field())
        harness.write_records(self.work, [(b"Nobody", 0, 0, 0)] * 10)
        process, window = self.start()
        name = wait_for(lambda: self.s.windows("^Введите ваше имя:$", process.pid), 20, "the name dialog")[0]
        seen = time.monotonic()
        time.sleep(held)
        self.s.focus(name)
        self.s.type_text("Waiter")
        answered = time.monotonic()
        self.s.key("Return")
        wait_for(lambda: not self.s.windows("^Введите ваше имя:$", process.pid), 5, "the name dialog closed")
        closed = time.monotonic()
        self.s.request_close(window)
        self.assertEqual(process.wait(timeout=10), 0, self.s.output_of(process))
        lines = self.journal_lines()
        wait = lines.index("sleep 1000")
        under = lines[wait + 1:lines.index("name Waiter", wait)]
        timer1 = under.count("t 1")
        # Open at least from when it was seen until the answer, at most a second longer than it was seen.
        self.assertGreaterEqual(timer1, (answered - seen) / period / 2, "timer 1 goes on under the prompt")
        self.assertLessEqual(timer1, (closed - seen + 1) / period + 1, "at its period")
        self.assertNotIn("k -", under, "each of them ends at once")
        self.assert_replayed()

    def test_closing_after_the_question_replays_bit_for_bit(self):
        """A journal that VORDEX_RECORD asks for; the close question answered
        Cancel, then OK and a name."""
        self.s.store_settings()
        harness.write_snapshot(self.work, bottom_row())
        harness.write_records(self.work, [(b"Nobody", 0, 0, 0)] * 10)
        journals = os.path.join(self.s.root, "journals")
        self.s.env["VORDEX_RECORD"] = journals
        process, window = self.start(args=[])
        self.clear_the_bottom_row()
        self.play(window, 3, seed=4)
        for answer in ("Escape", "Return"):
            self.s.request_close(window)
            question = wait_for(lambda: self.s.windows("^В Н И М А Н И Е ! ! !$", process.pid), 5, "the question")[0]
            self.s.focus(question)
            self.s.key(answer)
            wait_for(lambda: not self.s.windows("^В Н И М А Н И Е", process.pid), 5, "the question gone")
        name = wait_for(lambda: self.s.windows("^Введите ваше имя:$", process.pid), 5, "the name dialog")[0]
        self.s.focus(name)
        self.s.type_text("Closer")
        self.s.key("Return")
        self.assertEqual(process.wait(timeout=10), 0, self.s.output_of(process))
        [journal] = [os.path.join(journals, name) for name in os.listdir(journals)]
        self.assertRegex(os.path.basename(journal), r"^vordex-\d{8}-\d{6}\.vdj$")
        lines = self.journal_lines(journal)
        self.assertEqual([line for line in lines if line.startswith("leave")], ["leave 0", "leave 1"])
        state = self.assert_replayed(journal)
        self.assertEqual(harness.read_records(self.work)[0][:3], (b"Closer", state["Score"], state["Lines"]))

    def channel_files(self, base):
        """Player 1's socket and lock file, of the channel names that start with base."""
        directory = os.path.join(self.s.root, "vordex")
        return [name for name in (base + "1", base + "1.lock") if os.path.exists(os.path.join(directory, name))]

    def test_signals_end_the_game_as_closing_its_window_does(self):
        """Each signal to a game of its own, all at once: the ones that end it
        do so as the window's destruction does (the journal ends with its end
        line and replays in step, the key channel's files are gone); SIGQUIT
        keeps its meaning, the default action at once; SIGPIPE is ignored, and
        so is a SIGHUP that was ignored when the game started (nohup)."""
        cases = [  # the signal, the status it ends the game with (None: it plays on), ignored at the start
            (signal.SIGTERM, 0, False),
            (signal.SIGINT, 0, False),
            (signal.SIGHUP, 0, False),
            (signal.SIGUSR1, 0, False),
            (signal.SIGQUIT, -signal.SIGQUIT, False),
            (signal.SIGPIPE, None, False),
            (signal.SIGHUP, None, True),
        ]
        self.s.store_settings()
        games = []
        for sig, _, ignored in cases:
            label = sig.name + ("-ignored" if ignored else "")
            work = self.s.workdir(label)
            journal = os.path.join(work, "game.vdj")
            base = f"{self.s.channel_base}{label}-"
            self.s.env["VORDEX_CHANNEL_BASE"] = base
            before = signal.signal(sig, signal.SIG_IGN) if ignored else None
            try:
                games.append((label, work, journal, base, self.s.start_game(work, ["--record", journal])))
            finally:
                if ignored:
                    signal.signal(sig, before)
        wait_for(lambda: all(self.s.timer_ticks(game[-1]) >= 10 for game in games), 20, "every game ticking")
        for _, _, _, base, _ in games:
            self.assertTrue(self.channel_files(base), "the channel is open")
        for (sig, _, _), (_, _, _, _, process) in zip(cases, games):
            process.send_signal(sig)
        for (sig, status, _), (label, work, journal, base, process) in zip(cases, games):
            with self.subTest(label):
                if status is None:
                    self.s.wait_ticks(process, 10)
                    self.assertIsNone(process.poll(), "the game plays on")
                    process.send_signal(signal.SIGTERM)
                    status = 0
                self.assertEqual(process.wait(timeout=10), status, self.s.output_of(process))
                if sig == signal.SIGQUIT:
                    continue
                self.assertEqual(self.channel_files(base), [], "the channel's files are removed")
                self.assert_replayed(journal, work)

    def test_a_hangup_during_the_name_dialog_keeps_the_result(self):
        """The terminal closes while the name dialog of a game over waits: the
        result goes into the table, as after SIGTERM, and the journal is whole."""
        self.s.store_settings()
        harness.write_snapshot(self.work, crowded_field())
        harness.write_records(self.work, [(b"Nobody", 0, 0, 0)] * 10)
        process, _ = self.start()
        name = wait_for(lambda: self.s.windows("^Введите ваше имя:$", process.pid), 20, "the name dialog")[0]
        self.s.focus(name)
        self.s.type_text("Hup")
        process.send_signal(signal.SIGHUP)
        self.assertEqual(process.wait(timeout=10), 0, self.s.output_of(process))
        self.assertIn("name -", self.journal_lines(), "the dialog closed without OK")
        self.assert_replayed()
        best = harness.read_records(self.work)[0]
        self.assertEqual(best[0], b"", "the result is in the table, without a name")
        self.assertGreater(best[1], 0)


if __name__ == "__main__":
    harness.run_tests()
