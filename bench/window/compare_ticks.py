#!/usr/bin/env python3
"""Weighs two builds of the game against each other, tick by tick: each round
plays build A and build B in turn (the order alternating) under Xvfb, as
measure.py plays the game, at 25 ms and at 5 ms (level 9, after the settings
dialog), and takes the game's and the X server's CPU per tick over SECONDS
(all threads, from /proc/PID/task/*/schedstat). It prints both builds'
figures in microseconds a tick, min/median/max over the rounds, and B's total
as a share of A's; noise from the machine moves single rounds by a tenth, so a
change that pays shows in the median and in most rounds.

  python3 bench/window/compare_ticks.py BUILD_A BUILD_B [SECONDS] [ROUNDS]"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure  # noqa: E402
from measure import cpu_seconds, harness, spread  # noqa: E402


def per_tick_us(process, session, seconds, period_ms):
    """The game's and the X server's CPU over seconds, in µs per period."""
    game0, x0, wall0 = cpu_seconds(process.pid), cpu_seconds(session.xvfb.pid), time.monotonic()
    time.sleep(seconds)
    ticks = (time.monotonic() - wall0) * 1000 / period_ms
    return ((cpu_seconds(process.pid) - game0) / ticks * 1e6, (cpu_seconds(session.xvfb.pid) - x0) / ticks * 1e6)


def play(build, seconds):
    """{period: (game µs, X µs)} of one game of build."""
    harness.GAME = os.path.join(build, "app", "vordex")
    harness.SEND = os.path.join(build, "tools", "vordex-send")
    return measure.play_both_periods(
        lambda session, process, period: per_tick_us(process, session, seconds, period))


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    builds = [os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    harness.SCREEN_W, harness.SCREEN_H = 1280, 1024
    print(f"A {builds[0]}\nB {builds[1]}\nload {measure.load_average()}", flush=True)
    figures = {0: [], 1: []}
    for number in range(rounds):
        order = (0, 1) if number % 2 == 0 else (1, 0)
        for which in order:
            figures[which].append(play(builds[which], seconds))
        print(f"round {number + 1} (load {measure.load_average()}): " + "; ".join(
            f"{period} ms: A {sum(figures[0][-1][period]):.1f}, B {sum(figures[1][-1][period]):.1f} µs"
            for period in measure.PERIODS), flush=True)
    print(f"over {rounds} rounds of {seconds:g} s, µs of CPU a tick, min/median/max:")
    for period in measure.PERIODS:
        for which, name in ((0, "A"), (1, "B")):
            game = [r[period][0] for r in figures[which]]
            x = [r[period][1] for r in figures[which]]
            print(f"  {period:>2} ms {name}: game {spread(game, 1, 1)}, X server {spread(x, 1, 1)}, "
                  f"both {spread([g + s for g, s in zip(game, x)], 1, 1)}")
        shares = [sum(b[period]) / sum(a[period]) for a, b in zip(figures[0], figures[1])]
        print(f"  {period:>2} ms B / A, game and X server: {spread(shares, 100, 1)} %")
    return 0


if __name__ == "__main__":
    sys.exit(main())
