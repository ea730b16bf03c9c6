#!/usr/bin/env python3
"""Writes the game's own icon (16 colours, at every size of the desktop's icon
theme: 16, 22, 24, 32, 48, 64, 128 and 256 pixels; the window and the about
box use 16 and 32), the Windows icon file win32/vordex.ico with the 32 and 16
pixel images, and the game-over sound "EXORCISM.wav" into the directory of
this script.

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


ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def cell_span(size, v):
    """The cell of the 8 x 8 grid that pixel v falls in, its first pixel and
    its width: sizes that are no multiple of 8 get cells one pixel apart."""
    cell = next(i for i in range(8) if v < (i + 1) * size // 8)
    start = cell * size // 8
    return cell, v - start, (cell + 1) * size // 8 - start


def cell_index(size, x, y):
    column, inside_x, width = cell_span(size, x)
    row, inside_y, height = cell_span(size, y)
    index = PICTURE[row][column]
    if index == ".":
        return 0
    cell = min(width, height)
    # A dark edge on the right and bottom of every cell and a light one on the
    # left and top, as the game's tiles have; one pixel up to 15-pixel cells.
    edge = max(1, cell // 8)
    if cell >= 4 and (inside_x >= width - edge or inside_y >= height - edge):
        return 1
    if cell >= 4 and (inside_x < edge or inside_y < edge):
        return 8
    return int(index)


def write_icon(size):
    def pixel(x, y):
        return cell_index(size, x, y) if x < size else 0

    rows = b"".join(
        b"\x00" + bytes((pixel(x, y) << 4) | pixel(x + 1, y) for x in range(0, size, 2))
        for y in range(size))
    png = (b"\x89PNG\r\n\x1a\n"
           + png_chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0))
           + png_chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
           + png_chunk(b"IDAT", zlib.compress(rows, 9))
           + png_chunk(b"IEND", b""))
    with open(os.path.join(HERE, f"vordex-{size}.png"), "wb") as f:
        f.write(png)


WINDOWS_ICON_SIZES = (32, 16)


def icon_image(size):
    """One image of a .ico file: a 4-bit DIB, bottom-up, and its all-opaque mask."""
    row_bytes = (size // 2 + 3) // 4 * 4
    colour = b"".join(
        bytes((cell_index(size, x, y) << 4) | cell_index(size, x + 1, y) for x in range(0, size, 2)).ljust(
            row_bytes, b"\0")
        for y in reversed(range(size)))
    mask = bytes((size // 8 + 3) // 4 * 4 * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, len(colour) + len(mask), 0, 0, 16, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    return header + palette + colour + mask


def write_windows_icon():
    images = [icon_image(size) for size in WINDOWS_ICON_SIZES]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = len(data) + 16 * len(images)
    for size, image in zip(WINDOWS_ICON_SIZES, images):
        data += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    with open(os.path.join(HERE, "win32", "vordex.ico"), "wb") as f:
        f.write(data + b"".join(images))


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
    for icon_size in ICON_SIZES:
        write_icon(icon_size)
    write_windows_icon()
    write_wave()
