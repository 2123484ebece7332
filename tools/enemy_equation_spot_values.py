#!/usr/bin/python3
"""Expected single-precision results of the trigonometric enemy equation kinds, each double and
float step done as the kinds are defined, for the spot-value table of the equation tests:

    /usr/bin/python3 tools/enemy_equation_spot_values.py
"""
import math
import struct


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def bits(x):
    return struct.unpack('<I', struct.pack('<f', x))[0]


def wrap(x):
    r = math.fmod(f32(x), 360.0)
    if r < 0.0:
        r = f32(r + 360.0)
    return f32(r)


PI = math.acos(-1.0)


def rot(theta, delta, u, a, b):
    if u == 0.0:
        return 0.0, 0.0
    delta = math.remainder(delta, 2.0 * PI)
    phi = theta + (u + 1.0) * delta / 2.0
    if abs(delta) < 1e-4:
        f = u * u
        g = 7.0 - 10.0 * f + 3.0 * f * f
        h = delta * delta
        e = (g * delta * h / 1440.0 + (1.0 - f) * delta / 12.0) * u
        d = (g * (h * h) / 5760.0 + (1.0 - f) * h / 24.0 + 1.0) * u
    else:
        half = delta / 2.0
        sh = math.sin(half)
        d = math.sin(half * u) / sh
        e = (math.cos(half * u) * u * sh - math.cos(half) * math.sin(half * u)) / (2.0 * (sh * sh))
    p = ((u + 1.0) * b / 2.0 + a) * d
    q = -b * e
    return p * math.cos(phi) - q * math.sin(phi), p * math.sin(phi) + q * math.cos(phi)


# One set of coefficients for every case; operands A, B, C are constants 10, 4 and 3.
phase, rate, s, A, off, A2, off2 = 30.0, 15.0, PI / 180.0, 2.5, 1.25, 0.75, -0.5
sp, ss, start = 40.0, 10.0, 7.0
EA, EB, EC = 10.0, 4.0, 3.0


def phi(u):
    return phase + u * rate


cases = [
    ("pitch aim", 4, 0.4, wrap(math.atan2(off2 - EC, math.hypot(off - EA, A - EB)) * -1.0 / s)),
    ("two-piece wave, first piece", 5, 0.4, f32(A * math.sin(s * phi(0.4)) + off)),
    ("two-piece wave, second piece", 5, 0.8, f32(A2 * math.sin(s * (phi(0.8) - ss)) + off2)),
    ("growing wave", 8, 0.4, f32(math.sin(s * phi(0.4)) * (0.4 * A2 + A) + off)),
    ("sine of an operand", 10, 0.4, f32(EB * math.sin(s * EA) + off)),
    ("turning step", 11, 0.4, f32(start + rot(s * phase, s * rate, 0.4, A, 0.0)[1])),
    ("wrapped wave", 22, 0.4, wrap(A * math.sin(s * phi(0.4)) + off)),
    ("cosine wave", 21, 0.4, f32(A * math.cos(s * phi(0.4)) + off)),
    ("turning operand", 24, 0.4, wrap(EA + rot(s * phase, s * rate, 0.4, A, 0.0)[1])),
    ("sine of a sine", 28, 0.4, f32(off + A * math.sin(f32(math.sin(s * phi(0.4)) * sp) * ss))),
    ("cosine of an operand", 35, 0.4, f32(off + A * math.cos(s * EA))),
]
for name, kind, u, value in cases:
    print('{"%s", %d, %s, 0x%08X},' % (name, kind, repr(u), bits(value)))
