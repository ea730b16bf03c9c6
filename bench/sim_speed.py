#!/usr/bin/env python3
"""Ticks per second of the Linux vordex-sim and of vordex-sim.exe under Wine on
the same seed, and their ratio (Windows over Linux).

Usage: bench/sim_speed.py [--ticks N] [--rounds R] LINUX_SIM WINDOWS_SIM [WINE_PREFIX]

make linux-sim windows builds both: build/tools/vordex-sim and
build-windows/tools/vordex-sim.exe; the prefix defaults to
build-windows/wine-prefix. Each figure is taken from the difference of a run
of N ticks and one of N/10, so that the start-up (Wine's is most of a second)
drops out; the best of R rounds counts. Two kinds of run: the rules alone (no
picture is asked for, so nothing is drawn) and the rules with every frame
drawn, text included (--png asks for the pixels; only the last is written).
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEED = "7"


def timed(command, cwd):
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL,
                   env=dict(os.environ, QT_QPA_PLATFORM="offscreen", WINEDEBUG="-all"))
    return time.perf_counter() - start


def rate(program, extra, ticks, rounds, cwd):
    short = ticks // 10
    best = 0.0
    for _ in range(rounds):
        long_time = timed(program + ["--seed", SEED, "--ticks", str(ticks)] + extra, cwd)
        short_time = timed(program + ["--seed", SEED, "--ticks", str(short)] + extra, cwd)
        best = max(best, (ticks - short) / max(long_time - short_time, 1e-6))
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ticks", type=int, default=50000)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("linux_sim")
    parser.add_argument("windows_sim")
    parser.add_argument("prefix", nargs="?", default=os.path.join(ROOT, "build-windows", "wine-prefix"))
    args = parser.parse_args()
    linux = [os.path.abspath(args.linux_sim)]
    windows = [os.path.join(ROOT, "scripts", "wine-run"), os.path.abspath(args.prefix),
               os.path.abspath(args.windows_sim)]
    with tempfile.TemporaryDirectory(prefix="vordex-sim-speed-") as work:
        kinds = [("rules alone", [], args.ticks), ("every frame drawn", ["--png", "last.png"], args.ticks // 10)]
        for kind, extra, ticks in kinds:
            on_linux = rate(linux, extra, ticks, args.rounds, work)
            on_windows = rate(windows, extra, ticks, args.rounds, work)
            print(f"{kind}: linux {on_linux:.0f} ticks/s, windows under wine {on_windows:.0f} ticks/s, "
                  f"ratio {on_windows / on_linux:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
