#!/usr/bin/env python3
# Expected values of the player tests, each float step rounded to single precision as the console's
# float instructions round it (double steps stay double); the shared steps are player_float_math.py.
import math

from player_float_math import atan2_deg360, cos_deg, f, hex_bits, sin_deg, wrap


# Velocity from speed 12.5 along heading 30 (the factor at the velocity routine's address).
speed = 12.5
print('velocity heading 30: x', hex_bits(f(sin_deg(30.0) * speed)), 'z', hex_bits(f(cos_deg(30.0) * speed)),
      'unit x', hex_bits(sin_deg(30.0)), 'unit z', hex_bits(cos_deg(30.0)))
# The 3D velocity at heading 200, pitch 20: the vertical from -speed.
s, c, p = sin_deg(200.0), cos_deg(200.0), sin_deg(20.0)
print('velocity 3d: x', hex_bits(f(s * speed)), 'z', hex_bits(f(c * speed)), 'y', hex_bits(f(p * -speed)),
      'unit y', hex_bits(-p))
# The float mode's vertical: sin(pitch) * -10.
print('vertical pitch 270', hex_bits(f(sin_deg(270.0) * -10.0)), 'pitch 90', hex_bits(f(sin_deg(90.0) * -10.0)))

# Gravity 2.5 from 3.1 and the light gravity 1.5 from 3.1.
print('gravity', hex_bits(f(f(3.1) - f(2.5))), 'light', hex_bits(f(f(3.1) - f(1.5))))

# Speed drive: 7.3 toward 17 by 6 with drift -1.25.
print('drive up', hex_bits(f(f(f(7.3) + 6.0) + f(-1.25))))
# Ground braking at level 0 from 31.7 by 30 passes the resting speed 2, and lands on it.
print('brake', f(f(31.7) - 30.0), '< 2')

# Float steering: heading 10 toward stick 100, a third per tick, three ticks.
h = f(10.0)
for _ in range(3):
    d = wrap(100.0, -h)
    if d >= 180.0:
        d = f(d - 360.0)
    h = wrap(h, f(d / 3.0))
    print('float heading', hex_bits(h), h)

# The object push: 20 along heading 90 from x 4.5, z -3.25.
px, pz = f(20.0 * sin_deg(90.0)), f(20.0 * cos_deg(90.0))
print('push step', hex_bits(px), hex_bits(pz), 'after one', hex_bits(f(4.5 + px)), hex_bits(f(-3.25 + pz)))

# The support carry after a capture with the player 60 along +x of an object at heading 0 (angle
# 90, distance 60): the object turned to 30 and moved to (110, 50, 190).
angle = wrap(atan2_deg360(60.0, 0.0), -0.0)
a = f(30.0 + angle)
print('captured angle', angle, 'carry x', hex_bits(f(110.0 + f(60.0 * sin_deg(a)))), 'z',
      hex_bits(f(190.0 + f(60.0 * cos_deg(a)))))

# The point ahead of an attack: heading 90 from (10, 0, 20).
print('ahead', hex_bits(f(10.0 + f(70.0 * sin_deg(90.0)))), hex_bits(f(20.0 + f(70.0 * cos_deg(90.0)))))

# Ten pushes from the origin.
x, z = 0.0, 0.0
for _ in range(10):
    x, z = f(x + px), f(z + pz)
print('ten pushes', hex_bits(x), hex_bits(z))

# The slide down a slippery slope rising toward +z (normal (0, cos 20, -sin 20) as floats): from z
# 100 at speed -12 along heading 0 the player lands on the plane's height at the snapped z.
ny, nz = f(math.cos(math.radians(20))), f(-math.sin(math.radians(20)))
print('slope normal', hex_bits(ny), hex_bits(nz))
vz = f(cos_deg(0.0) * -12.0)
z = f(100.0 + vz)
print('slide velocity z', hex_bits(vz), 'z', hex_bits(z))
snapped = 5 * int(int(z + 0.5) / 5)
height = f(f(f(f(-0.0 * 0.0) - f(snapped * nz)) + 0.0) / ny)
print('slid to z', z, 'on the grid at', snapped, 'height', hex_bits(height))
print('start height at z 100', hex_bits(f(f(f(f(-0.0 * 0.0) - f(100 * nz)) + 0.0) / ny)))

# The aim: the heading toward the target 50 right and 400 ahead.
print('face target', hex_bits(atan2_deg360(50.0, 400.0)))
