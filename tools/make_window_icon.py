#!/usr/bin/env python3
"""Draws the program's window icon, 256 x 256 RGBA, and writes it as a PNG.

A rounded square in a vertical gradient with a white chevron, edges smoothed by 4 x 4 supersampling.
Run from the repository root: tools/make_window_icon.py app/resources/window_icon.png
"""
import struct
import sys
import zlib

SIZE = 256
RADIUS = 40
SAMPLES = 4
TOP = (24, 64, 160)
BOTTOM = (12, 140, 120)
# The chevron: two strokes meeting at the bottom, as (x0, y0, x1, y1) and a half width.
STROKES = ((64.0, 64.0, 128.0, 196.0), (192.0, 64.0, 128.0, 196.0))
HALF_WIDTH = 18.0


def inside_square(x, y):
    cx = min(max(x, RADIUS), SIZE - RADIUS)
    cy = min(max(y, RADIUS), SIZE - RADIUS)
    return (x - cx) ** 2 + (y - cy) ** 2 <= RADIUS ** 2


def on_chevron(x, y):
    for x0, y0, x1, y1 in STROKES:
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        px, py = x0 + t * dx, y0 + t * dy
        if (x - px) ** 2 + (y - py) ** 2 <= HALF_WIDTH ** 2:
            return True
    return False


def background(y):
    return tuple(round(top + (bottom - top) * y / (SIZE - 1)) for top, bottom in zip(TOP, BOTTOM))


def pixel(x, y):
    covered = white = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            px = x + (sx + 0.5) / SAMPLES
            py = y + (sy + 0.5) / SAMPLES
            if inside_square(px, py):
                covered += 1
                white += on_chevron(px, py)
    if covered == 0:
        return (0, 0, 0, 0)
    base = background(y)
    colour = tuple(round((c * (covered - white) + 255 * white) / covered) for c in base)
    return colour + (round(255 * covered / SAMPLES ** 2),)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(value for p in row for value in p) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def main():
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open(sys.argv[1], "wb") as out:
        out.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
