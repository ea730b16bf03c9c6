#!/usr/bin/env python3
"""Measures the real game window under Xvfb (1280 x 1024, no window manager),
as a player's machine pays for it, against floors measured in the same run:
  - at the start period of 25 ms and at 5 ms (level 9, after a settings
    dialog), over SECONDS: the timer-1 ticks actually run per second against
    the timer's rate, and the CPU of the game process and of the X server
    together, against two floors at the same periods: a bare Qt window
    (bench/window/FloorWindow.cpp) that repaints 160 changed pixels, and a raw
    X client without a toolkit (bench/window/RawFloorWindow.cpp) that puts
    them. ROUNDS rounds, each in another order of the three;
  - the burst of six full rows: its frames per second (median of several
    bursts) against a bare loop of 1 ms sleeps measured right after each,
    beside the raw client's put of a burst frame's damage through its own
    shared memory per 1 ms sleep;
  - pacing at 5 ms: the 99.9th percentile and the largest of the gaps between
    timer-1 ticks, the rules' own waits (the burst's frames, the game over's
    second) left out;
  - over the same runs, what the game writes to storage per minute of play
    (write_bytes of /proc/PID/io), with its directory on the disk and the
    measurement's own files (the tick log, the disk audio driver's output) in
    /dev/shm, so that only the game's saves count;
  - time from process start to the first frame against the bare Qt window's,
    and the peak resident memory (VmHWM) of the game;
  - under C.UTF-8, de_DE.UTF-8 (a language without a translation, so the
    Russian texts) and en_US.UTF-8, starts taken in turns: the time to the
    first frame and the peak memory after a second of play, each the median
    of several starts; English against German is what the translations cost,
    both paying the same for their C library locale (the other figures are
    taken under C.UTF-8).

  python3 bench/window/measure.py BUILD_DIR [SECONDS] [ROUNDS]

Each figure is printed with min/median/max over the rounds and the load
average. Exit status 1 when a ratio is out of its bounds. The environment
passes to the game: QT_XCB_NO_MITSHM=0 measures Qt's shared-memory transport
instead of the game's default, the socket; VORDEX_X11_PRESENT=0 takes the
toolkit's backing store instead of the direct put; VORDEX_XVFB_DISPLAYS=FIRST-LAST
keeps the Xvfb servers to those display numbers (see tests/e2e/harness.py).
The game writes its tick
count, its gaps and its bursts with VORDEX_TICK_LOG=FILE (see app/TickLog.h)."""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import harness  # noqa: E402
from harness import wait_for  # noqa: E402

FLOOR = None  # the bare Qt window, set from the build directory
RAW = None  # the raw X client
STARTS = 5
BURSTS = 5
BURST_ROWS = range(44, 50)  # six full rows on the floor, cleared at the first lock
PERIODS = (25, 5)
# About what a frame of the burst of six rows sends on average (measured: bands
# of the frame's changes, 112,000 pixels in 31 rectangles).
BURST_DAMAGE_PIXELS = 112_000

# The bounds, all ratios against what was measured in the same run: game and X
# server against the raw client at the same period, the burst against the bare
# sleep loop, ticks run against the timer's rate, gaps between ticks against
# the period, the start against the bare Qt window's.
MAX_RAW_RATIO = 1.5
MIN_BURST_SHARE = 0.90
MIN_TICKS = 0.99
MAX_GAP_P999_PERIODS = 2.0
MAX_GAP_MS = 50
MAX_STARTUP_RATIO = 3.0
MAX_RSS_MB = 45
# What the game may write to storage per minute of play; the snapshot is saved
# every tenth tick, but only when its bytes changed.
MAX_DISK_MB_PER_MINUTE = {25: 1.0}
# English against German in the same run: the translations cost no more than noise.
MAX_ENGLISH_STARTUP = 1.10
MAX_ENGLISH_RSS_MB = 0.5
LOCALES = (("C.UTF-8", {"LANG": "C.UTF-8"}), ("de_DE.UTF-8", {"LANG": "de_DE.UTF-8"}),
           ("en_US.UTF-8", {"LANG": "en_US.UTF-8"}))


def read_log(path):
    try:
        with open(path) as f:
            return {k: v for k, v in (line.split(None, 1) for line in f if line.strip())}
    except (OSError, ValueError):
        return {}


def log_number(values, key):
    return int(values.get(key, "0").strip() or 0)


def gap_histogram(values):
    """The tick log's gaps between timer-1 ticks: {bucket: count}, a bucket per
    kGapBucketUs (see app/TickLog.h)."""
    text = values.get("gaps_us", "").strip()
    if not text:
        return {}
    return {int(b): int(c) for b, c in (item.split(":") for item in text.split(","))}


GAP_BUCKET_US = 250


def cpu_seconds(pid):
    """Time on a CPU of all the process's threads, to the nanosecond."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that ended meanwhile
    return total / 1e9


def written_bytes(pid):
    """What the process has caused to be sent to storage so far."""
    with open(f"/proc/{pid}/io") as f:
        for line in f:
            if line.startswith("write_bytes:"):
                return int(line.split()[1])
    return 0


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def load_average():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def spread(values, scale=1.0, digits=2):
    """min / median / max."""
    return "/".join(f"{v * scale:.{digits}f}" for v in (min(values), statistics.median(values), max(values)))


def next_log(path, after_ns):
    return wait_for(lambda: (lambda v: v if log_number(v, "now_ns") > after_ns else None)(read_log(path)),
                    5, "the next tick log")


def assert_running(session):
    """The falling figure moves: the game is not paused."""
    field = (0, 40, 800, 440)
    before = session.screenshot().region(field)
    wait_for(lambda: session.screenshot().region(field) != before, 5, "the game running")


def cpu_over(process, session, seconds):
    """The process's and the X server's CPU together, in shares of one core."""
    game0, x0, wall0 = cpu_seconds(process.pid), cpu_seconds(session.xvfb.pid), time.monotonic()
    time.sleep(seconds)
    wall = time.monotonic() - wall0
    return (cpu_seconds(process.pid) - game0 + cpu_seconds(session.xvfb.pid) - x0) / wall


def measure_game_period(session, process, seconds, period_ms):
    """Ticks against the timer's rate, CPU of game and X server, the gaps
    between ticks and the bytes written to storage over the same seconds."""
    log = process.tick_log
    assert_running(session)
    start = next_log(log, log_number(read_log(log), "now_ns"))
    disk0, wall0 = written_bytes(process.pid), time.monotonic()
    cpu = cpu_over(process, session, seconds)
    disk = (written_bytes(process.pid) - disk0) / (time.monotonic() - wall0) * 60 / 1e6
    end = next_log(log, log_number(start, "now_ns") + int(seconds * 1e9) - 1)
    elapsed = (log_number(end, "now_ns") - log_number(start, "now_ns")) / 1e9
    ticks = (log_number(end, "timer1") - log_number(start, "timer1")) / elapsed
    before, after = gap_histogram(start), gap_histogram(end)
    gaps = {b: after[b] - before.get(b, 0) for b in after if after[b] > before.get(b, 0)}
    return {"ticks": ticks * period_ms / 1000.0, "cpu": cpu, "gaps": gaps, "disk": disk}


def play_both_periods(take):
    """A game started at 25 ms, then set to level 9's 5 ms through the settings
    dialog as a player does; take(session, process, period) measures each
    period. {25: ..., 5: ..., "rss": the game's peak memory}."""
    session = harness.Session()
    scratch = tempfile.mkdtemp(prefix="vordex-measure-", dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
    try:
        session.logs = scratch
        session.env["SDL_DISKAUDIOFILE"] = os.path.join(scratch, "sound.raw")
        session.store_settings(all_level=1, level=9)
        process = session.start_game(session.workdir())
        session.wait_fitted(session.main_window(process))
        time.sleep(1.0)
        results = {25: take(session, process, 25)}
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
        results[5] = take(session, process, 5)
        results["rss"] = peak_rss_mb(process.pid)
    finally:
        session.close()
        shutil.rmtree(scratch, ignore_errors=True)
    return results


def measure_game(seconds):
    return play_both_periods(
        lambda session, process, period: measure_game_period(session, process, seconds, period))


def measure_floor(program, seconds, period_ms):
    session = harness.Session()
    try:
        session.env = floor_environment(session.env)
        process = session.start_helper([program, "tick", str(period_ms)])
        time.sleep(1.0)
        return cpu_over(process, session, seconds)
    finally:
        session.close()


def floor_environment(env):
    """The Qt floor window takes the transport the game's backing store would take."""
    env = dict(env)
    value = env.get("QT_XCB_NO_MITSHM")
    if value is None:
        env["QT_XCB_NO_MITSHM"] = "1"
    elif value in ("", "0"):
        del env["QT_XCB_NO_MITSHM"]
    return env


def bare_sleep_rate(frames=200):
    """Frames per second of a loop that only sleeps 1 ms per frame."""
    t0 = time.perf_counter()
    for _ in range(frames):
        time.sleep(0.001)
    return frames / (time.perf_counter() - t0)


def floor_burst(program, pixels):
    """One repaint (or put) per 1 ms sleep, as a share of the bare loop run right after it."""
    session = harness.Session()
    try:
        out = subprocess.run([program, "burst", str(pixels), "300"], env=floor_environment(session.env),
                             capture_output=True, text=True, timeout=30).stdout
        loop = bare_sleep_rate()
    finally:
        session.close()
    return float(out.split()[1]) / loop if out.startswith("frames_per_second") else 0.0


def measure_burst():
    """Each burst in a game of its own: the snapshot loaded at the first tick
    has six full rows on the floor, and the held drop key brings the first
    figure down onto them at a row per tick. Its frames per second as a share
    of the bare loop run right after it; the median of the bursts."""
    shares = []
    for _ in range(BURSTS):
        session = harness.Session()
        try:
            session.store_settings()
            work = session.workdir()
            harness.write_snapshot(work, {(x, y): 0x00FF00 for x in range(harness.COLUMNS) for y in BURST_ROWS})
            process = session.start_game(work)
            log = process.tick_log
            session.wait_fitted(session.main_window(process))
            session.send("down:down")
            burst = wait_for(lambda: (lambda v: v if log_number(v, "burst_frames") > 0 else None)(read_log(log)),
                             10, "the burst")
            rate = log_number(burst, "burst_frames") / (log_number(burst, "burst_ns") / 1e9)
            shares.append(rate / bare_sleep_rate())
            process.kill()
        finally:
            session.close()
    return statistics.median(shares)


def first_frame_ms(start):
    """Start to first frame of one start; start(session) returns the
    process and the realtime nanoseconds of its first frame, once known."""
    session = harness.Session()
    try:
        t0 = time.time_ns()
        first = start(session)
        return (first - t0) / 1e6
    finally:
        session.close()


def game_first_frame(session):
    session.store_settings()
    process = session.start_game(session.workdir())
    first = wait_for(lambda: log_number(read_log(process.tick_log), "first_frame_ns"), 10, "the first frame")
    process.kill()
    return first


def floor_first_frame(session):
    out = subprocess.run([FLOOR, "start", "1"], env=floor_environment(session.env), capture_output=True,
                         text=True, timeout=30).stdout
    return int(out.split()[1]) if out.startswith("first_frame_ns") else 0


def measure_startup():
    ratios = []
    for _ in range(STARTS):
        game = first_frame_ms(game_first_frame)
        floor = first_frame_ms(floor_first_frame)
        ratios.append(game / floor if floor > 0 else float("inf"))
    return ratios


def measure_languages(starts=STARTS):
    """Start to first frame and peak memory after a second of play, under each
    of LOCALES in turn; returns English's start and memory against German's."""
    times = {name: [] for name, _ in LOCALES}
    peaks = {name: [] for name, _ in LOCALES}
    for _ in range(starts):
        for name, locale in LOCALES:
            session = harness.Session()
            try:
                session.set_locale(**locale)
                session.store_settings()
                t0 = time.time_ns()
                process = session.start_game(session.workdir())
                first = wait_for(lambda: log_number(read_log(process.tick_log), "first_frame_ns"), 10,
                                 "the first frame")
                times[name].append((first - t0) / 1e6)
                time.sleep(1.0)
                peaks[name].append(peak_rss_mb(process.pid))
                process.kill()
            finally:
                session.close()
    for name, _ in LOCALES:
        print(f"  under {name}: start to first frame median {statistics.median(times[name]):.0f} ms, "
              f"peak memory median {statistics.median(peaks[name]):.1f} MB ({starts} starts)")
    _, (german, _), (english, _) = LOCALES
    startup = statistics.median(times[english]) / statistics.median(times[german])
    memory = statistics.median(peaks[english]) - statistics.median(peaks[german])
    print(f"  English against German: start {100 * startup:.0f} %, peak memory {memory:+.2f} MB")
    return startup, memory


def percentile_us(gaps, share):
    total = sum(gaps.values())
    if total == 0:
        return 0
    seen = 0
    for bucket in sorted(gaps):
        seen += gaps[bucket]
        if seen >= share * total:
            return (bucket + 1) * GAP_BUCKET_US
    return (max(gaps) + 1) * GAP_BUCKET_US


def run_round(number, seconds):
    """The game and both floors at both periods, in the round's order."""
    subjects = ["game", "qt", "raw"]
    subjects = subjects[number % 3:] + subjects[:number % 3]
    results = {}
    for subject in subjects:
        if subject == "game":
            results["game"] = measure_game(seconds)
        else:
            program = FLOOR if subject == "qt" else RAW
            results[subject] = {period: measure_floor(program, seconds, period) for period in PERIODS}
    results["load"] = load_average()
    line = f"round {number + 1} ({', '.join(subjects)}; load {results['load']}):"
    for period in PERIODS:
        game = results["game"][period]
        line += (f"  {period} ms: game {100 * game['cpu']:.2f} %, Qt floor {100 * results['qt'][period]:.2f} %, "
                 f"raw floor {100 * results['raw'][period]:.2f} %, ticks {100 * game['ticks']:.1f} %;")
    print(line, flush=True)
    return results


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    harness.GAME = os.path.join(build, "app", "vordex")
    harness.SEND = os.path.join(build, "tools", "vordex-send")
    global FLOOR, RAW
    FLOOR = os.path.join(build, "bench", "vordex-floor-window")
    RAW = os.path.join(build, "bench", "vordex-raw-floor")
    harness.SCREEN_W, harness.SCREEN_H = 1280, 1024
    value = os.environ.get("QT_XCB_NO_MITSHM")
    present = os.environ.get("VORDEX_X11_PRESENT")
    print(f"load {load_average()}; Qt's transport: {'shared memory' if value in ('', '0') else 'the socket'} "
          f"(QT_XCB_NO_MITSHM {'unset' if value is None else repr(value)}); direct put "
          f"{'off' if present == '0' else 'where the window allows'}", flush=True)

    failures = []
    results = [run_round(number, seconds) for number in range(rounds)]
    print(f"over {rounds} rounds of {seconds:g} s, min/median/max:")
    for period in PERIODS:
        game = [r["game"][period]["cpu"] for r in results]
        raw = [r["game"][period]["cpu"] / r["raw"][period] for r in results]
        qt = [r["game"][period]["cpu"] / r["qt"][period] for r in results]
        ticks = [r["game"][period]["ticks"] for r in results]
        disk = [r["game"][period]["disk"] for r in results]
        print(f"  period {period:>2} ms: game and X server {spread(game, 100)} % of a core; "
              f"{spread(raw)} x the raw floor ({spread([r['raw'][period] for r in results], 100)} %), "
              f"{spread(qt)} x the Qt floor ({spread([r['qt'][period] for r in results], 100)} %); "
              f"ticks {spread(ticks, 100, 1)} % of the timer's rate; "
              f"written to storage {spread(disk, 1, 3)} MB per minute")
        if max(disk) > MAX_DISK_MB_PER_MINUTE.get(period, float("inf")):
            failures.append(f"more than {MAX_DISK_MB_PER_MINUTE[period]} MB a minute written at {period} ms")
        if statistics.median(raw) > MAX_RAW_RATIO:
            failures.append(f"game and X server at {period} ms above {MAX_RAW_RATIO} x the raw floor")
        if min(ticks) < MIN_TICKS:
            failures.append(f"ticks at {period} ms below {100 * MIN_TICKS:.0f} % of the timer's rate")

    gaps = {}
    for r in results:
        for bucket, count in r["game"][5]["gaps"].items():
            gaps[bucket] = gaps.get(bucket, 0) + count
    p999 = percentile_us(gaps, 0.999) / 1000
    longest = percentile_us(gaps, 1.0) / 1000
    print(f"  pacing at 5 ms over {sum(gaps.values())} gaps: p99.9 {p999:.2f} ms "
          f"({p999 / 5:.2f} periods), the longest {longest:.2f} ms (the rules' own waits left out)")
    if p999 > MAX_GAP_P999_PERIODS * 5:
        failures.append(f"p99.9 gap above {MAX_GAP_P999_PERIODS:g} periods")
    if longest > MAX_GAP_MS:
        failures.append(f"a gap above {MAX_GAP_MS} ms")

    bursts = [measure_burst() for _ in range(rounds)]
    raw_bursts = [floor_burst(RAW, BURST_DAMAGE_PIXELS) for _ in range(rounds)]
    qt_bursts = [floor_burst(FLOOR, BURST_DAMAGE_PIXELS) for _ in range(rounds)]
    print(f"  burst of six rows: {spread(bursts, 100, 0)} % of the bare 1 ms sleep loop; one put of "
          f"{BURST_DAMAGE_PIXELS:,} pixels per sleep: the raw client's through its shared memory "
          f"{spread(raw_bursts, 100, 0)} %, the Qt window's {spread(qt_bursts, 100, 0)} % (load {load_average()})")
    if statistics.median(bursts) < MIN_BURST_SHARE:
        failures.append(f"burst below {100 * MIN_BURST_SHARE:.0f} % of the bare sleep loop")

    startup = measure_startup()
    print(f"  start to first frame: {spread(startup)} x the bare Qt window's ({STARTS} starts each)")
    if statistics.median(startup) > MAX_STARTUP_RATIO:
        failures.append(f"start-up above {MAX_STARTUP_RATIO:g} x the bare Qt window's")
    english_startup, english_memory = measure_languages()
    if english_startup > MAX_ENGLISH_STARTUP:
        failures.append(f"start-up in English above {100 * MAX_ENGLISH_STARTUP:.0f} % of German's")
    if english_memory > MAX_ENGLISH_RSS_MB:
        failures.append(f"peak memory in English more than {MAX_ENGLISH_RSS_MB} MB above German's")
    rss = max(r["game"]["rss"] for r in results)
    print(f"  peak resident memory: {rss:.1f} MB")
    if rss > MAX_RSS_MB:
        failures.append(f"peak memory above {MAX_RSS_MB} MB")
    print("all within bounds" if not failures else "OUT OF BOUNDS: " + "; ".join(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
