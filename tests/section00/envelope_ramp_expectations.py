#!/usr/bin/env python3
"""Expected results of the envelope ramp arithmetic for envelope_ramps_test.cpp, worked step by step
as the algorithm is written: the rate in double precision, the volume in single precision (each
step rounded to f32). The constants are the synthetic game data the test plants."""
import math
import struct


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


LOG_TABLE = [math.log2(1 + j / 8) for j in range(8)]
UNIT, STEP_SCALE, HIGH, SHRINK, LOW, INDEX_SCALE = 1.0, 4096.0, 2.0, 0.5, 1.0, 8.0
LOG_SCALE, LOG_DIVISOR, ONE, FRACTION_SCALE = 3.0, 8192.0, 1.0, 65536.0


def trunc(x):
    return int(x)


def ramp_rate(v, t, n):
    if n == 0:
        return (0x7FFF, 0xFFFF) if not t < v else (0, 0)
    inv = UNIT / n
    if t < UNIT:
        t = UNIT
    if v <= 0:
        v = UNIT
    r = t / v
    p = trunc(STEP_SCALE * inv)
    e = 0
    m = abs(r)
    while m >= HIGH:
        m = m * SHRINK
        e += 1
    while m < LOW:
        m = m + m
        e -= 1
    m = math.copysign(m, r)
    i = trunc(m * INDEX_SCALE)
    x = (e + LOG_TABLE[i - 8]) * LOG_SCALE / LOG_DIVISOR
    base = x + ONE
    a = ONE
    while p:
        if p & 1:
            a = a * base
        p >>= 1
        if p:
            base = base * base
    for _ in range(3):
        a = a * a
    s = trunc(a) & 0xFFFF
    s = s - 0x10000 if s >= 0x8000 else s
    frac = trunc((a - f32(s)) * FRACTION_SCALE) & 0xFFFF
    return s, frac


def ramp_volume(v, n, h, l):
    k = n >> 3
    if k == 0:
        return f32(v)
    x = f32(f32(l + h * 65536) * f32(1 / 65536))
    a = f32(1.0)
    for _ in range(32):
        if k & 1:
            a = f32(a * x)
        k >>= 1
        if k == 0:
            break
        x = f32(x * x)
    return f32(f32(v) * a)


for v, t, n in [(1000.0, 8000.0, 160), (8000.0, 100.0, 64), (0.0, 0.5, 8), (3.0, 5.0, 4096)]:
    s, frac = ramp_rate(v, t, n)
    print(f'RateCase{{{v}, {t}, {n}, {s}, 0x{frac:04X}}},')
for v, n, h, l in [(12345.0, 40, 0, 0xF000), (777.0, 24, 1, 0x2000), (-640.0, 1000, 0, 0xFFF0)]:
    print(f'VolumeCase{{{v}f, {n}, {h}, 0x{l:04X}, 0x{struct.unpack("<I", struct.pack("<f", ramp_volume(v, n, h, l)))[0]:08X}}},')
