"""End-to-end tests of vordex.exe under Wine on Xvfb: the registry, the window,
the keys, the mailslots, the files and the close question, as a player meets them.
Run one with: python3 test_window.py WindowTest.test_name"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wine_harness  # noqa: E402
from harness import file_bytes  # noqa: E402
from wine_harness import Glass, harness, wait_for  # noqa: E402

FIELD_ROWS = range(4, 44)  # below the status line, above the decorative figure
PAUSE_BOX = (200, 100, 600, 170)  # where "Pause..." is written
MAIN = harness.MAIN_TITLE_SUFFIX + "$"


def relative(cells):
    x0 = min(x for x, _ in cells)
    y0 = min(y for _, y in cells)
    return {(x - x0, y - y0) for x, y in cells}


def left_of(cells):
    return min(x for x, _ in cells)


def top_of(cells):
    return min(y for _, y in cells)


def covered(geometry, origin):
    """The cells of a glass at origin that a window of that geometry stands over."""
    x, y, width, height = geometry
    x0, y0 = origin
    cell = harness.CELL
    return {(column, row) for row in range(harness.ROWS) for column in range(harness.COLUMNS)
            if x0 + column * cell < x + width and x < x0 + (column + 1) * cell
            and y0 + row * cell < y + height and y < y0 + (row + 1) * cell}


class WindowTest(unittest.TestCase):
    def setUp(self):
        self.s = wine_harness.WineSession()
        self.addCleanup(self.s.close)
        self.work = self.s.workdir()

    def start(self, workdir=None, settings=True, args=()):
        if settings:
            self.s.store_settings()
        return self.s.start_focused(workdir or self.work, args)

    def wait_falling(self, window, what="the falling figure", predicate=lambda cells: True, timeout=10,
                     hidden=None):
        """The figure's cells, once predicate holds for them; none under the
        window hidden, which stands over the glass."""
        def found():
            origin = self.s.origin(window)
            cells = Glass(self.s.screenshot(), origin).occupied_cells(FIELD_ROWS)
            if hidden is not None:
                cells -= covered(self.s.geometry(hidden), origin)
            return cells if cells and predicate(cells) else None
        return wait_for(found, timeout, what, interval=0.1)

    def wait_dialog(self, title, process, timeout=10):
        return wait_for(lambda: self.s.windows(f"^{title}$", process.pid), timeout, f"the window {title!r}")[0]

    def test_first_start_asks_for_the_settings_and_stores_five_dwords(self):
        process = self.s.start_game(self.work)
        dialog = self.wait_dialog("Настройка игры", process, timeout=30)
        self.assertEqual(self.s.windows(MAIN, process.pid), [], "the frame is shown after the settings step")
        self.s.focus(dialog)
        self.s.key("Return")
        window = self.s.main_window(process)
        self.s.wait_fitted(window)
        self.assertEqual(self.s.stored_settings(),
                         {"OneLevel": ("REG_DWORD", 0), "AllLevel": ("REG_DWORD", 1),
                          "LevelNumber": ("REG_DWORD", 1), "Music": ("REG_DWORD", 0),
                          "Sounds": ("REG_DWORD", 0)})

    def test_the_window_sits_top_left_around_the_glass_titled_player_1(self):
        process, window = self.start()
        wait_for(lambda: self.s.window_name(window) == "PLAYER-1 - VordexMFC", 5, "the player title")
        glass = self.s.glass(window)
        inside = glass.count((0, 40, 800, 440), lambda p: p == harness.BACKGROUND)
        self.assertGreater(inside, 0.7 * 800 * 400, "the background inside the cells")
        for y in (100, 200, 300):
            self.assertEqual(glass.count((0, y, 800, y + 1), lambda p: p == (0, 0, 0)), 800, f"grid row {y}")
        for x in (100, 400, 790):
            self.assertEqual(glass.count((x, 40, x + 1, 440), lambda p: p == (0, 0, 0)), 400, f"grid column {x}")
        self.assertGreater(glass.count((0, 0, 800, 40), harness.is_white), 1000, "the status line")
        self.assertEqual(glass.count((0, 40, 800, 440), harness.is_white), 0, "no text below the status line")
        _, _, width, _ = self.s.geometry(window)
        self.assertEqual(self.s.screenshot().count((width, 0, 1024, 500), lambda p: p == harness.BACKGROUND), 0,
                         "nothing of the game beside the window")

    def test_keys_move_fall_and_turn_the_figure(self):
        process, window = self.start()
        first = self.wait_falling(window, "the figure well inside the field", lambda c: top_of(c) >= 6)
        lower = self.wait_falling(window, "the figure lower down", lambda c: top_of(c) > top_of(first) + 1)
        self.assertEqual(relative(lower), relative(first), "falling does not change the shape")

        self.s.key_down("Right")
        moved = self.wait_falling(window, "a move to the right", lambda c: left_of(c) >= left_of(lower) + 5)
        self.s.key_up("Right")
        # Counted in rows fallen: once one row has gone by the key-up has landed,
        # and no tick of the next two rows may move the figure sideways.
        after_up = self.wait_falling(window, "a row after the key-up", lambda c: top_of(c) > top_of(moved))
        later = self.wait_falling(window, "two more rows", lambda c: top_of(c) > top_of(after_up) + 1)
        self.assertEqual(left_of(later), left_of(after_up), "the move stops with the key-up")

        shape = relative(later)
        self.s.key("Up")
        self.wait_falling(window, "the figure turned", lambda c: relative(c) != shape)

        self.s.key_down("Down")
        self.wait_falling(window, "a fast fall", lambda c: top_of(c) >= 30)
        self.s.key_up("Down")

    def test_three_games_two_players_and_the_channel_error_while_the_others_tick(self):
        self.s.store_settings()
        first = self.s.start_game(self.s.workdir("one"))
        one = self.s.main_window(first, timeout=30)
        wait_for(lambda: self.s.window_name(one) == "PLAYER-1 - VordexMFC", 5, "PLAYER-1")
        second = self.s.start_game(self.s.workdir("two"))
        two = self.s.main_window(second, timeout=30)
        wait_for(lambda: self.s.window_name(two) == "PLAYER-2 - VordexMFC", 5, "PLAYER-2")
        self.s.wait_fitted(two)

        third = self.s.start_game(self.s.workdir("three"))
        box = self.wait_dialog("VordexMFC", third, timeout=30)
        self.assertEqual(self.s.windows(MAIN, third.pid), [], "the box comes before the frame is shown")
        # Both games tick on behind the box, paused by the loss of the focus;
        # a message on each one's mailslot resumes it and moves its figure.
        for player, window in ((2, two), (1, one)):
            with self.subTest(player=player):
                self.s.x("windowraise", str(window))
                self.s.send("raw:0,0,0", player=player)
                wait_for(lambda: self.s.glass(window).count(PAUSE_BOX, harness.is_white) == 0, 5,
                         f"player {player} resumed")
                start = self.wait_falling(window, f"player {player}'s figure", hidden=box)
                self.wait_falling(window, f"player {player}'s figure falling",
                                  lambda c: top_of(c) > top_of(start) + 1, hidden=box)
                # The first figure of a game starts at the left wall.
                self.s.send("down:right", player=player)
                self.wait_falling(window, f"player {player} moved by vordex-send.exe",
                                  lambda c: left_of(c) >= left_of(start) + 4, hidden=box)
                self.s.send("up:right", player=player)
        self.s.x("windowraise", str(box))
        self.s.focus(box)
        self.s.key("Return")
        three = self.s.main_window(third)
        wait_for(lambda: self.s.window_name(three) == "PLAYER-0 - VordexMFC", 5, "PLAYER-0")
        for process in (first, second, third):
            self.assertIsNone(process.poll(), self.s.output_of(process))

    def test_the_game_writes_its_files_and_records_a_finished_game(self):
        # The first figure lands on row 10 and fills row 9 (100 points); the
        # next figures then reach the entry row and the game ends.
        cells = {(x, 9): 0x00FF00 for x in range(3, 80)}
        cells.update({(x, y): 0xFF0000 for y in range(10, 50) for x in range(79)})
        harness.write_snapshot(self.work, cells)
        harness.write_records(self.work, [(b"Nobody", 0, 0, 0)] * 10)
        process, window = self.start()
        name = self.wait_dialog("Введите ваше имя:", process, timeout=30)
        self.s.focus(name)
        self.s.type_text("Tester")
        self.s.key("Return")
        def best():
            try:
                return harness.read_records(self.work)[0][:3]
            except FileNotFoundError:
                return None  # Wine's ReplaceFileW moves the old file away a moment before the new one comes

        wait_for(lambda: best() == (b"Tester", 100, 1), 10, "the typed name in records.dat")
        self.assertEqual(os.path.getsize(os.path.join(self.work, "records.dat")), 308)
        # The next game starts in the emptied glass, paused by the dialog's
        # focus; resumed, its tick saves the glass.
        self.s.focus(window)
        self.s.key("p")
        snapshot = os.path.join(self.work, "save1.vdx")
        wait_for(lambda: file_bytes(snapshot) == harness.snapshot_bytes({}), 10, "the emptied glass in save1.vdx")

    def test_a_fresh_directory_gets_the_default_table_and_the_snapshot_key(self):
        process, window = self.start()
        records = os.path.join(self.work, "records.dat")
        wait_for(lambda: os.path.exists(records), 5, "records.dat")
        table = harness.read_records(self.work)
        self.assertEqual(len(table), 11)
        self.assertEqual(table[9][1], 200, "the default table's tenth")
        self.wait_falling(window)
        self.s.key("p")
        snapshot = os.path.join(self.work, "save1.vdx")
        wait_for(lambda: os.path.exists(snapshot), 5, "the tick's save1.vdx")
        row = {(x, 30): 0x0000FF for x in range(10, 70, 2)}
        harness.write_snapshot(self.work, row)
        self.s.key("l")
        self.s.key("Up")  # a repaint while paused
        wait_for(lambda: self.s.glass(window).occupied_cells(range(30, 31)) >= set(row), 5, "the loaded row")
        os.remove(snapshot)
        self.s.key("s")
        wait_for(lambda: file_bytes(snapshot) == harness.snapshot_bytes(row), 5, "the S key's save1.vdx")

    def test_the_close_question_cancel_stays_ok_records_and_leaves(self):
        # The first figure falls to the floor and fills the bottom row: 100 points.
        harness.write_snapshot(self.work, {(x, 49): 0x00FF00 for x in range(3, 80)})
        harness.write_records(self.work, [(b"Nobody", 0, 0, 0)] * 10)
        process, window = self.start()
        wait_for(lambda: self.s.glass(window).cell_occupied(40, 49), 5, "the snapshot loaded")
        self.s.key_down("Down")
        wait_for(lambda: not self.s.glass(window).cell_occupied(40, 49), 20, "the bottom row cleared")
        self.s.key_up("Down")

        self.s.close_window(window)
        question = self.wait_dialog("В Н И М А Н И Е ! ! !", process)
        self.s.focus(question)
        self.s.key("Escape")
        wait_for(lambda: not self.s.windows("^В Н И М А Н И Е", process.pid), 5, "the question gone")
        self.assertIsNone(process.poll(), "Cancel keeps the window")
        self.assertEqual(self.s.windows(MAIN, process.pid), [window])

        self.s.close_window(window)
        question = self.wait_dialog("В Н И М А Н И Е ! ! !", process)
        self.s.focus(question)
        self.s.key("Return")
        name = self.wait_dialog("Введите ваше имя:", process)
        self.s.focus(name)
        self.s.type_text("Closer")
        self.s.key("Return")
        self.assertEqual(process.wait(timeout=10), 0, self.s.output_of(process))
        self.assertEqual(harness.read_records(self.work)[0][:3], (b"Closer", 100, 1))

    def test_closing_without_a_record_leaves_at_once(self):
        process, window = self.start()
        self.wait_falling(window)
        self.s.close_window(window)
        self.assertEqual(process.wait(timeout=10), 0, self.s.output_of(process))
        self.assertEqual(len(harness.read_records(self.work)), 11, "the table written on the way out")


if __name__ == "__main__":
    harness.run_tests()
