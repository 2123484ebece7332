#!/usr/bin/env python3
# Expected values of the one-off effects' tests, each float step rounded to single precision as the
# console's float instructions round it, and the double steps kept in double precision until their
# one rounding back. The game's cosine and angle wrap come from section 0's model of them
# (tests/section00/float_expectations.py) on the planting the tests share.
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'section00'))
import float_expectations as fe  # noqa: E402
from float_expectations import f32, sub  # noqa: E402

# The doubles the tests plant.
FACTOR_B = 1.1
SWELL_RADIANS = math.pi / 180.0
SWELL_APPROACH = 0.3
SWELL_SHRINK = 0.07


def h(x):
    return '0x%08X' % fe.bits(x)


print('-- effect B: scale -> the record scale, scale x factor in double precision')
for scale in [1.7]:
    print(scale, h(f32(f32(scale) * FACTOR_B)), 'single precision would give', h(fe.mul(f32(scale), f32(FACTOR_B))))

print('-- pulse: animation time -> part scale')
for t in [0.0, 12.0, 23.5, 24.0, 36.0, 47.25]:
    t = f32(t)
    if t >= 24.0:
        t = sub(48.0, t)
    print(h(fe.div(t, 24.0)))

print('-- swell from record scale 0.4 toward 1.25: tick, counter, part scale, record scale')
scale = f32(0.4)
target = f32(1.25)
c = 0
for tick in range(1, 19):
    c = fe.trunc_w(fe.angle_add_wrap360(f32(c), 5.0))
    part = fe.cosf(f32(c * SWELL_RADIANS))
    if c < 60:
        scale = f32(scale + sub(target, scale) * SWELL_APPROACH)
    else:
        scale = f32(scale - target * SWELL_SHRINK)
    print(tick, c, h(part), h(scale))
