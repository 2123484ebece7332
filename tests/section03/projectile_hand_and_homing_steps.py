#!/usr/bin/env python3
# Expected values of the homing shot, puff, jab and grab tests: each float step rounded to single
# precision as the console's float instructions round it, each double step in double. The game's
# sine, cosine, arctangent, square root and angle wrap come from section 0's model of them
# (tests/section00/float_expectations.py) on the planting the tests share.
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'section00'))
import float_expectations as fe  # noqa: E402
from float_expectations import add, f32, mul, sub  # noqa: E402

# The doubles the tests plant, each different so that a routine reading another's shows.
WEAVE = math.pi / 175
PUFF_GROWTH = 0.3
PUFF_FADE = 4.5
PUFF_SHRINK = 0.2
JAB101_STEP = 0.1
JAB101_RADIANS = math.pi / 185
JAB103_STEP = 0.15
JAB103_RADIANS = math.pi / 195
GRAB_EFFECT_RADIANS = math.pi / 165
GRAB_HOLD_RADIANS = math.pi / 155


def h(x):
    return '0x%08X' % fe.bits(x)


def sin_deg(a, factor):
    return fe.sinf(f32(a * factor))


def cos_deg(a, factor):
    return fe.cosf(f32(a * factor))


wrap = fe.angle_add_wrap360

print('-- weave: phase before, base pitch -> phase, flown pitch')
for phase, base in [(0, 10.5), (280, 350.25), (320, 5.75), (100, 0.0)]:
    p = math.trunc(wrap(float(phase), 40.0))
    print(phase, base, p, h(wrap(base, mul(30.0, sin_deg(p, WEAVE)))))

print('-- weave in a slice: native phase, sample base -> flown pitch')
for phase, base in [(123.5, 7.25)]:
    print(phase, base, h(wrap(base, mul(30.0, sin_deg(phase, WEAVE)))))

print('-- homing: shot, target, heading, base pitch, turn -> heading, base pitch')
for shot, target, heading, base, turn in [
        ((10.5, 20.25, -30.75), (110.5, 80.25, 69.25), 10.25, 3.5, 1.0),  # right, above
        ((10.5, 20.25, -30.75), (-89.5, -40.25, 69.25), 10.25, 3.5, 1.5),  # left, below
        ((0.0, 0.0, 0.0), (0.0, 0.0, -500.0), 0.0, 0.0, 1.0),  # exactly behind
        ((0.0, 0.0, 0.0), (300.0, 0.0, 400.0), 0.5, 359.0, 1.0),  # a base pitch wrapping up
]:
    dx, dy, dz = sub(target[0], shot[0]), sub(target[1], shot[1]), sub(target[2], shot[2])
    bearing = fe.atan2_deg360(dx, dz)
    off = wrap(bearing, -heading)
    new_heading = wrap(heading, -turn if off >= 180.0 else turn)
    level = fe.sqrt(add(mul(dz, dz), mul(dx, dx)))
    elevation = fe.atan2_deg_reverse(dy, level)
    off_pitch = wrap(elevation, -base)
    new_base = wrap(base, -2.0 if off_pitch >= 180.0 else 2.0)
    print(shot, target, heading, base, turn, 'off', h(off), 'heading', h(new_heading), 'off pitch', h(off_pitch),
          'base', h(new_base))

print('-- puff: scale, model scale -> scale, model scale (when fading), release')
for scale, model in [(0.1, 1.0), (4.25, 0.9), (4.75, 0.25), (4.75, 0.24)]:
    scale, model = f32(scale), f32(model)
    s = f32(scale + (5.0 - scale) * PUFF_GROWTH)
    line = [scale, model, h(s)]
    if s > PUFF_FADE:
        m = f32(model + -model * PUFF_SHRINK)
        line += [h(m), PUFF_SHRINK > m]
    print(*line)

print('-- puff in a slice: scale, model scale, growth and shrink for the slice -> scale, model scale')
for scale, model, growth, shrink in [(4.75, 0.25, 0.125, 0.0625)]:
    print(scale, model, h(f32(scale + (5.0 - scale) * growth)), h(f32(model + -model * shrink)))

print('-- jab model scale: before, step -> after')
for before, step in [(1.0, JAB101_STEP), (1.0, JAB103_STEP), (0.3, JAB101_STEP)]:
    print(before, step, h(f32(f32(before) - step)))

print('-- jab end effect: position, heading, factor -> x, z')
for pos, heading, factor in [((100.5, 20.0, -50.25), 30.5, JAB101_RADIANS), ((100.5, 20.0, -50.25), 30.5,
                                                                           JAB103_RADIANS)]:
    x = add(pos[0], mul(30.0, sin_deg(heading, factor)))
    z = add(pos[2], mul(30.0, cos_deg(heading, factor)))
    print(pos, heading, h(x), h(z))

print('-- grab tip effect: position, heading, reach -> x, z')
for pos, heading, reach in [((-40.5, 12.0, 60.25), 75.5, 150.0)]:
    tip = sub(reach, 18.0)
    x = add(pos[0], mul(sin_deg(heading, GRAB_EFFECT_RADIANS), tip))
    z = add(pos[2], mul(cos_deg(heading, GRAB_EFFECT_RADIANS), tip))
    print(pos, heading, reach, h(x), h(z))

print('-- grab hold: position, heading, reach -> x, z')
for pos, heading, reach in [((-40.5, 12.0, 60.25), 75.5, 400.0), ((-40.5, 12.0, 60.25), 200.25, 380.0)]:
    x = add(pos[0], mul(sin_deg(heading, GRAB_HOLD_RADIANS), reach))
    z = add(pos[2], mul(cos_deg(heading, GRAB_HOLD_RADIANS), reach))
    print(pos, heading, reach, h(x), h(z))

print('-- grab tip at heading 0 from the origin: reach -> z (x is 0)')
for reach in [18.0, 31.0, 80.0, 150.0, 220.0, 290.0, 360.0, 380.0, 400.0, 0.0]:
    print(reach, h(mul(cos_deg(0.0, GRAB_EFFECT_RADIANS), sub(reach, 18.0))))

print('-- grab hold at heading 0 from the origin: reach -> z')
for reach in [125.5]:
    print(reach, h(mul(cos_deg(0.0, GRAB_HOLD_RADIANS), reach)))
