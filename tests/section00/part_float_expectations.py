#!/usr/bin/env python3
"""Expected float bits of the pooled-model advance and the image-part draw, each step rounded to
single precision as the game's float instructions round it (a sum, difference, product or
quotient of two singles worked in double and then rounded is the correctly rounded single)."""
import struct


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def bits(x):
    return '0x%08X' % struct.unpack('<I', struct.pack('<f', x))[0]


def advance(time, step, length, hold):
    t = f32(f32(time) + f32(step))
    if t >= length:
        return f32(t - f32(step)) if hold else 0.0
    return t


# Held at the end: the time goes back by the step, which differs from the time before it.
time, step = f32(0.1), f32(30.0)
print('hold', bits(time), bits(step), '->', bits(advance(time, step, 30, True)))
print('loop', bits(time), bits(step), '->', bits(advance(time, step, 30, False)))
print('exactly the length', bits(f32(29.5)), bits(f32(0.5)), '->', bits(advance(f32(29.5), f32(0.5), 30, True)))
print('below', bits(f32(10.25)), bits(f32(0.5)), '->', bits(advance(f32(10.25), f32(0.5), 30, False)))


def rectangle_scale(scale):
    return f32(1024.0 / f32(1024.0 / f32(scale)))


def draw(x, y, origin_x, origin_y, scale_x, scale_y):
    sx, sy = f32(scale_x), f32(scale_y)
    return (f32(f32(x) - f32(origin_x * sx)), f32(f32(y) - f32(origin_y * sy)), rectangle_scale(sx),
            rectangle_scale(sy))


def from_bits(word):
    return struct.unpack('<f', struct.pack('<I', word))[0]


# The second scale x is one whose round trip through the rectangle step loses its last bit.
for values in [(100.5, 60.25, 0, 0, 1.0, 1.0), (100.3, 60.7, 12, -5, from_bits(0x4044AA45), 0.7)]:
    print('draw', values, [bits(v) for v in draw(*values)])
