#!/usr/bin/env python3
# Expected values of the projectile shot and blast tests, each step rounded as the game rounds it:
# the scale steps of the blasts and the fading shot mix a float with a double coefficient, so
# the float is widened, the step formed in double and the result rounded once to single.
import struct

# The doubles the tests plant in the module's data, each different so that a routine reading
# another's shows.
BLAST_SHRINK = 0.15
BLAST_FLASH_OFF = 0.3
BURST_GROWTH = 0.35
BURST_FADE_FROM = 0.9
BURST_SHRINK = 0.4
BURST_RELEASE_AT = 0.05
FADE_STEP = 0.15
FADING_GROWTH = 0.45


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def h(x):
    return '0x%08X' % struct.unpack('<I', struct.pack('<f', f32(x)))[0]


def shrunk(s, c):
    return f32(s + (-s) * c)


def grown(x, c):
    return f32(x + (1.0 - x) * c)


print('-- kind 85, tick by tick from scale 0.05 and model scale 0.5: scale, model scale, released')
x, s = f32(0.05), f32(0.5)
for tick in range(1, 40):
    x = grown(x, BURST_GROWTH)
    released = False
    if x > BURST_FADE_FROM:
        s = shrunk(s, BURST_SHRINK)
        released = BURST_RELEASE_AT >= s
    print(tick, h(x), h(s), released)
    if released:
        break

print('-- kind 85 inside a slice: the coefficients halved, the tick-end value 0.95')
x, s = f32(0.5), f32(0.04)
print(h(grown(x, BURST_GROWTH / 2)), h(shrunk(s, BURST_SHRINK / 2)))

print('-- kind 90 from scale 0.2 and model scale 1.0: ticks 1 and 20 scale; then per fading tick: scale, model scale')
x, a = f32(0.2), f32(1.0)
for tick in range(1, 40):
    done = False
    if tick > 20:
        if a > 0.0:
            a = f32(a - FADE_STEP)
        else:
            done = True
    x = grown(x, FADING_GROWTH)
    if tick in (1, 20) or tick > 20:
        print(tick, h(x), h(a), 'done' if done else '')
    if done:
        break

print('-- kind 83 shrinking from model scale 0.8: per tick the scale, and whether it stops flashing')
s = f32(0.8)
for tick in range(1, 8):
    s = shrunk(s, BLAST_SHRINK)
    print(tick, h(s), BLAST_FLASH_OFF > s)
