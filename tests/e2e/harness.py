"""Drives the real game under Xvfb as a player would: a display of its own,
a temporary working directory and config home, xdotool for keys, clicks and
window queries, ImageMagick's import for screenshots, vordex-send for the key
channel. Every wait is for a condition, with a timeout."""

import ctypes
import os
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import unittest

GAME = os.environ.get("VORDEX_BIN", "vordex")
SEND = os.environ.get("VORDEX_SEND", "vordex-send")
WAVE = os.environ.get("VORDEX_WAVE", "")

SCREEN_W, SCREEN_H = 1024, 768
BACKGROUND = (100, 109, 147)  # 0x936D64 in the game's 0x00BBGGRR order
COLUMNS, ROWS, CELL = 80, 50, 10
MAIN_TITLE_SUFFIX = " - VordexMFC"
TOOL_TIMEOUT = 20  # seconds for one xdotool, import or vordex-send call
# "FIRST-LAST": the X displays the sessions may take, on a machine where others
# have theirs; unset, Xvfb takes the first free one.
DISPLAYS = os.environ.get("VORDEX_XVFB_DISPLAYS", "")
# Where locales the machine lacks are made for the tests (see generated_locales).
LOCALES = os.environ.get("VORDEX_LOCALES") or os.path.join(tempfile.gettempdir(), f"vordex-locales-{os.getuid()}")
LOCALE_VARIABLES = ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _dies_with(parent):
    """For preexec_fn: the child is killed when the test's process ends, however
    it ends (a failure, a kill by CTest's timeout or by CI), so no Xvfb or game
    outlives its test."""
    def arm():
        _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)
        if os.getppid() != parent:  # the test ended before the child was armed
            os._exit(1)
    return arm


def spawn(args, **kwargs):
    return subprocess.Popen(args, preexec_fn=_dies_with(os.getpid()), **kwargs)


def wait_for(condition, timeout=10.0, what="condition", interval=0.05):
    """Polls condition() until it returns something true; returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def start_xvfb(displays):
    """An Xvfb on a free display of displays, "FIRST-LAST" (or of its own choice
    when empty): the process and the display's name."""
    numbers = [None]
    if displays:
        first, _, last = displays.partition("-")
        numbers = list(range(int(first), int(last or first) + 1))
        turn = os.getpid() % len(numbers)
        numbers = numbers[turn:] + numbers[:turn]
    for number in numbers:
        read_fd, write_fd = os.pipe()
        args = ["Xvfb"] + ([f":{number}"] if number is not None else [])
        xvfb = spawn(args + ["-displayfd", str(write_fd), "-screen", "0",
                             f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp", "-noreset"],
                     pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            ready, _, _ = select.select([pipe], [], [], TOOL_TIMEOUT)
            got = pipe.readline().strip() if ready else ""
        if got:
            return xvfb, ":" + got
        xvfb.kill()
        xvfb.wait()
    raise RuntimeError(f"Xvfb did not start on any display of {displays or 'its choice'}")


class Screenshot:
    def __init__(self, data):
        self.data = data

    def pixel(self, x, y):
        i = (y * SCREEN_W + x) * 3
        return tuple(self.data[i:i + 3])

    def cell_occupied(self, column, row):
        """A cell holds a tile when its middle is not the background."""
        return self.pixel(column * CELL + CELL // 2, row * CELL + CELL // 2) != BACKGROUND

    def occupied_cells(self, rows=range(ROWS)):
        return {(x, y) for y in rows for x in range(COLUMNS) if self.cell_occupied(x, y)}

    def count(self, box, predicate):
        x0, y0, x1, y1 = box
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if predicate(self.pixel(x, y)))

    def region(self, box):
        x0, y0, x1, y1 = box
        return b"".join(self.data[(y * SCREEN_W + x0) * 3:(y * SCREEN_W + x1) * 3] for y in range(y0, y1))


def is_white(p):
    return min(p) >= 235


class Session:
    """One X display, one temporary home for games; cleans up after itself."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="vordex-e2e-")
        self.logs = self.root  # where start_game puts each game's tick log
        self.processes = []
        self.xvfb = None
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _start(self):
        self._prepare()
        self.xvfb, self.display = start_xvfb(DISPLAYS)
        self.env = self._game_env(DISPLAY=self.display, QT_QPA_PLATFORM="xcb")

    def _prepare(self):
        self.config = os.path.join(self.root, "config")
        os.makedirs(self.config)
        self.channel_base = f"vordex-e2e-{os.getpid()}-"

    def _game_env(self, **display):
        """The games' environment: this session's display, files and channel names."""
        env = dict(os.environ, XDG_CONFIG_HOME=self.config, VORDEX_CHANNEL_BASE=self.channel_base,
                   XDG_RUNTIME_DIR=self.root, SDL_AUDIODRIVER="disk",
                   SDL_DISKAUDIOFILE=os.path.join(self.root, "sound.raw"), **display)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VORDEX_TICK_LOG"):
            if name not in display:
                env.pop(name, None)
        # The game's texts follow the locale: the tests' own is C, whatever the machine's.
        for name in (*LOCALE_VARIABLES, "LOCPATH"):
            env.pop(name, None)
        env["LANG"] = "C.UTF-8"
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
        env["LSAN_OPTIONS"] = ":".join(
            filter(None, [os.environ.get("LSAN_OPTIONS", ""), f"suppressions={suppressions}"]))
        return env

    def set_locale(self, **variables):
        """The locale of the games started from now on: only the variables given
        (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), with the locales they name made
        if the machine lacks them."""
        for name in LOCALE_VARIABLES:
            self.env.pop(name, None)
        self.env.pop("LOCPATH", None)
        self.env.update(variables)
        named = {value for name, value in variables.items() if name != "LANGUAGE" and "_" in value}
        if named:
            self.env["LOCPATH"] = generated_locales(*sorted(named))

    def close(self):
        for process in [*self.processes, self.xvfb]:
            if process is None:
                continue
            if process.poll() is None:
                process.kill()
            process.wait()
        shutil.rmtree(self.root, ignore_errors=True)

    def start_helper(self, args):
        """Another program on the display, ended with the session."""
        process = spawn(args, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    # --- files -----------------------------------------------------------

    def workdir(self, name="work"):
        path = os.path.join(self.root, name)
        os.makedirs(path, exist_ok=True)
        return path

    def store_settings(self, all_level=1, level=1):
        path = os.path.join(self.config, "VordexMFC")
        os.makedirs(path, exist_ok=True)
        with open(os.path.join(path, "VordexMFC.ini"), "w") as f:
            f.write(f"[Software.VordexMFC]\nAllLevel={all_level}\nLevelNumber={level}\n"
                    f"Music=0\nOneLevel={1 - all_level}\nSounds=0\n")

    def forget_settings(self):
        """The next game starts as on the very first start: no settings stored."""
        shutil.rmtree(os.path.join(self.config, "VordexMFC"), ignore_errors=True)

    def stored_settings(self):
        path = os.path.join(self.config, "VordexMFC", "VordexMFC.ini")
        if not os.path.exists(path):
            return {}
        values = {}
        with open(path) as f:
            for line in f:
                if "=" in line:
                    key, value = line.strip().split("=", 1)
                    values[key] = value
        return values

    # --- processes and windows -------------------------------------------

    def start_game(self, workdir, args=()):
        tick_log = os.path.join(self.logs, f"ticks-{len(self.processes)}.log")
        process = self._spawn_game(workdir, [GAME, *args], dict(self.env, VORDEX_TICK_LOG=tick_log))
        process.tick_log = tick_log
        return process

    def _spawn_game(self, workdir, command, env, **kwargs):
        """The game started in workdir beside the music, its output in the
        session's game-N.log, killed at the session's end."""
        if WAVE and not os.path.exists(os.path.join(workdir, "EXORCISM.wav")):
            shutil.copy(WAVE, workdir)
        log = open(os.path.join(self.root, f"game-{len(self.processes)}.log"), "wb")
        process = spawn(command, cwd=workdir, env=env, stdout=log, stderr=subprocess.STDOUT, **kwargs)
        log.close()
        process.log_path = log.name
        self.processes.append(process)
        return process

    @staticmethod
    def output_of(process, lines=40):
        """The last lines the game wrote, for a failure's message."""
        with open(process.log_path, errors="replace") as f:
            return "".join(f.readlines()[-lines:])

    @staticmethod
    def timer_ticks(process):
        """Timer-1 messages the game has had, as its tick log last said (about
        once a second; 0 before the first write)."""
        try:
            with open(process.tick_log) as f:
                values = dict(line.split() for line in f if line.strip())
            return int(values.get("timer1", 0))
        except (OSError, ValueError):
            return 0

    def wait_ticks(self, process, ticks, timeout=10.0):
        """Waits until at least ticks timer-1 messages reached the game after
        this call: from the log's next write on, which lies after the call."""
        before = self.timer_ticks(process)
        start = wait_for(lambda: (lambda now: now if now != before else None)(self.timer_ticks(process)),
                         timeout, "the game's tick log")
        wait_for(lambda: self.timer_ticks(process) >= start + ticks, timeout, f"{ticks} ticks of the game")

    def x(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                                timeout=TOOL_TIMEOUT)
        if check and result.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def windows(self, name_regex, pid=None):
        args = ["search", "--onlyvisible"]
        if pid is not None:
            args += ["--all", "--pid", str(pid)]  # both, not either
        out = self.x(*args, "--name", name_regex, check=False)
        return [int(w) for w in out.split()]

    def window_name(self, window):
        return self.x("getwindowname", str(window), check=False).strip()

    def geometry(self, window):
        out = self.x("getwindowgeometry", "--shell", str(window), check=False)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        if not values:
            return None
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def main_window(self, process, timeout=10.0):
        """The game's frame: the visible window of the process titled "... - VordexMFC"."""
        return wait_for(lambda: next(iter(self.windows(MAIN_TITLE_SUFFIX + "$", process.pid)), None),
                        timeout, "the game's window")

    def wait_fitted(self, window, timeout=10.0):
        wait_for(lambda: self.geometry(window) == (0, 0, 800, 500), timeout,
                 "the window fitted to 800 x 500 at the top left")

    def focus(self, window):
        self.x("mousemove", "400", "250")
        self.x("windowfocus", "--sync", str(window), check=False)

    def key(self, *keys):
        self.x("key", "--delay", "30", *keys)

    def key_down(self, key):
        self.x("keydown", key)

    def key_up(self, key):
        self.x("keyup", key)

    def type_text(self, text):
        self.x("type", "--delay", "30", text)

    def click(self, button, x=400, y=250):
        self.x("mousemove", str(x), str(y), "click", str(button))

    def send(self, *events, player=1):
        result = subprocess.run([SEND, "--player", str(player), *events], env=self.env,
                                capture_output=True, text=True, timeout=TOOL_TIMEOUT)
        if result.returncode != 0:
            raise AssertionError(f"vordex-send failed: {result.stderr.strip()}")

    def screenshot(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=self.env,
                              capture_output=True, check=True, timeout=TOOL_TIMEOUT).stdout
        return Screenshot(data)

    def save_png(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True, timeout=TOOL_TIMEOUT)

    def request_close(self, window):
        """What a window manager does for the close button: WM_DELETE_WINDOW."""
        send_delete_window(self.display, window)


class WestonSession(Session):
    """A desktop without X: weston's headless back-end with its pixman renderer
    (so that it has pixels to take screenshots of), and neither DISPLAY nor
    QT_QPA_PLATFORM for the games, which choose their platform themselves.
    weston logs every protocol request of its clients. Headless weston has no
    seat: no keyboard or pointer reaches a window, and there are no X tools;
    keys come through the key channel."""

    SOCKET = "wayland-vordex"

    def _start(self):
        self._prepare()
        # The X tests' attribute: the display server, ended with the session.
        self.xvfb = self._start_weston("headless-backend.so")

    def _start_weston(self, backend, **env):
        self.weston_log = os.path.join(self.root, "weston.log")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.root, **env)
        env.pop("WAYLAND_DISPLAY", None)
        weston = spawn(
            ["weston", f"--backend={backend}", "--use-pixman", f"--socket={self.SOCKET}",
             "--no-config", "--idle-time=0", f"--width={SCREEN_W}", f"--height={SCREEN_H}",
             "--debug", "--logger-scopes=log,proto", f"--log={self.weston_log}"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(os.path.join(self.root, self.SOCKET)) or weston.poll() is not None,
                 TOOL_TIMEOUT, "weston's socket")
        if weston.poll() is not None:
            raise RuntimeError("weston did not start")
        self.env = self._game_env(WAYLAND_DISPLAY=self.SOCKET)
        # Qt's Wayland plug-in loads Mesa's EGL, which leaves a leak of its own
        # and is unloaded before the sanitizer looks: only the slow unwinder
        # names the libraries that lsan.supp passes over.
        self.env["ASAN_OPTIONS"] = ":".join(
            filter(None, [os.environ.get("ASAN_OPTIONS", ""), "fast_unwind_on_malloc=0"]))
        return weston

    def protocol_requests(self, request):
        """The arguments of every request of that name that weston logged, as
        text, for example 'xdg_toplevel.set_app_id'."""
        return self._logged("rq", request)

    def protocol_events(self, event):
        """Likewise for the events weston sent, for example 'wl_keyboard.enter'."""
        return self._logged("ev", event)

    def _logged(self, direction, message):
        interface, name = message.split(".")
        with open(self.weston_log, errors="replace") as f:
            return [line.split(f".{name}(", 1)[1].rsplit(")", 1)[0] for line in f
                    if f" {direction} {interface}@" in line and f".{name}(" in line]

    def screenshot(self):
        """weston's own screenshooter, which --debug allows."""
        shots = tempfile.mkdtemp(dir=self.root)
        try:
            subprocess.run(["weston-screenshooter"], cwd=shots, env=self.env, check=True,
                           capture_output=True, timeout=TOOL_TIMEOUT)
            (name,) = os.listdir(shots)
            return Screenshot(png_pixels(os.path.join(shots, name)))
        finally:
            shutil.rmtree(shots, ignore_errors=True)


class WestonOnXSession(WestonSession):
    """weston's X11 back-end in a window of an Xvfb: weston's seat is that X
    server's keyboard, so xdotool's keys reach the games' Wayland windows as
    a real keyboard's, through weston. The games see no DISPLAY."""

    def _start(self):
        Session._start(self)
        self.x_env = self.env
        self.processes.append(self._start_weston("x11-backend.so", DISPLAY=self.display))

    def x(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.x_env, capture_output=True, text=True,
                                timeout=TOOL_TIMEOUT)
        if check and result.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout


def png_pixels(path):
    """A picture's pixels as 8-bit RGB rows."""
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True,
                          timeout=TOOL_TIMEOUT).stdout


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def send_delete_window(display_name, window):
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError("cannot open the display")
    event = _XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


# --- locales ---------------------------------------------------------------

def generated_locales(*names):
    """A directory for LOCPATH that holds the named locales ("en_US.UTF-8"),
    made once with localedef from the machine's locale sources (Debian's
    package "locales"), whatever the machine has generated itself; tests
    running side by side share it."""
    os.makedirs(LOCALES, exist_ok=True)
    for name in names:
        target = os.path.join(LOCALES, name)
        if os.path.isfile(os.path.join(target, "LC_CTYPE")):
            continue
        source, _, charmap = name.partition(".")
        scratch = tempfile.mkdtemp(dir=LOCALES)
        try:
            made = os.path.join(scratch, name)
            result = subprocess.run(["localedef", "-i", source, "-f", charmap or "UTF-8", made],
                                    capture_output=True, text=True, timeout=120)
            if not os.path.isfile(os.path.join(made, "LC_CTYPE")):
                raise RuntimeError(f"localedef could not make {name}: {result.stderr.strip()}")
            try:
                os.rename(made, target)
            except OSError:
                pass  # another test made it first
        finally:
            shutil.rmtree(scratch, ignore_errors=True)
    return LOCALES


# --- the game's files ----------------------------------------------------

def snapshot_bytes(cells):
    """save1.vdx: 80 x 50 cells of three little-endian 32-bit words, row by row.
    cells maps (x, y) to a colour in 0x00BBGGRR."""
    out = bytearray(COLUMNS * ROWS * 12)
    for (x, y), colour in cells.items():
        struct.pack_into("<Iii", out, (y * COLUMNS + x) * 12, colour, 0, 0)
    return bytes(out)


def bottom_row(first_column=3):
    return {(x, 49): 0x00FF00 for x in range(first_column, 80)}


def crowded_field():
    """The bottom row full, and every row from 8 down nearly full: a row clear at
    the first lock, then a game over as soon as the figures reach the top."""
    cells = {(x, 49): 0x00FF00 for x in range(80)}
    cells.update({(x, y): 0xFF0000 for y in range(8, 49) for x in range(4 if y < 10 else 1, 80)})
    return cells


def file_bytes(path):
    """A file's bytes, or None where there is none (a game that was paused from
    its start never saves its glass)."""
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def write_snapshot(workdir, cells):
    with open(os.path.join(workdir, "save1.vdx"), "wb") as f:
        f.write(snapshot_bytes(cells))


def write_records(workdir, entries):
    """records.dat: 11 entries of a 16-byte Windows-1251 name and three 32-bit numbers."""
    out = bytearray()
    for i in range(11):
        name, score, lines, seconds = entries[i] if i < len(entries) else (b"", 0, 0, 0)
        out += name.ljust(16, b"\0")[:16] + struct.pack("<Iii", score, lines, seconds)
    with open(os.path.join(workdir, "records.dat"), "wb") as f:
        f.write(out)


def read_records(workdir):
    with open(os.path.join(workdir, "records.dat"), "rb") as f:
        data = f.read()
    entries = []
    for i in range(len(data) // 28):
        chunk = data[i * 28:(i + 1) * 28]
        name = chunk[:16].split(b"\0", 1)[0]
        score, lines, seconds = struct.unpack("<Iii", chunk[16:])
        entries.append((name, score, lines, seconds))
    return entries


# --- running a test file -------------------------------------------------

class Terminated(Exception):
    pass


def _terminated(signum, frame):
    raise Terminated(f"signal {signum}")


def run_tests():
    """unittest.main, where a SIGTERM fails the running test as an error, so its
    clean-ups still run."""
    signal.signal(signal.SIGTERM, _terminated)
    unittest.main()
