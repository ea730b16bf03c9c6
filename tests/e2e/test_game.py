"""End-to-end tests of the real game window under Xvfb.
Run one with: python3 test_game.py GameTest.test_name"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import BACKGROUND, wait_for  # noqa: E402

# Rows of the field below the status line and above the decorative figure.
FIELD_ROWS = range(4, 44)
GLASS = (0, 40, 800, 500)  # the field without the status line
PAUSE_BOX = (200, 100, 600, 170)  # where "Pause..." is written


def falling_cells(shot):
    return shot.occupied_cells(FIELD_ROWS)


def relative(cells):
    x0 = min(x for x, _ in cells)
    y0 = min(y for _, y in cells)
    return {(x - x0, y - y0) for x, y in cells}


class GameTest(unittest.TestCase):
    def setUp(self):
        self.s = harness.Session()
        self.addCleanup(self.s.close)
        self.work = self.s.workdir()

    def start(self, settings=True, workdir=None):
        if settings:
            self.s.store_settings()
        process = self.s.start_game(workdir or self.work)
        window = self.s.main_window(process)
        self.s.wait_fitted(window)
        self.s.focus(window)
        return process, window

    def wait_falling(self, what="the falling figure", predicate=lambda cells: True, timeout=10):
        def found():
            cells = falling_cells(self.s.screenshot())
            return cells if cells and predicate(cells) else None
        return wait_for(found, timeout, what, interval=0.1)

    def test_first_start_shows_the_settings_dialog_and_stores_the_defaults(self):
        process = self.s.start_game(self.work)
        dialog = wait_for(lambda: self.s.windows("^Настройка игры$", process.pid), 10, "the settings dialog")[0]
        self.assertEqual(self.s.stored_settings(),
                         {"OneLevel": "0", "AllLevel": "1", "LevelNumber": "1", "Music": "0", "Sounds": "0"})
        self.assertEqual(self.s.windows(harness.MAIN_TITLE_SUFFIX + "$", process.pid), [],
                         "the frame is shown after the settings step")
        self.s.focus(dialog)
        self.s.key("Escape")
        window = self.s.main_window(process)
        self.s.wait_fitted(window)

    def test_the_window_fits_the_glass_and_shows_background_grid_and_status_line(self):
        process, window = self.start()
        wait_for(lambda: self.s.window_name(window) == "PLAYER-1 - VordexMFC", 5, "the player title")
        shot = self.s.screenshot()
        # The background inside the cells, black grid lines every 10 pixels.
        field = (0, 40, 800, 440)
        inside = shot.count(field, lambda p: p == BACKGROUND)
        self.assertGreater(inside, 0.7 * 800 * 400)
        for y in (100, 200, 300):
            self.assertEqual(shot.count((0, y, 800, y + 1), lambda p: p == (0, 0, 0)), 800, f"grid row {y}")
        for x in (100, 400, 790):
            self.assertEqual(shot.count((x, 40, x + 1, 440), lambda p: p == (0, 0, 0)), 400, f"grid column {x}")
        # White status text across the top.
        self.assertGreater(shot.count((0, 0, 800, 40), harness.is_white), 1000)
        self.assertEqual(shot.count((0, 40, 800, 440), harness.is_white), 0, "no text below the status line")
        # Nothing of the game outside the window.
        self.assertEqual(shot.count((800, 0, 1024, 500), lambda p: p == BACKGROUND), 0)

    def test_the_figure_falls_moves_with_keys_and_the_channel_and_turns(self):
        process, window = self.start()
        first = self.wait_falling("the figure well inside the field", lambda c: min(y for _, y in c) >= 6)
        top = min(y for _, y in first)
        lower = self.wait_falling("the figure lower down", lambda c: min(y for _, y in c) > top + 1)
        self.assertEqual(relative(lower), relative(first), "falling does not change the shape")

        left = min(x for x, _ in lower)
        self.s.key_down("Right")
        moved = self.wait_falling("a move to the right", lambda c: min(x for x, _ in c) >= left + 5)
        self.s.key_up("Right")
        # Counted in rows fallen, not in seconds: a full row is ten ticks, so
        # once the figure has fallen one the key-up has landed, and while it
        # falls two more no tick may move it sideways.
        top = min(y for _, y in moved)
        after_up = self.wait_falling("a row's fall after the key-up", lambda c: min(y for _, y in c) > top)
        settled = min(x for x, _ in after_up)
        top = min(y for _, y in after_up)
        later = self.wait_falling("two more rows' fall", lambda c: min(y for _, y in c) > top + 1)
        self.assertEqual(min(x for x, _ in later), settled, "the move stops with the key-up")
        self.assertGreaterEqual(settled, min(x for x, _ in moved))

        self.s.send("down:left")
        self.wait_falling("a move to the left by the channel", lambda c: min(x for x, _ in c) <= settled - 3)
        self.s.send("up:left")

        shape = relative(falling_cells(self.s.screenshot()))
        self.s.key("Up")
        self.wait_falling("the figure turned", lambda c: relative(c) != shape)

    def test_pause_shows_its_text_and_freezes_and_focus_loss_pauses(self):
        process, window = self.start()
        self.wait_falling()
        self.assertEqual(self.s.screenshot().count(PAUSE_BOX, harness.is_white), 0)
        self.s.key("p")
        self.s.key("Up")  # any repaint shows the overlay
        wait_for(lambda: self.s.screenshot().count(PAUSE_BOX, harness.is_white) > 300, 5, "Pause...")
        frozen = self.s.screenshot().region(GLASS)
        self.s.wait_ticks(process, 24)  # time for two rows' fall and eight side steps
        self.assertEqual(self.s.screenshot().region(GLASS), frozen, "the field stands still")

        self.s.key("p")
        wait_for(lambda: self.s.screenshot().count(PAUSE_BOX, harness.is_white) == 0, 5, "resumed")
        # Another program's window takes the focus.
        self.s.start_helper(["xmessage", "-geometry", "+850+600", "x"])
        note = wait_for(lambda: self.s.windows("^xmessage$"), 5, "another window")[0]
        self.s.x("windowfocus", "--sync", str(note))
        wait_for(lambda: self.s.screenshot().count(PAUSE_BOX, harness.is_white) > 300, 5,
                 "Pause... after the focus went elsewhere")
        frozen = self.s.screenshot().region(GLASS)
        self.s.wait_ticks(process, 24)
        self.assertEqual(self.s.screenshot().region(GLASS), frozen, "paused by the focus loss")

    def test_s_and_l_save_and_load_the_snapshot(self):
        process, window = self.start()
        self.wait_falling()
        self.s.key("p")  # while paused the tick saves nothing by itself
        self.s.key("Up")  # a repaint shows that the pause has landed
        wait_for(lambda: self.s.screenshot().count(PAUSE_BOX, harness.is_white) > 300, 5, "Pause...")
        snapshot = os.path.join(self.work, "save1.vdx")
        os.remove(snapshot)
        self.s.key("s")
        wait_for(lambda: os.path.exists(snapshot) and os.path.getsize(snapshot) == 48000, 5, "save1.vdx")

        row = {(x, 30): 0x0000FF for x in range(10, 70, 2)}
        harness.write_snapshot(self.work, row)
        self.s.key("l")
        self.s.key("Up")  # repaint
        wait_for(lambda: self.s.screenshot().occupied_cells(range(30, 31)) >= set(row), 5, "the loaded row")

    def test_a_finished_game_plays_the_sound_and_records_the_typed_name(self):
        # The first figure lands on row 10 and fills row 9 (100 points); the
        # next figures then reach the entry row and the game ends.
        cells = {(x, 9): 0x00FF00 for x in range(3, 80)}
        cells.update({(x, y): 0xFF0000 for y in range(10, 50) for x in range(79)})
        harness.write_snapshot(self.work, cells)
        harness.write_records(self.work, [(b"Nobody", 0, 0, 0)] * 10)
        process, window = self.start()
        name = wait_for(lambda: self.s.windows("^Введите ваше имя:$", process.pid), 20, "the name dialog")[0]
        sound = os.path.join(self.s.root, "sound.raw")
        self.assertTrue(os.path.exists(sound) and os.path.getsize(sound) > 0, "EXORCISM.wav played first")
        self.s.focus(name)
        self.s.type_text("Tester")
        self.s.key("Return")
        wait_for(lambda: any(e[0] == b"Tester" and e[1] == 100
                             for e in harness.read_records(self.work)), 10, "the name in records.dat")
        self.assertEqual(harness.read_records(self.work)[0][:3], (b"Tester", 100, 1))

    def test_closing_with_a_qualifying_score_asks_first(self):
        # The first figure falls to the floor and fills the bottom row: 100 points.
        harness.write_snapshot(self.work, {(x, 49): 0x00FF00 for x in range(3, 80)})
        harness.write_records(self.work, [(b"Nobody", 0, 0, 0)] * 10)
        process, window = self.start()
        wait_for(lambda: self.s.screenshot().cell_occupied(40, 49), 5, "the snapshot loaded")
        self.s.key_down("Down")
        wait_for(lambda: not self.s.screenshot().cell_occupied(40, 49), 20, "the bottom row cleared")
        self.s.key_up("Down")

        self.s.request_close(window)
        question = wait_for(lambda: self.s.windows("^В Н И М А Н И Е ! ! !$", process.pid), 5, "the question")[0]
        self.s.focus(question)
        self.s.key("Escape")
        wait_for(lambda: not self.s.windows("^В Н И М А Н И Е", process.pid), 5, "the question gone")
        self.assertIsNone(process.poll(), "Cancel keeps the window")
        self.assertEqual(self.s.windows(harness.MAIN_TITLE_SUFFIX + "$", process.pid), [window])

        self.s.request_close(window)
        question = wait_for(lambda: self.s.windows("^В Н И М А Н И Е ! ! !$", process.pid), 5, "the question")[0]
        self.s.focus(question)
        self.s.key("Return")
        name = wait_for(lambda: self.s.windows("^Введите ваше имя:$", process.pid), 5, "the name dialog")[0]
        self.s.focus(name)
        self.s.type_text("Closer")
        self.s.key("Return")
        self.assertEqual(process.wait(timeout=10), 0, self.s.output_of(process))
        self.assertEqual(harness.read_records(self.work)[0][:3], (b"Closer", 100, 1))

    def test_a_second_instance_is_player_2_and_a_third_shows_the_channel_error(self):
        self.s.store_settings()
        first = self.s.start_game(self.s.workdir("one"))
        one = self.s.main_window(first)
        wait_for(lambda: self.s.window_name(one) == "PLAYER-1 - VordexMFC", 5, "PLAYER-1")
        second = self.s.start_game(self.s.workdir("two"))
        two = self.s.main_window(second)
        wait_for(lambda: self.s.window_name(two) == "PLAYER-2 - VordexMFC", 5, "PLAYER-2")

        third = self.s.start_game(self.s.workdir("three"))
        box = wait_for(lambda: self.s.windows("^VordexMFC$", third.pid), 10, "the channel error box")[0]
        self.assertEqual(self.s.windows(harness.MAIN_TITLE_SUFFIX + "$", third.pid), [],
                         "the box comes while the view is created, before the frame is shown")
        self.s.focus(box)
        self.s.key("Return")
        three = self.s.main_window(third)
        wait_for(lambda: self.s.window_name(three) == "PLAYER-0 - VordexMFC", 5, "PLAYER-0")


if __name__ == "__main__":
    harness.run_tests()
