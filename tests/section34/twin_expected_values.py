#!/usr/bin/env python3
"""The twin creature's float steps worked out in single precision, each as its routine's step says:
the stride's speed (the float speed widened, the double acceleration added, rounded back to float;
the brake a float subtraction), the diver's shrink and growth (double steps rounded to float) and
the segments' scales ((10 - index) times the double factor, rounded to float), and the small kinds'
sizes: the glow's fade in and out, the puff's part shrink and object growth, the burst's shrink
from 0.6 and the sized one-shot's row times its factor (each a double step rounded to float), and
the companions' descent on their return (the gap in single precision, eased in double). The
tests plant the
doubles named here and hold the routines to the bits printed."""
import struct


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def bits(x):
    return '0x%08X' % struct.unpack('<I', struct.pack('<f', x))[0]


ACCELERATION = 0.3
speed = f32(10.0)
strides = []
for _ in range(15):
    speed = f32(speed + ACCELERATION)
    strides.append(speed)
for _ in range(5):
    speed = f32(speed - f32(3.0))
    strides.append(speed)
print('stride speeds', [bits(v) for v in strides])

SHRINK = 0.3
GROWTH = 0.3
scale = f32(1.0)
shrinks = []
while True:
    scale = f32(scale - SHRINK)
    shrinks.append(scale)
    if SHRINK >= scale:
        break
growths = []
while scale < 1.0:
    scale = f32(scale + GROWTH)
    growths.append(scale)
print('diver shrink', [bits(v) for v in shrinks], 'growth', [bits(v) for v in growths])

SEGMENT_FACTOR = 0.3
print('segment scales', [bits(f32((10.0 - k) * SEGMENT_FACTOR)) for k in range(8)])

EASING = 0.5
y = f32(2530.0)
sinks = []
while True:
    y = f32(y + f32(480.0 - y) * EASING)
    sinks.append(y)
    if y <= 540.0:
        break
print('rise sink', [bits(v) for v in sinks])

DESCENT = 0.25
y = f32(2100.0)
descent = []
while True:
    y = f32(y + ((330.0 - y) - 10.0) * DESCENT)
    descent.append(y)
    if y <= 340.0:
        break
print('flight descent', [bits(v) for v in descent])

GLOW_GROWTH = 0.3
GLOW_SHRINK = 0.3
scale = f32(0.0)
glow_in = []
while scale < 1.0:
    scale = f32(scale + GLOW_GROWTH)
    glow_in.append(scale)
scale = f32(1.0)
glow_out = []
while True:
    scale = f32(scale - GLOW_SHRINK)
    glow_out.append(scale)
    if GLOW_SHRINK >= scale:
        break
print('glow fade in', [bits(v) for v in glow_in], 'fade out', [bits(v) for v in glow_out])

scale = f32(0.2)
glow_edge = []
while True:
    scale = f32(scale - 0.1)
    glow_edge.append(scale)
    if 0.1 >= scale:
        break
print('glow fade out from 0.2 by 0.1', [bits(v) for v in glow_edge])

PUFF_SHRINK = 0.3
PUFF_GROWTH = 0.3
part = f32(1.0)
size = f32(1.0)
puff_parts = []
puff_sizes = []
while True:
    part = f32(part - PUFF_SHRINK)
    size = f32(size + PUFF_GROWTH)
    puff_parts.append(part)
    puff_sizes.append(size)
    if PUFF_SHRINK >= part:
        break
print('puff part', [bits(v) for v in puff_parts], 'size', [bits(v) for v in puff_sizes])

BURST_SHRINK = 0.05
scale = f32(0.6)
burst = []
for _ in range(3):
    scale = f32(scale - BURST_SHRINK)
    burst.append(scale)
print('burst shrink', [bits(v) for v in burst])

SIZED_FACTOR = 0.3
print('sized one-shot', [bits(f32(row * SIZED_FACTOR)) for row in (0, 3, -2)])

RETURN_FACTOR = 0.3
for name, start, goal, limit in (('companion 0', 2357.0, 307.0, 367.0), ('companion 1', 2172.0, 122.0, 182.0)):
    y = f32(start)
    descent = []
    while True:
        y = f32(y + f32(goal - y) * RETURN_FACTOR)
        descent.append(y)
        if y <= limit:
            break
    print('return descent', name, [bits(v) for v in descent])
