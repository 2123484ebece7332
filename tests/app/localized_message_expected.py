#!/usr/bin/env python3
"""Writes localized_message_expected.png: the 320 x 240 picture the localized message window of
first_picture_test.cpp shows, worked out from the shipped font files alone, without the program.

The scene (the same numbers as the test's display list):
- A fill-rectangle clear of the whole colour image with RGBA5551 (4, 10, 20, 1).
- The message window: a fill rectangle of RGBA5551 (2, 4, 12, 1) over pixels 16..303 x 176..223
  (the fill rectangle's lower-right corner is inclusive).
- The text TEXT, the English translation of the test game's Japanese text, drawn from (24, 192):
  its characters two to a 12-pixel cell, so character i at x = 24 + 6 i, each as its 12 x 12 cell
  of the dialogue font (assets/localization: the cell from dialogue_font.json's "glyphs", the
  pixels from the atlas bitmap it names, a 24-bit bottom-up BMP of 16 x 16 cells).
- An atlas pixel becomes a 4-bit colour index from the sum s of its red, green and blue: 10 when
  s >= 576, 0 when s < 192, else 13. The glyphs are drawn through a 16-colour palette whose entry 0
  is transparent, so index 0 leaves what lies below; entry 10 is RGBA5551 (31, 29, 20, 1), entry
  13 (12, 11, 8, 1).

5-bit channels widen to 8 bits by repeating their top bits (v << 3 | v >> 2). Every pixel is
compared exactly (alpha 255): the glyphs are texture rectangles at one texel per pixel.
"""

import json
import os
import struct

from first_picture_expected import HEIGHT, WIDTH, png, rgb5551

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_FOLDER = os.path.join(HERE, "..", "..", "assets", "localization")

TEXT = "The key opens the north gate."
TEXT_X, TEXT_Y = 24, 192
CLEAR = rgb5551(4, 10, 20)
BOX = rgb5551(2, 4, 12)
BOX_AREA = (16, 176, 304, 224)  # x0, y0, x1, y1 exclusive
INK = {10: rgb5551(31, 29, 20), 13: rgb5551(12, 11, 8)}


def atlas_indices(path):
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    assert (width, height, bits) == (192, 192, 24), (width, height, bits)
    stride = (width * 3 + 3) // 4 * 4
    indices = [[0] * width for _ in range(height)]
    for y in range(height):
        row = offset + (height - 1 - y) * stride
        for x in range(width):
            b, g, r = data[row + 3 * x:row + 3 * x + 3]
            s = r + g + b
            indices[y][x] = 10 if s >= 576 else (0 if s < 192 else 13)
    return indices


def picture():
    with open(os.path.join(FONT_FOLDER, "dialogue_font.json"), encoding="utf-8") as f:
        font = json.load(f)
    atlas = atlas_indices(os.path.join(FONT_FOLDER, font["atlas"]))
    rows = [[CLEAR + (255,) for _ in range(WIDTH)] for _ in range(HEIGHT)]
    x0, y0, x1, y1 = BOX_AREA
    for y in range(y0, y1):
        for x in range(x0, x1):
            rows[y][x] = BOX + (255,)
    for i, character in enumerate(TEXT):
        cell = font["glyphs"][character]
        for v in range(12):
            for u in range(12):
                index = atlas[12 * (cell >> 4) + v][12 * (cell & 15) + u]
                if index != 0:
                    rows[TEXT_Y + v][TEXT_X + 6 * i + u] = INK[index] + (255,)
    return rows


def main():
    with open(os.path.join(HERE, "localized_message_expected.png"), "wb") as out:
        out.write(png(picture()))


if __name__ == "__main__":
    main()
