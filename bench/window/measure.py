#!/usr/bin/env python3
"""Measures the real game window under Xvfb:
  - timer-1 ticks actually run per second against the timer's rate, over 10 s,
    at the start period of 25 ms and at 5 ms (level 9, after a settings dialog);
  - CPU share of one core of the game process over the same 10 s;
  - time from process start to the first frame on the shown window, with the
    settings store already present (median of several starts);
  - peak resident memory (VmHWM) at the end of the run.

  python3 bench/window/measure.py BUILD_DIR [SECONDS]

The game writes its tick count with VORDEX_TICK_LOG=FILE (see app/TickLog.h)."""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import harness  # noqa: E402
from harness import wait_for  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def read_log(path):
    try:
        with open(path) as f:
            return {k: int(v) for k, v in (line.split() for line in f if line.strip())}
    except (OSError, ValueError):
        return {}


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime + stime


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def next_log(path, after_ns):
    return wait_for(lambda: (lambda v: v if v.get("now_ns", 0) > after_ns else None)(read_log(path)),
                    5, "the next tick log")


def assert_running(session):
    """The falling figure moves: the game is not paused."""
    field = (0, 40, 800, 440)
    before = session.screenshot().region(field)
    wait_for(lambda: session.screenshot().region(field) != before, 5, "the game running")


def measure_rate(session, process, log, seconds, period_ms):
    assert_running(session)
    start = next_log(log, 0 if not read_log(log) else read_log(log)["now_ns"])
    cpu0 = cpu_seconds(process.pid)
    wall0 = time.monotonic()
    time.sleep(seconds)
    end = next_log(log, start["now_ns"] + int(seconds * 1e9) - 1)
    cpu = (cpu_seconds(process.pid) - cpu0) / (time.monotonic() - wall0)
    elapsed = (end["now_ns"] - start["now_ns"]) / 1e9
    ticks = (end["timer1"] - start["timer1"]) / elapsed
    rate = 1000.0 / period_ms
    print(f"period {period_ms:>2} ms: {ticks:7.1f} ticks/s of {rate:5.1f} ({100 * ticks / rate:5.1f} %), "
          f"CPU {100 * cpu:5.1f} % of one core over {elapsed:.1f} s")
    return ticks / rate, cpu


def measure_startup(build, starts=7):
    times = []
    for _ in range(starts):
        session = harness.Session()
        try:
            session.store_settings()
            work = session.workdir()
            t0 = time.time_ns()
            process = session.start_game(work)
            log = process.tick_log
            first = wait_for(lambda: read_log(log).get("first_frame_ns", 0), 10, "the first frame")
            times.append((first - t0) / 1e6)
            process.kill()
        finally:
            session.close()
    print(f"start to first frame: median {statistics.median(times):.0f} ms "
          f"(min {min(times):.0f}, max {max(times):.0f}, {starts} starts)")
    return statistics.median(times)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    harness.GAME = os.path.join(build, "app", "vordex")
    harness.SEND = os.path.join(build, "tools", "vordex-send")
    startup = measure_startup(build)

    session = harness.Session()
    try:
        session.store_settings(all_level=1, level=9)
        work = session.workdir()
        process = session.start_game(work)
        log = process.tick_log
        window = session.main_window(process)
        session.wait_fitted(window)
        time.sleep(1.0)
        slow = measure_rate(session, process, log, seconds, 25)

        # The right button runs the settings dialog; closing it re-times timer 1
        # from the stored level 9. The dialog took the focus, which paused the
        # game: any whole message on the channel resumes it.
        session.click(3)
        dialog = wait_for(lambda: session.windows("^Настройка игры$", process.pid), 5, "the settings dialog")[0]
        session.focus(dialog)
        session.key("Escape")
        wait_for(lambda: not session.windows("^Настройка игры$", process.pid), 5, "the dialog closed")
        session.send("raw:0,0,0")
        time.sleep(1.0)
        fast = measure_rate(session, process, log, seconds, 5)
        rss = peak_rss_mb(process.pid)
        print(f"peak resident memory: {rss:.1f} MB")
    finally:
        session.close()

    failures = []
    if slow[0] < 0.95 or fast[0] < 0.95:
        failures.append("ticks below 95 % of the timer's rate")
    if slow[1] > 0.10 or fast[1] > 0.35:
        failures.append("CPU above 10 % at 25 ms or 35 % at 5 ms")
    if startup > 300:
        failures.append("start-up above 300 ms")
    if rss > 80:
        failures.append("peak memory above 80 MB")
    print("all within bounds" if not failures else "OUT OF BOUNDS: " + "; ".join(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
