#!/usr/bin/env python3
"""Writes widescreen_picture_expected.png: the 427 x 240 picture that the window of the widescreen
scene of first_picture_test.cpp shows, worked out from the numbers alone.

The scene (the same numbers as the test's display list), on a 320 x 240 colour image:
- A fill-rectangle clear of pixels 0..319 x 0..239 with RGBA5551 (4, 10, 20, 1).
- Outside any layer, a fill rectangle of RGBA5551 (6, 28, 10, 1) over pixels 140..179 x 100..139.
- Inside layer 2, a fill rectangle of RGBA5551 (31, 0, 15, 1) over pixels 20..99 x 100..139.
- Inside layer 3, a fill rectangle of RGBA5551 (28, 26, 6, 1) over pixels 240..299 x 100..139.
A fill rectangle's lower-right corner is inclusive: its edges in whole pixels, the right and bottom
ones rounded up, are L, T, R + 1, B + 1.

The placement words: with aspect ratio "Expand" the frame begins with horizontal placement 2048
(no anchor, word 1 = 2048 | 2048 << 12, offsets 0); layer 2's begin sets horizontal 0, the left
edge (word 1 = 0 | 0 << 12, offsets -(0 x 5 / 4) = 0), layer 3's 1024, the right edge (word 1 =
1024 | 1024 << 12, offsets -(1024 x 5 / 4) = -1280 quarter pixels, which the renderer's origin of
1024 / 1024 x 320 pixels takes back); each end puts 2048 back. The renderer takes the two 12-bit
fields as the rectangle's left and right origins.

The wide picture, each float step in single precision as the renderer's Parts say:
- target aspect = 427 / 240 (the swap chain), original aspect = 320 / 240 (the VI);
  aspect-ratio scale m = target / original; resolution scale (m x 1, 1): at 240 lines the
  multiplier is 1; HUD layout "Full" gives the origin extension 1.
- scaledTargetSize: width round(320 m) = 427; misalignment (1 - (|320 - 427| / 2) mod 1) mod 1 = 0.
- A fill rectangle that reaches the left and right edges of the pair's scissor extent (the clear)
  is mapped with horizontal scale h = 1, any other with h = 1 / m.
- scaledScissorRect: the anchor of origin g < 2048 is round(q x 1 + 0 x 160), q = 320 g / 1024 in
  integers; of 2048 it is 160. left = floor(((L - a) h + a) sx), right = ceil(((R - a) h + a) sx),
  top = round(T), bottom = round(B); an anchored edge then drops (edge mod round(1)) and the
  margin 0, which leaves it.
The window shows the 427-pixel target at one pixel per pixel; the X server's 320-pixel screen
shows the window's left part, and its right part when the window is placed 107 pixels to the left.
Every pixel is compared exactly (alpha 255).
"""

import math
import os
import struct

from first_picture_expected import HEIGHT, png, rgb5551

WIDTH = 427
NO_ANCHOR = 2048
NATIVE_WIDTH = 320


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


TARGET_ASPECT = f32(f32(427.0) / f32(240.0))
ORIGINAL_ASPECT = f32(f32(320.0) / f32(240.0))
M = f32(TARGET_ASPECT / ORIGINAL_ASPECT)
SX = M
SQUEEZE = f32(1.0 / M)


def anchor(origin):
    if origin >= NO_ANCHOR:
        return NATIVE_WIDTH // 2
    return round(NATIVE_WIDTH * origin // 1024)


def mapped(edge, origin, h):
    a = f32(anchor(origin))
    return f32(f32(f32(f32(edge - a) * h) + a) * SX)


def placed(left, top, right, bottom, origin, h):
    """Window columns [x0, x1) and rows [y0, y1) of a fill rectangle given by its inclusive pixels."""
    return (math.floor(mapped(left, origin, h)), top, math.ceil(mapped(right + 1, origin, h)), bottom + 1)


CLEAR = rgb5551(4, 10, 20)
RECTANGLES = [
    (placed(140, 100, 179, 139, NO_ANCHOR, SQUEEZE), rgb5551(6, 28, 10)),
    (placed(20, 100, 99, 139, 0, SQUEEZE), rgb5551(31, 0, 15)),
    (placed(240, 100, 299, 139, 1024, SQUEEZE), rgb5551(28, 26, 6)),
]


def picture():
    x0, _, x1, _ = placed(0, 0, 319, 239, NO_ANCHOR, 1.0)
    assert x0 <= 0 and x1 >= WIDTH, (x0, x1)
    rows = [[CLEAR + (255,) for _ in range(WIDTH)] for _ in range(HEIGHT)]
    for (x0, y0, x1, y1), colour in RECTANGLES:
        for y in range(y0, y1):
            for x in range(max(x0, 0), min(x1, WIDTH)):
                rows[y][x] = colour + (255,)
    return rows


def main():
    for box, _ in RECTANGLES:
        print("rectangle at", box)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "widescreen_picture_expected.png"), "wb") as out:
        out.write(png(picture()))


if __name__ == "__main__":
    main()
