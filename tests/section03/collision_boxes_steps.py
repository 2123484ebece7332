#!/usr/bin/env python3
# Expected faces of the collision-box tests: the box corners placed by position and scale (exact
# in single precision for these integers) and the kernel's plane through corners 0, 1 and 2, each
# coefficient worked in double, divided by the planted divisor and truncated toward zero.
import math

DIVISOR = 100.0
# The box's coordinates: x min, x max, y min, y max, z min, z max.
COORDS = [-20, 30, 5, 40, -10, 50]
# Per face, per corner, the coordinate index of x, y and z.
FACES = [
    [(0, 2, 4), (1, 2, 4), (1, 2, 5), (0, 2, 5)],  # bottom
    [(0, 3, 4), (0, 3, 5), (1, 3, 5), (1, 3, 4)],  # top
    [(0, 2, 4), (0, 3, 4), (0, 3, 5), (0, 2, 5)],  # x min side
    [(1, 2, 4), (1, 2, 5), (1, 3, 5), (1, 3, 4)],  # x max side
    [(0, 2, 4), (1, 2, 4), (1, 3, 4), (0, 3, 4)],  # z min side
    [(0, 2, 5), (0, 3, 5), (1, 3, 5), (1, 2, 5)],  # z max side
]
POSITION = (100.0, 200.0, 300.0)
SCALE = (1.0, 2.0, 3.0)


def plane(p1, p2, p3):
    (x1, y1, z1), (x2, y2, z2), (x3, y3, z3) = p1, p2, p3
    k = DIVISOR
    nx = (y1 * (z2 - z3) + y2 * (z3 - z1) + y3 * (z1 - z2)) / k
    ny = (z1 * (x2 - x3) + z2 * (x3 - x1) + z3 * (x1 - x2)) / k
    nz = (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2)) / k
    d = y1 * (x3 * z2 - x2 * z3) / k + x1 * (y2 * z3 - y3 * z2) / k + z1 * (x2 * y3 - x3 * y2) / k
    return [math.trunc(v) for v in (nx, ny, nz, d)]


for n, face in enumerate(FACES):
    corners = [tuple(COORDS[c[a]] * SCALE[a] + POSITION[a] for a in range(3)) for c in face]
    print(n, corners, plane(*corners[:3]))

# The shadow test's box: its top x 250..8400, z -110..40 at y 120, and its bottom at y 100.
print('shadow box top', plane((250.0, 120.0, -110.0), (250.0, 120.0, 40.0), (8400.0, 120.0, 40.0)))

# A shadow caster 2.5 below that top (its probe 5 above still finds it), size 1.6, each float
# step rounded to single precision.
import struct


def f(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def hex_bits(x):
    return '0x%08X' % struct.unpack('<I', struct.pack('<f', x))[0]


height = -2.5
print('shadow model', hex_bits(f(f(1000.0 - height) / 1000.0)), 'record',
      hex_bits(f(f(f(800.0 - height) * f(1.6)) / 800.0)))
