#!/usr/bin/env python3
"""Expected floats of section 19's defeated creatures, worked out step by step as the game does them.

Each double step is a Python float operation and each rounding to single precision goes through
struct, as the console rounds (to nearest). The constants are the synthetic ones the tests plant
(K1 = 0.2, K2 = 0.375, from scales x 1.25 and y 0.75) and must stay equal to the tests' values.

Run: python3 tests/section19/float_expectations.py
"""

import struct


def single(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def bits(x):
    return '0x%08X' % struct.unpack('<I', struct.pack('<f', x))[0]


def defeat(k1=0.2, k2=0.375, sx=1.25, sy=0.75, part=1.0):
    rows = []
    while part > k1:
        sx = single(sx + k2 * (k2 - sx))
        sy = single(sy + single(3.0 - sy) * k1)
        part = single(part - k1)
        rows.append((sx, sy, part))
    return rows


for sx, sy, part in defeat():
    print(bits(sx), bits(sy), bits(part))
