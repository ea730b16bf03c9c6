#!/usr/bin/env python3
"""Writes the game's own icon (32 x 32 and 16 x 16, 16 colours) and the
game-over sound "EXORCISM.wav" into the directory of this script.

Everything is drawn and synthesised here; run it again after a change and
commit what it writes. Only the standard library is used."""

import math
import os
import struct
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# 16 colours: the glass's background first, then the cell colours of the game.
PALETTE = [
    (100, 109, 147),  # background of the glass
    (0, 0, 0),
    (255, 0, 0), (0, 255, 0), (0, 0, 255),
    (255, 255, 0), (255, 0, 255), (0, 255, 255),
    (255, 255, 255), (64, 64, 64), (128, 128, 128), (192, 192, 192),
    (128, 0, 0), (0, 128, 0), (0, 0, 128), (128, 128, 0),
]

# The picture on an 8 x 8 grid: a few locked cells, a falling T and the floor.
# Digits index PALETTE; '.' is the background.
PICTURE = [
    "..444...",
    "...4....",
    "........",
    "........",
    "2.....3.",
    "22..5533",
    "2266553.",
    "99999999",
]


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def cell_index(size, x, y):
    cell = size // 8
    index = PICTURE[y // cell][x // cell]
    if index == ".":
        return 0
    inside_x, inside_y = x % cell, y % cell
    # A dark edge on the right and bottom of every cell, as the game's tiles have.
    if cell >= 4 and (inside_x == cell - 1 or inside_y == cell - 1):
        return 1
    if cell >= 4 and (inside_x == 0 or inside_y == 0):
        return 8
    return int(index)


def write_icon(size):
    rows = b"".join(
        b"\x00" + bytes((cell_index(size, x, y) << 4) | cell_index(size, x + 1, y)
                        for x in range(0, size, 2))
        for y in range(size))
    png = (b"\x89PNG\r\n\x1a\n"
           + png_chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0))
           + png_chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
           + png_chunk(b"IDAT", zlib.compress(rows, 9))
           + png_chunk(b"IEND", b""))
    with open(os.path.join(HERE, f"vordex-{size}.png"), "wb") as f:
        f.write(png)


def exorcism_samples(rate):
    """A low bell struck twice over a falling, trembling howl, fading out."""
    seconds = 1.6
    total = int(rate * seconds)
    for n in range(total):
        t = n / rate
        fade = (1.0 - t / seconds) ** 1.5
        howl_pitch = 440.0 * 2 ** (-2.0 * t / seconds)
        howl = math.sin(2 * math.pi * howl_pitch * t + 3.0 * math.sin(2 * math.pi * 6.0 * t))
        tremble = 0.6 + 0.4 * math.sin(2 * math.pi * 9.0 * t)
        bell = 0.0
        for strike in (0.0, 0.45):
            if t >= strike:
                s = t - strike
                bell += math.exp(-4.0 * s) * (math.sin(2 * math.pi * 110.0 * s)
                                              + 0.5 * math.sin(2 * math.pi * 277.0 * s))
        value = fade * (0.45 * howl * tremble + 0.35 * bell)
        yield max(-1.0, min(1.0, value))


def write_wave():
    rate = 22050
    frames = b"".join(struct.pack("<h", int(v * 30000)) for v in exorcism_samples(rate))
    with wave.open(os.path.join(HERE, "EXORCISM.wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


if __name__ == "__main__":
    write_icon(32)
    write_icon(16)
    write_wave()
