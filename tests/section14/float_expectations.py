#!/usr/bin/env python3
"""Expected scales of section 14's growing objects, worked out step by step as the game does them.

Each double step is a Python float operation and each rounding to single precision goes through
struct, as the console rounds (to nearest). The constants are the synthetic ones the tests plant
(kind 523's step D2 = 0.3; kind 520's growth end E4 = 0.9 and step E5 = 0.3, from 0.5) and must
stay equal to the tests' values.

Run: python3 tests/section14/float_expectations.py
"""

import struct


def single(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def bits(x):
    return '0x%08X' % struct.unpack('<I', struct.pack('<f', x))[0]


def kind523_growth(frames, step=0.3):
    scale, out = 0.0, []
    for _ in range(frames):
        if scale < 1.0:
            scale = single(scale + step)
        out.append(scale)
    return out


def kind520_growth(frames, start=0.5, end=0.9, step=0.3):
    scale, out = start, []
    for _ in range(frames):
        scale = single(scale + step) if end > scale else 1.0
        out.append(scale)
    return out


print('kind 523:', ', '.join(bits(x) for x in kind523_growth(5)))
print('kind 520:', ', '.join(bits(x) for x in kind520_growth(4)))
