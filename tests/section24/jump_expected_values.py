#!/usr/bin/env python3
"""The jumping target's 40-tick cycle in single precision, each step as the game takes it.

From jump timer 40 and vertical speed 8.0 at height 100.0, with the fall step 0.8 and the bounds
+4.0 and -4.0 of the hittable test (the doubles the test plants): prints, for each tick of the
air (timers 22 down to 2), the height's bits after the tick and the hittable flag.
"""
import struct


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def bits(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


y, v, timer = f32(100.0), f32(8.0), 40
for tick in range(1, 41):
    t = timer
    timer = t - 1
    if 2 <= t <= 22:
        magnitude = v if not v < 0.0 else f32(-v)
        y = f32(y + f32(v * magnitude))
        v = f32(float(v) - 0.8)
        hittable = 1 if (float(v) > 4.0 or float(v) < -4.0) else 0
        print(f"tick {tick:2d} timer {t:2d}: y 0x{bits(y):08X} v 0x{bits(v):08X} hittable {hittable}")
    elif timer <= 0:
        timer, v = 40, f32(8.0)
        print(f"tick {tick:2d}: rearmed")
