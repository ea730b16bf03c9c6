"""End-to-end tests of the game's language: the window under the locales a
player has. Run one with: python3 test_locale.py LocaleTest.test_name"""

import hashlib
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import wait_for  # noqa: E402

# The status line's rows as the window shows them while no figure is in them:
# score 0, lines 0, level 1, time 00:0x, over the grid and the decorative figure.
STATUS_BAND_ROWS = 40
# The rules' texts, pinned from the window as it was before the game had
# translations; the time's seconds lie past the glass's right edge.
RUSSIAN_BAND = (800, "14ae9352dd3e8afff4f2698b0a77ac6397ec249cc358301c569e5a14f4c2562b")
# "SCORE 000000  LINES 000  LEVEL 01  TIME 00:" (the seconds change, so they
# are left out).
ENGLISH_BAND = (725, "6b9d5edd7fe2d90aba7689514bce0080639571dbe7be911fe5878599f4406f38")


class LocaleTest(unittest.TestCase):
    def setUp(self):
        self.s = harness.Session()
        self.addCleanup(self.s.close)

    def first_dialog(self, locale, work):
        """A first start under locale, in a config home of its own: the
        process, the settings dialog it shows before its window and the
        dialog's title."""
        self.s.set_locale(**locale)
        self.s.forget_settings()
        process = self.s.start_game(self.s.workdir(work))
        self.addCleanup(process.kill)

        def dialog():
            for window in self.s.windows(".", process.pid):
                name = self.s.window_name(window)
                if name and not name.endswith("VordexMFC"):  # not the frame, nor Qt's own leader window
                    return window, name
            return None
        window, title = wait_for(dialog, 10, "the settings dialog")
        return process, window, title

    def first_start(self, locale, work):
        """The first start under locale: the settings dialog's title, then the window."""
        process, dialog, title = self.first_dialog(locale, work)
        self.s.focus(dialog)
        self.s.key("Escape")
        window = self.s.main_window(process)
        self.s.wait_fitted(window)
        self.s.focus(window)
        return process, window, title

    def assert_status_band(self, band, what):
        """The status line's pixels, once the first figure has fallen below it."""
        width, expected = band

        def figure_below():
            shot = self.s.screenshot()
            cells = shot.occupied_cells(range(4, 44))
            return shot if cells and min(y for _, y in cells) >= 5 else None
        shot = wait_for(figure_below, 10, "the first figure below the status line", interval=0.1)
        digest = hashlib.sha256(shot.region((0, 0, width, STATUS_BAND_ROWS))).hexdigest()
        if digest != expected:
            path = os.path.join(tempfile.gettempdir(), f"vordex-status-{what}.png")
            self.s.save_png(path)
            self.fail(f"the status line {what} changed (sha256 {digest}); the screen is in {path}")

    def test_c_russian_and_untranslated_locales_show_the_rules_texts_unchanged(self):
        cases = [
            ("C", {"LANG": "C.UTF-8"}),
            ("Russian", {"LANG": "ru_RU.UTF-8"}),
            ("German", {"LANG": "de_DE.UTF-8", "LANGUAGE": "de"}),
        ]
        for number, (what, locale) in enumerate(cases):
            with self.subTest(what):
                process, window, title = self.first_start(locale, f"work{number}")
                self.assertEqual(title, "Настройка игры")
                self.assert_status_band(RUSSIAN_BAND, what)
                process.kill()
                process.wait()

    def test_the_locale_wins_in_the_usual_order(self):
        cases = [
            # LANGUAGE first, a language without a translation passed over.
            ("LANGUAGE", {"LANG": "ru_RU.UTF-8", "LANGUAGE": "de:en_GB"}, "Game Settings"),
            # LC_MESSAGES before LANG; LC_ALL before both.
            ("LC_MESSAGES", {"LANG": "ru_RU.UTF-8", "LC_MESSAGES": "en_GB.UTF-8"}, "Game Settings"),
            ("LC_ALL", {"LANG": "en_US.UTF-8", "LC_ALL": "ru_RU.UTF-8"}, "Настройка игры"),
            # Under C, LANGUAGE counts for nothing.
            ("C", {"LC_ALL": "C.UTF-8", "LANGUAGE": "en"}, "Настройка игры"),
        ]
        for number, (what, locale, expected) in enumerate(cases):
            with self.subTest(what):
                process, _, title = self.first_dialog(locale, f"work{number}")
                self.assertEqual(title, expected)
                process.kill()
                process.wait()

    def test_an_english_locale_shows_every_text_in_english(self):
        process, window, title = self.first_start({"LANG": "en_US.UTF-8"}, "work")
        self.assertEqual(title, "Game Settings")
        self.assert_status_band(ENGLISH_BAND, "English")

        self.s.key("F2")
        best = wait_for(lambda: self.s.windows("^High Scores$", process.pid), 5, "the ten best")[0]
        self.s.focus(best)
        self.s.key("Escape")
        wait_for(lambda: not self.s.windows("^High Scores$", process.pid), 5, "the ten best closed")
        self.assertEqual(harness.read_records(self.s.workdir("work"))[9][1], 200, "the default table")

    def test_the_english_close_question_and_name_prompt(self):
        work = self.s.workdir()
        # The first figure falls to the floor and fills the bottom row: 100 points.
        harness.write_snapshot(work, {(x, 49): 0x00FF00 for x in range(3, 80)})
        harness.write_records(work, [(b"Nobody", 0, 0, 0)] * 10)
        self.s.store_settings()
        self.s.set_locale(LANG="en_GB.UTF-8")
        process = self.s.start_game(work)
        window = self.s.main_window(process)
        self.s.wait_fitted(window)
        self.s.focus(window)
        wait_for(lambda: self.s.screenshot().cell_occupied(40, 49), 5, "the snapshot loaded")
        self.s.key_down("Down")
        wait_for(lambda: not self.s.screenshot().cell_occupied(40, 49), 20, "the bottom row cleared")
        self.s.key_up("Down")

        self.s.request_close(window)
        question = wait_for(lambda: self.s.windows("^A T T E N T I O N ! ! !$", process.pid), 5, "the question")[0]
        self.s.focus(question)
        self.s.key("Return")
        name = wait_for(lambda: self.s.windows("^Enter your name:$", process.pid), 5, "the name prompt")[0]
        self.s.focus(name)
        self.s.type_text("Reader")
        self.s.key("Return")
        self.assertEqual(process.wait(timeout=10), 0, self.s.output_of(process))
        self.assertEqual(harness.read_records(work)[0][:3], (b"Reader", 100, 1))


if __name__ == "__main__":
    harness.run_tests()
