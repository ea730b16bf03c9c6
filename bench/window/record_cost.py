#!/usr/bin/env python3
"""What recording a journal costs the real window: two games at the same time,
each under an Xvfb of its own, one with --record and one without, at the start
period of 25 ms. Over each interval the CPU of both games and both X servers is
read from /proc, so the machine's load falls on both alike; the roles swap
every round. Prints each round and the medians of the difference, in percent
of one core (the game's share, and the game's with its X server's).

  python3 bench/window/record_cost.py BUILD_DIR [ROUNDS] [SECONDS]
"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import harness  # noqa: E402
from harness import wait_for  # noqa: E402

def cpu_seconds(pid):
    """Time on a CPU of all the process's threads, to the nanosecond (the clock
    ticks of /proc/PID/stat would resolve only 0.05 % over 20 s)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            total += int(f.read().split()[0])
    return total / 1e9


def start(record):
    session = harness.Session()
    session.store_settings()
    work = session.workdir()
    args = ["--record", os.path.join(session.root, "game.vdj")] if record else []
    process = session.start_game(work, args)
    window = session.main_window(process)
    session.wait_fitted(window)
    session.focus(window)
    return session, process


def round_of(seconds, recording_first):
    games = []
    try:
        for record in (recording_first, not recording_first):
            session, process = start(record)
            games.append((record, session, process))
        time.sleep(1.0)
        pids = [(record, process.pid, session.xvfb.pid) for record, session, process in games]
        before = {pid: cpu_seconds(pid) for _, game, x in pids for pid in (game, x)}
        wall = time.monotonic()
        time.sleep(seconds)
        elapsed = time.monotonic() - wall
        share = {pid: (cpu_seconds(pid) - before[pid]) / elapsed for pid in before}
        result = {}
        for record, game, x in pids:
            result[record] = (100 * share[game], 100 * (share[game] + share[x]))
        return result
    finally:
        for _, session, _ in games:
            session.close()


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 6
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    harness.GAME = os.path.join(build, "app", "vordex")
    harness.SEND = os.path.join(build, "tools", "vordex-send")
    game_costs, window_costs = [], []
    for i in range(rounds):
        result = round_of(seconds, recording_first=i % 2 == 0)
        game_costs.append(result[True][0] - result[False][0])
        window_costs.append(result[True][1] - result[False][1])
        print(f"round {i + 1}: game {result[False][0]:6.3f} % of a core, recording {result[True][0]:6.3f} %; "
              f"with the X server {result[False][1]:6.3f} % and {result[True][1]:6.3f} %")
    print(f"recording costs the game {statistics.median(game_costs):+.3f} % of one core "
          f"(median of {rounds} rounds of {seconds:.0f} s), the game and its X server "
          f"{statistics.median(window_costs):+.3f} %")


if __name__ == "__main__":
    main()
