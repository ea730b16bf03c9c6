#!/usr/bin/env python3
"""vordex-sim.exe under Wine against the Linux vordex-sim on the same runs.

Usage: sim_twins.py LINUX_SIM WINDOWS_SIM WINE_RUN WINE_PREFIX

Each run is made by both programs, each in a directory of its own with the
same files in it. Their JSON must be the same bytes, and so must the files
they write (save1.vdx, records.dat, the --out cells); their frames drawn
without text must be the same pixels, and a frame with text the same pixels
below the status line (the two systems' fonts draw other glyphs).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

LINUX_SIM, WINDOWS_SIM, WINE_RUN, WINE_PREFIX = sys.argv[1:5]
TIMEOUT = 300

# Moves, a drop, turns, a pause by key and a resume by a record of no key.
KEYS = """# tick message keycode
1 0x100 0x27
30 0x101 0x27
40 0x100 0x28
200 0x100 0x26
210 0x100 0x25
215 0x101 0x25
400 256 0x50   # P pauses
450 0 0        # any record resumes
"""

# The rows of the frame the status line may draw in.
STATUS_ROWS = 45


def crowded_field():
    """Row 49 full, cleared with a burst at the first lock; rows 8 to 48 nearly
    full, so the figures that fall in column 0 soon end the game."""
    cells = bytearray(48000)

    def put(x, y):
        at = (y * 80 + x) * 12
        cells[at] = 0x80
        cells[at + 1] = 0x40 + y
        cells[at + 4] = 1

    for x in range(80):
        put(x, 49)
    for y in range(8, 49):
        for x in range(4 if y < 10 else 1, 80):
            put(x, y)
    return bytes(cells)


def pixels(paths):
    """The pictures' pixels as 8-bit RGB, one bytes object per picture."""
    if not paths:
        return []
    run = subprocess.run(["convert", *paths, "-depth", "8", "rgb:-"], capture_output=True, timeout=TIMEOUT)
    if run.returncode != 0:
        raise AssertionError(f"convert cannot read {len(paths)} pictures: {run.stderr.decode(errors='replace')[:500]}")
    out = run.stdout
    size = len(out) // len(paths)
    return [out[i * size:(i + 1) * size] for i in range(len(paths))]


def png_width(path):
    with open(path, "rb") as png:
        header = png.read(24)
    return int.from_bytes(header[16:20], "big")


class SimTwins(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="vordex-sim-twins-")
        self.addCleanup(shutil.rmtree, self.work, True)

    def side(self, name, files):
        """A directory for one program's run, with the given files in it."""
        path = os.path.join(self.work, name)
        os.makedirs(path)
        for relative, content in files.items():
            os.makedirs(os.path.dirname(os.path.join(path, relative)), exist_ok=True)
            with open(os.path.join(path, relative), "wb") as out:
                out.write(content)
        return path

    def run_sim(self, where, arguments, windows):
        command = [WINE_RUN, WINE_PREFIX, WINDOWS_SIM] if windows else [LINUX_SIM]
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        run = subprocess.run(command + arguments, cwd=where, capture_output=True, timeout=TIMEOUT, env=env)
        return run.returncode, run.stdout

    def twins(self, arguments, files=None, outputs=(), status=0):
        """Runs both; their status and JSON agree, and so do the named output
        files. Returns the two run directories."""
        files = files or {}
        linux = self.side("linux", files)
        windows = self.side("windows", files)
        linux_status, linux_json = self.run_sim(linux, arguments, False)
        windows_status, windows_json = self.run_sim(windows, arguments, True)
        self.assertEqual(linux_status, status, linux_json)
        self.assertEqual(windows_status, linux_status)
        self.assertTrue(linux_json.startswith(b"{"), linux_json)
        self.assertEqual(windows_json, linux_json)
        self.json = linux_json
        for name in outputs:
            with open(os.path.join(linux, name), "rb") as a, open(os.path.join(windows, name), "rb") as b:
                self.assertEqual(b.read(), a.read(), name)
        return linux, windows

    def same_frames(self, linux, windows, names, text_rows=0):
        mine = pixels([os.path.join(linux, name) for name in names])
        theirs = pixels([os.path.join(windows, name) for name in names])
        skip = text_rows * png_width(os.path.join(linux, names[0])) * 3 if names else 0
        for name, a, b in zip(names, mine, theirs):
            self.assertEqual(len(b), len(a), name)
            self.assertTrue(b[skip:] == a[skip:], f"{name}: the pixels differ")

    def test_a_plain_game_with_files_of_cyrillic_names(self):
        linux, windows = self.twins(["--ticks", "4000", "--seed", "1", "--dir", "папка", "--out", "клетки.vdx",
                                     "--png", "кадр.png", "--frames", "кадры", "--every", "1000"],
                                    outputs=["клетки.vdx", "папка/records.dat"])
        self.same_frames(linux, windows, ["кадр.png"], text_rows=STATUS_ROWS)
        frames = sorted(os.listdir(os.path.join(linux, "кадры")))
        self.assertEqual(sorted(os.listdir(os.path.join(windows, "кадры"))), frames)
        self.same_frames(linux, windows, [os.path.join("кадры", name) for name in frames], text_rows=STATUS_ROWS)

    def test_keys_at_another_period_level_and_height(self):
        self.twins(["--ticks", "3000", "--seed", "77", "--keys", "ключи.txt", "--period", "10", "--all-level", "0",
                    "--level-number", "4", "--client-h", "300", "--dir", "d"],
                   files={"ключи.txt": KEYS.encode()}, outputs=["d/records.dat"])

    def test_a_row_cleared_with_a_burst_then_a_game_over_and_a_name(self):
        linux, windows = self.twins(
            ["--dir", "d", "--ticks", "100", "--seed", "5", "--name", "Игрок", "--no-text", "--frames", "frames"],
            files={"d/save1.vdx": crowded_field()}, outputs=["d/save1.vdx", "d/records.dat"])
        names = sorted(os.listdir(os.path.join(linux, "frames")))
        self.assertGreater(len(names), 10)
        self.assertEqual(sorted(os.listdir(os.path.join(windows, "frames"))), names)
        self.same_frames(linux, windows, [os.path.join("frames", name) for name in names])

    def test_a_journal_replays_alike_whoever_wrote_it(self):
        # Each records the game with keys; each replays both journals.
        files = {"keys.txt": KEYS.encode(), "d/save1.vdx": crowded_field()}
        linux, windows = self.twins(["--dir", "d", "--ticks", "1500", "--seed", "9", "--keys", "keys.txt", "--name",
                                     "Ann", "--record", "game.vdj"], files=files)
        journals = {}
        for name, where in (("linux.vdj", linux), ("windows.vdj", windows)):
            with open(os.path.join(where, "game.vdj"), "rb") as journal:
                journals[name] = journal.read()
        shutil.rmtree(linux)
        shutil.rmtree(windows)
        for name in journals:
            with self.subTest(journal=name):
                self.twins(["--replay", name, "--dir", "r", "--out", "cells.vdx"], files=journals,
                           outputs=["cells.vdx", "r/records.dat"])
                self.assertIn(b'"GamesOver": 1', self.json)
                self.assertIn(b'"InStep": true', self.json)
                shutil.rmtree(os.path.join(self.work, "linux"))
                shutil.rmtree(os.path.join(self.work, "windows"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
