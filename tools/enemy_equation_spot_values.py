#!/usr/bin/python3
"""Expected single-precision results of the trigonometric enemy equation kinds, each double and
float step done as the kinds are defined, for the spot-value tables of the equation tests (the
second table: the wave whose amplitude steps, kind 8):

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


# Kind 8: sin(s*phi(u)) * (u*A2 + A) + off, from its start (u = 0) to the game's end. Where the sine
# does not turn inside the tick the value takes the sine's shape from one end to the other; where it
# turns, the product held within the two ends and the value at the turn.
def shrinking_wave(phase, rate, A, A2, off, end, u):
    def angle(at):
        return s * (phase + at * rate)

    def wave(at):
        return math.sin(angle(at)) * (at * A2 + A) + off

    start = wave(0.0)
    first, last = angle(0.0), angle(1.0)
    turns = []
    k = math.ceil((min(first, last) - PI / 2.0) / PI)
    while PI / 2.0 + k * PI <= max(first, last):
        at = (PI / 2.0 + k * PI - first) / (last - first)
        if 1e-9 < at < 1.0 - 1e-9:
            turns.append(wave(at))
        k += 1
    if not turns:
        rise = math.sin(last) - math.sin(first)
        return f32(start + (end - start) * ((math.sin(angle(u)) - math.sin(first)) / rise))
    low = min([start, end] + turns)
    high = max([start, end] + turns)
    return f32(min(max(wave(u), low), high))


print()
waves = [
    # name, phase, rate, A, A2, off, end (the game's float at u = 1), u
    ("growing wave", 30.0, 15.0, 2.5, 0.75, 1.25, f32(math.sin(s * 45.0) * 3.25 + 1.25), 0.4),
    ("shrinking onto its peak", 240.0, 30.0, 37.0, -1.0, -50.0, f32(-86.0001297), 0.9),
    ("growing over its peak", 60.0, 60.0, 4.0, 2.0, 0.5, f32(math.sin(s * 120.0) * 6.0 + 0.5), 0.7),
]
for name, ph, ra, a, a2, of, end, u in waves:
    print('{"%s", %s, %s, %s, %s, %s, 0x%08X, %s, 0x%08X},' % (name, ph, ra, a, a2, of, bits(end), repr(u),
                                                          bits(shrinking_wave(ph, ra, a, a2, of, end, u))))
