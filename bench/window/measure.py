#!/usr/bin/env python3
"""Measures the real game window under Xvfb (1280 x 1024, no window manager),
as a player's machine pays for it:
  - time from process start to the first frame on the shown window, with the
    settings store already present (median of several starts);
  - at the start period of 25 ms and at 5 ms (level 9, after a settings
    dialog), over SECONDS: the timer-1 ticks actually run per second against
    the timer's rate, and the CPU share of one core of the game process, of the
    X server, and of both together (utime + stime from /proc/PID/stat);
  - the burst of six full rows: its frames per second (median of several
    bursts) against a bare loop of 1 ms sleeps on the same machine;
  - over the same runs, what the game writes to storage per minute of play
    (write_bytes of /proc/PID/io), with its directory on the disk and the
    measurement's own files (the tick log, the disk audio driver's output) in
    /dev/shm, so that only the game's saves count;
  - peak resident memory (VmHWM) of the game at the end of the run;
  - under C.UTF-8, de_DE.UTF-8 (a language without a translation, so the
    Russian texts) and en_US.UTF-8, starts taken in turns: the time to the
    first frame and the peak memory after a second of play, each the median
    of several starts; English against German is what the translations cost,
    both paying the same for their C library locale (the other figures are
    taken under C.UTF-8);
  - the floor, for comparison only: a bare Qt window of the glass's size
    (bench/window/FloorWindow.cpp) that repaints 160 changed pixels at the same
    periods, and one repaint per 1 ms sleep of 160 pixels and of a burst
    frame's usual damage, through the same transport.

  python3 bench/window/measure.py BUILD_DIR [SECONDS]

Exit status 1 when a figure is out of its bounds. The environment passes to the
game: QT_XCB_NO_MITSHM=0 measures Qt's shared-memory transport instead of the
game's default, the socket. The game writes its
tick count and its bursts with VORDEX_TICK_LOG=FILE (see app/TickLog.h)."""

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

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
FLOOR = None  # the floor window, set from the build directory
STARTS = 7
BURSTS = 7
BURST_ROWS = range(44, 50)  # six full rows on the floor, cleared at the first lock

# The bars: CPU shares of one core for game and X server together, ticks run
# against the timer's rate, the burst against the bare sleep loop, and the
# start-up and memory of before frames were composed and sent by their changes.
MAX_CPU = {25: 0.015, 5: 0.05}
MIN_TICKS = {25: 0.99, 5: 0.99}
MIN_BURST_SHARE = 0.80
MAX_STARTUP_MS = 75
MAX_RSS_MB = 45
MAX_DISK_MB_PER_MINUTE = {25: 1.0}
# English against German in the same run: the translations cost no more than noise.
MAX_ENGLISH_STARTUP = 1.10
MAX_ENGLISH_RSS_MB = 0.5
LOCALES = (("C.UTF-8", {"LANG": "C.UTF-8"}), ("de_DE.UTF-8", {"LANG": "de_DE.UTF-8"}),
           ("en_US.UTF-8", {"LANG": "en_US.UTF-8"}))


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
    game0 = cpu_seconds(process.pid)
    x0 = cpu_seconds(session.xvfb.pid)
    disk0 = written_bytes(process.pid)
    wall0 = time.monotonic()
    time.sleep(seconds)
    end = next_log(log, start["now_ns"] + int(seconds * 1e9) - 1)
    wall = time.monotonic() - wall0
    game = (cpu_seconds(process.pid) - game0) / wall
    x = (cpu_seconds(session.xvfb.pid) - x0) / wall
    disk = (written_bytes(process.pid) - disk0) / wall * 60 / 1e6
    elapsed = (end["now_ns"] - start["now_ns"]) / 1e9
    ticks = (end["timer1"] - start["timer1"]) / elapsed
    rate = 1000.0 / period_ms
    print(f"period {period_ms:>2} ms: {ticks:6.1f} ticks/s of {rate:5.1f} ({100 * ticks / rate:5.1f} %); "
          f"CPU of one core: game {100 * game:5.2f} %, X server {100 * x:5.2f} %, "
          f"together {100 * (game + x):5.2f} % over {elapsed:.1f} s (load {load_average()}); "
          f"written to storage {disk:.3f} MB per minute")
    return ticks / rate, game + x, disk


def measure_startup(starts=STARTS):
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
                first = wait_for(lambda: read_log(process.tick_log).get("first_frame_ns", 0), 10, "the first frame")
                times[name].append((first - t0) / 1e6)
                time.sleep(1.0)
                peaks[name].append(peak_rss_mb(process.pid))
                process.kill()
            finally:
                session.close()
    for name, _ in LOCALES:
        print(f"under {name}: start to first frame median {statistics.median(times[name]):.0f} ms, "
              f"peak memory median {statistics.median(peaks[name]):.1f} MB ({starts} starts)")
    _, (german, _), (english, _) = LOCALES
    startup = statistics.median(times[english]) / statistics.median(times[german])
    memory = statistics.median(peaks[english]) - statistics.median(peaks[german])
    print(f"English against German: start {100 * startup:.0f} %, peak memory {memory:+.2f} MB")
    return startup, memory


def bare_sleep_rate(frames=200):
    """Frames per second of a loop that only sleeps 1 ms per frame."""
    t0 = time.perf_counter()
    for _ in range(frames):
        time.sleep(0.001)
    return frames / (time.perf_counter() - t0)


# About what a frame of the burst of six rows sends on average (measured: bands
# of the frame's changes, 112,000 pixels in 31 rectangles).
BURST_DAMAGE_PIXELS = 112_000


def floor_environment(env):
    """The floor window takes the transport the game would take."""
    env = dict(env)
    value = env.get("QT_XCB_NO_MITSHM")
    if value is None:
        env["QT_XCB_NO_MITSHM"] = "1"
    elif value in ("", "0"):
        del env["QT_XCB_NO_MITSHM"]
    return env


def measure_floor_rate(seconds, period_ms):
    session = harness.Session()
    try:
        session.env = floor_environment(session.env)
        process = session.start_helper([FLOOR, "tick", str(period_ms)])
        time.sleep(1.0)
        game0, x0, wall0 = cpu_seconds(process.pid), cpu_seconds(session.xvfb.pid), time.monotonic()
        time.sleep(seconds)
        wall = time.monotonic() - wall0
        cpu = (cpu_seconds(process.pid) - game0 + cpu_seconds(session.xvfb.pid) - x0) / wall
    finally:
        session.close()
    return cpu


def measure_floor_burst(pixels):
    session = harness.Session()
    try:
        out = subprocess.run([FLOOR, "burst", str(pixels), "300"], env=floor_environment(session.env), capture_output=True,
                             text=True, timeout=30).stdout
    finally:
        session.close()
    return float(out.split()[1]) if out.startswith("frames_per_second") else 0.0


def measure_floor(seconds, game_cpu, burst_share):
    floors = {period: measure_floor_rate(seconds, period) for period in (25, 5)}
    for period, cpu in floors.items():
        ratio = game_cpu[period] / cpu if cpu > 0 else float("inf")
        print(f"floor, a bare Qt window repainting 160 pixels every {period:>2} ms: window and X server "
              f"{100 * cpu:5.2f} % of a core; the game is {ratio:.1f} x it")
    loop = bare_sleep_rate()
    small = measure_floor_burst(160)
    large = measure_floor_burst(BURST_DAMAGE_PIXELS)
    print(f"floor of the burst, one repaint per 1 ms sleep: of 160 pixels {small:.0f}/s "
          f"({100 * small / loop:.0f} % of the bare loop), of {BURST_DAMAGE_PIXELS:,} pixels {large:.0f}/s "
          f"({100 * large / loop:.0f} %); the game's burst {100 * burst_share:.0f} %")


def measure_burst(bursts=BURSTS):
    """Each burst in a game of its own: the snapshot loaded at the first tick
    has six full rows on the floor, and the held drop key brings the first
    figure down onto them at a row per tick."""
    rates = []
    floors = []
    for _ in range(bursts):
        session = harness.Session()
        try:
            session.store_settings()
            work = session.workdir()
            harness.write_snapshot(work, {(x, y): 0x00FF00 for x in range(harness.COLUMNS) for y in BURST_ROWS})
            process = session.start_game(work)
            log = process.tick_log
            session.wait_fitted(session.main_window(process))
            session.send("down:down")
            burst = wait_for(lambda: (lambda v: v if v.get("burst_frames", 0) > 0 else None)(read_log(log)),
                             10, "the burst")
            rates.append(burst["burst_frames"] / (burst["burst_ns"] / 1e9))
            floors.append(bare_sleep_rate())
            process.kill()
        finally:
            session.close()
    rate = statistics.median(rates)
    floor = statistics.median(floors)
    print(f"burst of six rows: median {rate:.0f} frames/s (min {min(rates):.0f}, max {max(rates):.0f}, "
          f"{bursts} bursts); a bare 1 ms sleep loop {floor:.0f}/s; {100 * rate / floor:.0f} % of it")
    return rate / floor


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    harness.GAME = os.path.join(build, "app", "vordex")
    harness.SEND = os.path.join(build, "tools", "vordex-send")
    global FLOOR
    FLOOR = os.path.join(build, "bench", "vordex-floor-window")
    harness.SCREEN_W, harness.SCREEN_H = 1280, 1024
    value = os.environ.get("QT_XCB_NO_MITSHM")
    shared = value is not None and value in ("", "0")
    print(f"X transport: {'shared memory' if shared else 'the socket'} "
          f"(QT_XCB_NO_MITSHM {'unset' if value is None else repr(value)})")
    startup = measure_startup()
    english_startup, english_memory = measure_languages()
    burst = measure_burst()

    session = harness.Session()
    scratch = tempfile.mkdtemp(prefix="vordex-measure-", dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
    try:
        session.logs = scratch
        session.env["SDL_DISKAUDIOFILE"] = os.path.join(scratch, "sound.raw")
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
        shutil.rmtree(scratch, ignore_errors=True)

    failures = []
    for period, (ticks, cpu, disk) in ((25, slow), (5, fast)):
        if ticks < MIN_TICKS[period]:
            failures.append(f"ticks at {period} ms below {100 * MIN_TICKS[period]:.0f} % of the timer's rate")
        if cpu > MAX_CPU[period]:
            failures.append(f"game and X server at {period} ms above {100 * MAX_CPU[period]:.1f} % of a core")
        if disk > MAX_DISK_MB_PER_MINUTE.get(period, float("inf")):
            failures.append(f"more than {MAX_DISK_MB_PER_MINUTE[period]} MB a minute written at {period} ms")
    if burst < MIN_BURST_SHARE:
        failures.append(f"burst below {100 * MIN_BURST_SHARE:.0f} % of the bare sleep loop")
    if startup > MAX_STARTUP_MS:
        failures.append(f"start-up above {MAX_STARTUP_MS} ms")
    if rss > MAX_RSS_MB:
        failures.append(f"peak memory above {MAX_RSS_MB} MB")
    if english_startup > MAX_ENGLISH_STARTUP:
        failures.append(f"start-up in English above {100 * MAX_ENGLISH_STARTUP:.0f} % of German's")
    if english_memory > MAX_ENGLISH_RSS_MB:
        failures.append(f"peak memory in English more than {MAX_ENGLISH_RSS_MB} MB above German's")
    measure_floor(seconds, {25: slow[1], 5: fast[1]}, burst)
    print("all within bounds" if not failures else "OUT OF BOUNDS: " + "; ".join(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
