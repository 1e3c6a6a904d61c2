#!/usr/bin/env python3
"""web/make-icons.py FOLDER: draws the game's icon (a white parking "P" on a blue road sign,
with a little car) as PNGs of the sizes a phone's home screen asks for, and a maskable one (the
sign inside the middle 80 %, the blue to every edge, for home screens that cut their own shape).
Standard library only."""
import math
import os
import struct
import sys
import zlib

SIZES = (180, 192, 512)
MASKABLE_SIZES = (192, 512)
# A maskable icon's shape may be cut anywhere outside a circle of 40 % of its side around the
# middle: the sign's corners must stay inside it.
MASKABLE_SCALE = 0.56
BLUE = (28, 92, 196)
DARK = (14, 40, 92)
WHITE = (250, 250, 250)
RED = (214, 48, 40)


def inside_rounded(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(u, v):
    """Colour of the point (u, v) in 0..1 (v down), or None outside the sign."""
    if not inside_rounded(u, v, 0.0, 0.0, 1.0, 1.0, 0.2):
        return None
    if not inside_rounded(u, v, 0.04, 0.04, 0.96, 0.96, 0.17):
        return WHITE  # the sign's rim
    # The letter: a stem, and a bowl of straight top and bottom strokes closed by a half ring.
    def bowl(top, bottom, radius):
        mid = (top + bottom) / 2
        return top <= v <= bottom and (0.41 <= u <= 0.5 or (u > 0.5 and math.hypot(u - 0.5, v - mid) <= radius))

    stem = 0.27 <= u <= 0.41 and 0.14 <= v <= 0.74
    if stem or (bowl(0.14, 0.56, 0.21) and not bowl(0.26, 0.44, 0.09)):
        return WHITE
    # A small red car under the letter: body, cabin and two wheels.
    if 0.58 <= u <= 0.86 and 0.74 <= v <= 0.84:
        return RED
    if 0.63 <= u <= 0.80 and 0.66 <= v <= 0.75:
        return RED
    for wu in (0.64, 0.80):
        if (u - wu) ** 2 + (v - 0.85) ** 2 <= 0.035 ** 2:
            return DARK
    shade = 1.0 - 0.18 * v
    return tuple(int(c * shade) for c in BLUE)


def maskable_colour_at(u, v):
    inner = colour_at((u - 0.5) / MASKABLE_SCALE + 0.5, (v - 0.5) / MASKABLE_SCALE + 0.5)
    if inner is not None:
        return inner
    shade = 1.0 - 0.18 * v
    return tuple(int(c * shade * 0.8) for c in BLUE)


def draw(size, colour=colour_at):
    samples = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))  # 4x antialiasing
    rows = []
    for y in range(size):
        row = bytearray([0])  # filter: none
        for x in range(size):
            r = g = b = a = 0
            for sx, sy in samples:
                c = colour((x + sx) / size, (y + sy) / size)
                if c is not None:
                    r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            if a:
                row += bytes((r // a, g // a, b // a, 255 * a // len(samples)))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for size in SIZES:
        with open(os.path.join(folder, "icon-%d.png" % size), "wb") as f:
            f.write(png(size, draw(size)))
    for size in MASKABLE_SIZES:
        with open(os.path.join(folder, "icon-maskable-%d.png" % size), "wb") as f:
            f.write(png(size, draw(size, maskable_colour_at)))


if __name__ == "__main__":
    main()
