#!/usr/bin/env python3
"""The effects' scales, step by step as the game rounds them: each scale step in double precision
from the single value, rounded back to single; the model scale the ticks left times M in double,
rounded to single. Prints the bits the effect tests expect for K = 0.1 and M = 0.3."""
import struct


def single(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def bits(x):
    return '0x%08X' % struct.unpack('<I', struct.pack('<f', x))[0]


K, M = 0.1, 0.3
for sign, name in ((1, 'rising'), (-1, 'sinking')):
    scale = single(2.0)
    rows = []
    for update in range(1, 7):
        scale = single(scale + sign * K)
        rows.append('%s/%s' % (bits(scale), bits(single((7 - update) * M))))
    print(name, ', '.join(rows))
