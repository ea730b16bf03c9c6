"""Drives the Windows build's game under Wine on Xvfb as a player would, with
the Linux harness's tools (xdotool, import, the screenshot's cells). Each
session has its own X display, its own copy of the build's Wine prefix (so its
own registry and its own mailslots) with its own persistent wineserver, and a
temporary working directory; everything it started is killed at its end,
however the test ends."""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import harness  # noqa: E402
from harness import CELL, COLUMNS, ROWS, TOOL_TIMEOUT, start_xvfb, wait_for  # noqa: E402

GAME = os.environ.get("VORDEX_EXE", "vordex.exe")
SEND = os.environ.get("VORDEX_SEND_EXE", "vordex-send.exe")
TEMPLATE = os.environ.get("VORDEX_WINE_PREFIX", "")
# "140-149": the X displays the sessions may take; unset, Xvfb picks a free one.
DISPLAYS = os.environ.get("VORDEX_E2E_DISPLAYS", "")
WINE_ENV = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}

SETTINGS_KEY = r"HKCU\Software\VordexMFC"
SETTING_NAMES = ("OneLevel", "AllLevel", "LevelNumber", "Music", "Sounds")
GLASS_W, GLASS_H = COLUMNS * CELL, ROWS * CELL


def copy_prefix(template, target):
    """A prefix of the session's own. The system folder, hundreds of megabytes
    that Wine only reads, is linked; the registry and the rest are copied,
    the temporary folders empty: the unit tests that run beside in the
    template make and remove their files there while it is copied."""
    os.makedirs(target)
    for name in os.listdir(template):
        source, copy = os.path.join(template, name), os.path.join(target, name)
        if name == "drive_c":
            os.makedirs(copy)
            for inner in os.listdir(source):
                if inner == "windows":
                    subprocess.run(["cp", "-al", os.path.join(source, inner), copy], check=True)
                else:
                    copy_without_temporaries(os.path.join(source, inner), os.path.join(copy, inner))
        elif os.path.islink(source) or os.path.isdir(source):
            subprocess.run(["cp", "-a", source, copy], check=True)
        elif name.endswith(".reg") or name.startswith(".") and name != ".lock":
            shutil.copy2(source, copy)


def copy_without_temporaries(source, target):
    emptied = []

    def temporaries(folder, names):
        skipped = [n for n in names if n.lower() == "temp" and os.path.isdir(os.path.join(folder, n))]
        emptied.extend(os.path.join(target, os.path.relpath(folder, source), n) for n in skipped)
        return skipped

    shutil.copytree(source, target, symlinks=True, ignore=temporaries)
    for folder in emptied:
        os.makedirs(folder, exist_ok=True)


def windows_path(path):
    """A path of this machine as Wine's drive Z: shows it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def registry_without(text, key):
    """The text of a .reg file without the sections of key and its subkeys."""
    escaped = key.replace("\\", "\\\\")
    sections = re.split(r"\n(?=\[)", text)
    kept = [s for s in sections if not (s.startswith(f"[{escaped}]") or s.startswith(f"[{escaped}\\\\"))]
    return "\n".join(kept)


class WineSession(harness.Session):
    """One display, one prefix, one wineserver, one temporary home for games."""

    def _start(self):
        if not TEMPLATE or not os.path.isfile(os.path.join(TEMPLATE, ".vordex-ready")):
            raise RuntimeError(f"no made Wine prefix in VORDEX_WINE_PREFIX ({TEMPLATE!r}): run scripts/test-windows")
        self.prefix = os.path.join(self.root, "prefix")
        copy_prefix(TEMPLATE, self.prefix)
        self.forget_settings()
        self.xvfb, self.display = start_xvfb(DISPLAYS)
        self.env = dict(os.environ, WINEPREFIX=self.prefix, DISPLAY=self.display, **WINE_ENV)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VORDEX_RECORD", "VORDEX_CHANNEL_BASE"):
            self.env.pop(name, None)
        self.watchdog = self._start_watchdog()
        # Not bound to the test's life: its clients would outlive a server
        # that died under them. The watchdog ends them both through it.
        self.wineserver = subprocess.Popen(["wineserver", "-f", "-p"], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Wine's background services first, with their output going nowhere.
        subprocess.run(["wine", "cmd", "/c", "exit"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)

    def _start_watchdog(self):
        """A process of its own session that waits for the test's process to
        end, however it ends (a SIGKILL too), then ends every process of the
        prefix and its server and removes the session's files."""
        script = ('while kill -0 "$1" 2>/dev/null; do sleep 0.5; done; '
                  'wineserver -k >/dev/null 2>&1; rm -rf "$2"')
        return subprocess.Popen(["sh", "-c", script, "watchdog", str(os.getpid()), self.root], env=self.env,
                                start_new_session=True, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        wineserver = getattr(self, "wineserver", None)
        if wineserver is not None:
            # Every process of the prefix, then its server.
            subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=TOOL_TIMEOUT, check=False)
            self.processes.append(wineserver)
        watchdog = getattr(self, "watchdog", None)
        if watchdog is not None:
            self.processes.append(watchdog)
        super().close()

    # --- the registry ------------------------------------------------------

    def _edit_user_registry(self, edit):
        path = os.path.join(self.prefix, "user.reg")
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write(edit(text))

    def forget_settings(self):
        """Before the server runs: no settings key, as on a first start."""
        self._edit_user_registry(lambda text: registry_without(text, r"Software\VordexMFC"))

    def store_settings(self, all_level=1, level=1):
        """The five values as the settings dialog stores them, in one import."""
        values = {"OneLevel": 1 - all_level, "AllLevel": all_level, "LevelNumber": level, "Music": 0, "Sounds": 0}
        path = os.path.join(self.root, "settings.reg")
        with open(path, "w", newline="\r\n") as f:
            f.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\VordexMFC]\n")
            f.writelines(f'"{name}"=dword:{value:08x}\n' for name, value in values.items())
        self.reg("import", windows_path(path))

    def reg(self, *args, check=True):
        result = subprocess.run(["wine", "reg", *args], env=self.env, capture_output=True, text=True,
                                stdin=subprocess.DEVNULL, timeout=TOOL_TIMEOUT)
        if check and result.returncode != 0:
            raise AssertionError(f"reg {' '.join(args)}: {result.stdout.strip()} {result.stderr.strip()}")
        return result

    def stored_settings(self):
        """The values under the settings key as {name: (type, number)}; {} without the key."""
        result = self.reg("query", SETTINGS_KEY, check=False)
        if result.returncode != 0:
            return {}
        values = {}
        for line in result.stdout.splitlines():
            parts = line.split()
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = (parts[1], int(parts[2], 0) if parts[2].startswith("0x") else parts[2])
        return values

    # --- games and windows -------------------------------------------------

    def start_game(self, workdir, args=()):
        # Through its path, Wine runs the program in the process it was started as.
        return self._spawn_game(workdir, ["wine", GAME, *args], self.env, stdin=subprocess.DEVNULL)

    def start_focused(self, workdir, args=()):
        """The game started, its window fitted round the glass and focused: the process and the window."""
        process = self.start_game(workdir, args)
        window = self.main_window(process, timeout=30)
        self.wait_fitted(window)
        self.focus(window)
        return process, window

    def glass(self, window):
        """The window's glass as the screen shows it now."""
        return Glass(self.screenshot(), self.origin(window))

    def origin(self, window):
        """The top left of the window's client area on the screen: the window
        is fitted around the glass, inside a border of the same width all round."""
        x, y, width, height = self.geometry(window)
        border = (width - GLASS_W) // 2
        return x + border, y + border

    def fitted(self, window):
        """The window at the top left, its client area the glass, its border even."""
        geometry = self.geometry(window)
        if geometry is None:
            return False
        x, y, width, height = geometry
        return (x, y) == (0, 0) and width - GLASS_W == height - GLASS_H >= 0 and (width - GLASS_W) % 2 == 0

    def wait_fitted(self, window, timeout=10.0):
        wait_for(lambda: self.fitted(window), timeout,
                 f"the window fitted around the glass at the top left (it is {self.geometry(window)})")

    def close_window(self, window):
        """Alt+F4 on the game: the system's close command, as the keyboard gives it."""
        self.focus(window)
        self.key("alt+F4")

    def send(self, *events, player=1):
        """vordex-send.exe says why whenever it fails; a failure without a word
        is Wine's own (its messages are off), seen on a loaded machine, and is
        tried once more."""
        for attempt in (1, 2):
            result = subprocess.run(["wine", SEND, "--player", str(player), *events], env=self.env,
                                    capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=TOOL_TIMEOUT)
            if result.returncode == 0 or result.stderr.strip() or attempt == 2:
                break
        if result.returncode != 0:
            raise AssertionError(f"vordex-send.exe failed ({result.returncode}): {result.stderr.strip()}")
        return result


class Glass:
    """A screenshot seen from the glass's top left."""

    def __init__(self, shot, origin):
        self.shot, (self.x0, self.y0) = shot, origin

    def pixel(self, x, y):
        return self.shot.pixel(self.x0 + x, self.y0 + y)

    def cell_occupied(self, column, row):
        return self.pixel(column * CELL + CELL // 2, row * CELL + CELL // 2) != harness.BACKGROUND

    def occupied_cells(self, rows=range(ROWS)):
        return {(x, y) for y in rows for x in range(COLUMNS) if self.cell_occupied(x, y)}

    def count(self, box, predicate):
        x0, y0, x1, y1 = box
        return self.shot.count((self.x0 + x0, self.y0 + y0, self.x0 + x1, self.y0 + y1), predicate)

    def region(self, box):
        x0, y0, x1, y1 = box
        return self.shot.region((self.x0 + x0, self.y0 + y0, self.x0 + x1, self.y0 + y1))
