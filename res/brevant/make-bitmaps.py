#!/usr/bin/env python3
"""Draws the side panel's bitmaps of Brevant.exe as 24-bit BMP files:
  SidePanel.bmp  (137) the side panel's background tile, 64 x 64
  Notice.bmp     (141) the message window's picture on white, 32 x 32
  make-bitmaps.py [FOLDER]   (default: the folder of this script)"""
import math
import os
import struct
import sys


def save_bmp(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b) with y = 0 at the top."""
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):  # bottom row first
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def side_panel(x, y):
    # Soft diagonal bands in the blue of the panel's controls, seamless on 64 x 64.
    light, dark = (0xA6, 0xBF, 0xEE), (0x96, 0xAF, 0xE6)
    t = 0.5 + 0.5 * math.sin(2 * math.pi * (x + y) / 32.0)
    return mix(light, dark, t * 0.8)


def coverage(px, py, inside, n=4):
    hits = 0
    for i in range(n):
        for j in range(n):
            if inside(px + (i + 0.5) / n, py + (j + 0.5) / n):
                hits += 1
    return hits / (n * n)


def notice(x, y):
    white, blue, glyph = (255, 255, 255), (0x30, 0x60, 0xC0), (255, 255, 254)
    c = 16.0
    disc = coverage(x, y, lambda u, v: (u - c) ** 2 + (v - c) ** 2 <= 14.5 ** 2)
    colour = mix(white, blue, disc)
    # An "i": a dot and a bar, in an off-white that is not the transparent white.
    mark = coverage(x, y, lambda u, v: (u - c) ** 2 + (v - 9.0) ** 2 <= 2.4 ** 2 or (13.8 <= u <= 18.2 and 13.0 <= v <= 25.0))
    return mix(colour, glyph, mark)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    save_bmp(os.path.join(folder, "SidePanel.bmp"), 64, 64, side_panel)
    save_bmp(os.path.join(folder, "Notice.bmp"), 32, 32, notice)


if __name__ == "__main__":
    main()
