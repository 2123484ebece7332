#!/usr/bin/env python3
"""The hop's heights and vertical scales tick by tick, each step rounded as the console rounds it:
the gravity, speed and height sums in single precision, the squash sums in double precision stored
back as single. Prints the expected words of heading_hop_test's table for the squash doubles
0.05, 0.1 and 0.0625."""
import struct


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def bits(x):
    return struct.unpack('<I', struct.pack('<f', x))[0]


FALL, LANDING, RECOVERY = 0.05, 0.1, 0.0625
BANDS = [(-10.0, f32(0.1)), (10.0, f32(0.2)), (30.0, f32(0.4)), (50.0, 1.0)]

y, v, g, sy, landed = -34.0, 0.0, f32(0.1), 1.0, 0
rows = []
for tick in range(45):
    in_air = g != 0.0
    if in_air:
        for below, gravity in BANDS:
            if y < below:
                g = gravity
                break
    v = min(f32(v + g), 30.0)
    y = f32(y + v)
    if in_air:
        if y > 72.0:
            y, v, g = 72.0, 0.0, 0.0
        if y > 46.0:
            sy = f32(sy - FALL)
    else:
        landed += 1
        if landed <= 2:
            sy = f32(sy - LANDING)
            y = f32(y + 9.0)
        elif landed <= 5:
            sy = f32(sy + RECOVERY)
            y = f32(y - 9.0)
    rows.append((bits(y), bits(sy)))
print(',\n'.join('{0x%08X, 0x%08X}' % r for r in rows))
