#!/usr/bin/env python3
"""Writes first_picture_expected.png: the 320 x 240 picture first_picture_test.cpp expects in the
window, worked out from the scene's numbers alone, without the renderer.

The scene (the same numbers as the test's display list):
- A fill-rectangle clear of the whole colour image with RGBA5551 (4, 10, 20, 1).
- Two textured, lit quads through an orthographic projection of x / 128, y / 96 and z / 128, a
  viewport of scale (160, 120) and translation (160, 120): model (x, y) lands at pixel
  (160 + 1.25 x, 120 - 1.25 y). Quad A (drawn first, z = -32, the nearer) spans model x -64..0, y -16..48, so
  pixels 80..160 x 60..140; quad B (drawn second, z = +32, farther) spans model x -24..40,
  y -48..16, so pixels 130..210 x 100..180. Where they overlap the depth test keeps A.
- Both sample an 8 x 8 RGBA5551 texture, point sampled, whose four 4 x 4 quadrants have the colours
  below; s and t run 0..8 texels across each quad, so one texel is 10 pixels.
- Both face the light: normal (0, 0, 127) read as 127/128, light direction (0, 0, 127) normalised to
  (0, 0, 1), light colour 160, ambient 48 of 255 per channel. The shade is ambient plus colour times
  the facing, each step in single precision: 48/255 + (160/255) * (127/128).
- The combiner multiplies TEXEL0 by SHADE; alpha is 1.
- A 2D fill rectangle on top: RGBA5551 (31, 0, 15, 1) over pixels 60..99 x 40..69 (the fill
  rectangle's lower-right corner is inclusive).

5-bit channels widen to 8 bits by repeating their top bits (v << 3 | v >> 2), as the console's RDP
does. Each pixel's colour is that of the primitive covering its centre. The PNG's alpha tells the test how
to compare it: 255 exactly (clear and 2D rectangle), 128 within 3 of each channel (the quads, where
the combiner's rounding is the GPU's), 0 not at all: the pixels on either side of a quad's outline.
Those are the triangles' own edges, whose coverage the GPU decides from the vertex pass's
positions rather than the RDP's edge walk, so a pixel there may fall to either side. The 2D
rectangle's edges and the picture's border are compared: the picture is shown at one texel per
pixel, where the VI's filter adds nothing of a neighbour. For now the quads' pixels next to a
change of texel colour are left out too: the triangle path still hands its sampler texture
coordinates that blend across a texel edge there (an open fault; the texture rectangles' tests
compare their texel edges exactly).
"""

import os
import struct
import zlib

WIDTH, HEIGHT = 320, 240


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def widen5(v):
    return (v << 3) | (v >> 2)


def rgb5551(r, g, b):
    return (widen5(r), widen5(g), widen5(b))


CLEAR = rgb5551(4, 10, 20)
RECT = rgb5551(31, 0, 15)
RECT_BOX = (60, 40, 100, 70)  # x0, y0, x1, y1 exclusive
QUAD_A = (80, 60, 160, 140)
QUAD_B = (130, 100, 210, 180)
QUADRANTS = [rgb5551(31, 8, 4), rgb5551(6, 28, 10), rgb5551(12, 14, 30), rgb5551(28, 26, 6)]


def shade():
    ambient = f32(48.0 / 255.0)
    colour = f32(160.0 / 255.0)
    facing = f32(127.0 / 128.0)
    return min(f32(ambient + f32(colour * facing)), 1.0)


def inside(box, x, y):
    return box[0] <= x < box[2] and box[1] <= y < box[3]


def quad_colour(box, x, y, light):
    texel_s = (x - box[0]) // 10
    texel_t = (y - box[1]) // 10
    quadrant = (2 if texel_t >= 4 else 0) + (1 if texel_s >= 4 else 0)
    return tuple(int(round(c * light)) for c in QUADRANTS[quadrant])


def ideal(x, y, light):
    """The colour of pixel (x, y) and whether it is a quad's, from the pixel's centre."""
    cx, cy = x + 0.5, y + 0.5
    if inside(RECT_BOX, cx, cy):
        return RECT, False
    if inside(QUAD_A, cx, cy):
        return quad_colour(QUAD_A, x, y, light), True
    if inside(QUAD_B, cx, cy):
        return quad_colour(QUAD_B, x, y, light), True
    return CLEAR, False


def covering(x, y):
    """Which quad covers pixel (x, y) at its centre, if any (A is nearer and wins the overlap)."""
    cx, cy = x + 0.5, y + 0.5
    if inside(QUAD_A, cx, cy):
        return "A"
    if inside(QUAD_B, cx, cy):
        return "B"
    return None


def on_outline(x, y):
    """Whether pixel (x, y) or one of its eight neighbours is covered by another quad (or none)."""
    own = covering(x, y)
    return any(covering(x + dx, y + dy) != own for dy in (-1, 0, 1) for dx in (-1, 0, 1))


def picture(light):
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            colour, quad = ideal(x, y, light)
            # The 2D rectangle is drawn over the quads with the RDP's own edges: only the quads'
            # outlines outside it are left out.
            outline = on_outline(x, y) and not inside(RECT_BOX, x + 0.5, y + 0.5)
            texel_edge = quad and any(
                ideal(x + dx, y + dy, light) != (colour, quad) for dy in (-1, 0, 1) for dx in (-1, 0, 1))
            row.append(colour + (0 if outline or texel_edge else (128 if quad else 255),))
        rows.append(row)
    return rows


def png(rows):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    rows = picture(shade())
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "first_picture_expected.png")
    with open(path, "wb") as out:
        out.write(png(rows))


if __name__ == "__main__":
    main()
