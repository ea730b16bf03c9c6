"""What the tests that replay a window's journal in vordex-sim share: the
random keys they play, the replay itself, and the check that it ended as the
window did."""

import json
import os
import random
import subprocess
import time

from harness import file_bytes

KEYS = ["Left", "Right", "Up", "Down", "Left", "Right", "Up", "s", "l"]


def play_random_keys(session, seconds, seed):
    """Random keys, tapped or held a moment, and now and then one through vordex-send."""
    rng = random.Random(seed)
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        key = rng.choice(KEYS)
        if rng.random() < 0.6:
            session.key(key)
        else:
            session.key_down(key)
            time.sleep(rng.random() * 0.3)
            session.key_up(key)
        if rng.random() < 0.1:
            session.send("down:right", "up:right")


def journal_end(test, lines):
    """The numbers of the journal's last line, which must be its end."""
    last = lines[-1].split()
    test.assertEqual(last[0], "end", "the journal is complete")
    return last[1:]


def replay(test, sim, journal, where, env, timeout):
    """Replays the journal into the directory where: vordex-sim's JSON."""
    result = subprocess.run([sim, "--replay", journal, "--dir", where], capture_output=True, text=True,
                            timeout=timeout, env=dict(env, QT_QPA_PLATFORM="offscreen"))
    test.assertEqual(result.returncode, 0, result.stderr)
    return json.loads(result.stdout)


def assert_in_step(test, state, end, where, work, whose):
    """The replay's state is the journal's end, and its save1.vdx and records.dat
    (in where) are those the window left in work."""
    test.assertTrue(state["InStep"])
    ticks, score, lines, level, play_time, figure_x, figure_y, rand_state = end
    test.assertEqual((state["TickCount"], state["Score"], state["Lines"], state["Level"], state["FigureX"],
                      state["FigureY"], state["RandState"]),
                     (int(ticks), int(score), int(lines), int(level), int(figure_x), int(figure_y),
                      int(rand_state)))
    test.assertEqual(state["PlayTime"], round(float(play_time), 3))
    for name in ("save1.vdx", "records.dat"):
        test.assertEqual(file_bytes(os.path.join(where, name)), file_bytes(os.path.join(work, name)),
                         f"{whose} {name}")
