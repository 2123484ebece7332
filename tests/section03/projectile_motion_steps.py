#!/usr/bin/env python3
# Expected values of the projectile motion tests, each float step rounded to single precision as
# the console's float instructions round it, in the order the routines take their steps. The
# game's sine, cosine, arctangent, angle wrap and in-place matrix steps come from section 0's model
# of them (tests/section00/float_expectations.py) on the planting the tests share.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'section00'))
import float_expectations as fe  # noqa: E402
from float_expectations import add, f32, mul, sub  # noqa: E402

# The degree-to-radian doubles the tests plant, one per routine, each different so that a routine
# reading another's shows.
FLIGHT = 0.017453292519943295  # pi / 180
FLIGHT_VERTICAL = 0.016534698176788384  # pi / 190
ANGLES = 0.018479956785822313  # pi / 170
PITCH_VERTICAL = 0.019634954084936207  # pi / 160
PROBE_AHEAD = 0.015707963267948967  # pi / 200


def h(x):
    return '0x%08X' % fe.bits(x)


def sin_deg(a, factor):
    return fe.sinf(f32(a * factor))


def cos_deg(a, factor):
    return fe.cosf(f32(a * factor))


print('-- horizontal velocity: factor, speed, heading, pitch -> vx, vz')
for name, factor in (('flight', FLIGHT), ('angles', ANGLES)):
    for speed, heading, pitch in [(25.0, 30.5, 350.0), (27.0, 200.75, 12.25)]:
        level = mul(speed, cos_deg(pitch, factor))
        print(name, speed, heading, pitch, h(mul(level, sin_deg(heading, factor))),
              h(mul(level, cos_deg(heading, factor))))

print('-- vertical velocity: -(speed or vertical speed) * sin(pitch)')
for name, factor in (('flight', FLIGHT_VERTICAL), ('pitch', PITCH_VERTICAL)):
    for magnitude, pitch in [(7.0, 350.0), (24.0, 12.25)]:
        print(name, magnitude, pitch, h(mul(-magnitude, sin_deg(pitch, factor))))

print('-- move: position + velocity')
for p, v in [(100.1, 0.3), (-7.7, 2.2), (3.3, -0.35)]:
    print(p, v, h(add(f32(p), f32(v))))

print('-- probe ahead: distance, heading -> dx, dz')
for d, heading in [(60.0, 90.0), (60.0, 0.0), (0.0, 37.5)]:
    print(d, heading, h(mul(d, sin_deg(heading, PROBE_AHEAD))), h(mul(d, cos_deg(heading, PROBE_AHEAD))))

print('-- range: a sum whose grouping decides the comparison')
# Position minus launch point per axis; (dy^2 + dx^2) + dz^2 against dy^2 + (dx^2 + dz^2).
dx, dy, dz = f32(1.0), f32(4096.0), f32(0.75)
game = add(add(mul(dy, dy), mul(dx, dx)), mul(dz, dz))
other = add(mul(dy, dy), add(mul(dx, dx), mul(dz, dz)))
print('game', h(game), 'regrouped', h(other), 'limit between', game != other)

print('-- player model point: player position and rotation, model point -> world point')
position = (120.5, -30.25, 64.75)
rotation_x, rotation_y, rotation_z = 20.0, 135.0, 10.0
m = fe.identity()
m = fe.translate_in_place(m, *position)
m = fe.rotate_in_place(m, rotation_y, 'y')
m = fe.rotate_in_place(m, rotation_x, 'x')
m = fe.rotate_in_place(m, rotation_z, 'z')
for row in (17, 2, 27, 4):
    # The tests' rows: (10 * row + 1, -(5 * row) - 2, 3 * row + 7).
    p = (float(10 * row + 1), float(-(5 * row) - 2), float(3 * row + 7))
    print('row', row, ' '.join(h(c) for c in fe.transform_point(m, *p)))

print('-- homing: candidate offsets from the shot -> direction, relative to heading 30')
for dx, dz in [(300.0, 0.0), (0.0, -300.0), (-150.0, 260.0), (200.0, 200.0)]:
    a = fe.atan2_deg360(dx, dz)
    print(dx, dz, h(a), fe.angle_add_wrap360(30.0, -a))

print('-- creators: the player model points 0 to 4 of character 0 under the same placement')
for row in range(5):
    p = (float(10 * row + 1), float(-(5 * row) - 2), float(3 * row + 7))
    print('point', row, ' '.join(h(c) for c in fe.transform_point(m, *p)))

print('-- chained blast of generation 2 from the origin (300.5, 40.25, -120.75), random state 0x1234')
CHAIN = 0.017453292519943295  # pi / 180, the chain's own factor as the tests plant it
state = [0x1234]


def random_below(n):
    state[0] = (state[0] * 549 - 1) & 0xFFFF
    x = state[0]
    if n > 0:
        return (n * x) >> 16
    sx = x - 0x10000 if x >= 0x8000 else x
    if n < 0:
        return int(sx * n / 32768)  # truncated toward zero
    return sx


r1 = random_below(-20)
r2 = random_below(-25)
r3 = random_below(10)
angle = (r1 + 90) * 2
angle = ((angle + 0x8000) & 0xFFFF) - 0x8000
distance = r2 + 100
radians = f32(float(angle) * CHAIN)
x = add(300.5, mul(fe.sinf(radians), float(distance)))
z = add(-120.75, mul(fe.cosf(radians), float(distance)))
print('randoms', r1, r2, r3, 'angle', angle, 'distance', distance, 'x', h(x), 'z', h(z))

print('-- camera turn: eye (30.5, 80.25, -40.75) minus the view-relative position (10.25, 20.5, 60.75)')
d = (sub(30.5, 10.25), sub(80.25, 20.5), sub(-40.75, 60.75))
elevation, heading = fe.vector_to_angles(*d)
print('elevation', h(elevation), 'heading', h(heading))

print('-- view-relative position: world (500.5, 60.25, -70.75) minus the view point (100.1, 20.2, -30.3)')
print(' '.join(h(sub(f32(a), f32(b))) for a, b in ((500.5, 100.1), (60.25, 20.2), (-70.75, -30.3))))

print('-- a lobbed path: each tick gravity (floor -50) then the move, from (10.7, 5.3, -2.9), v (3.3, 20.0, 1.7), g 4.0')
x, y, z = f32(10.7), f32(5.3), f32(-2.9)
vx, vy, vz, g = f32(3.3), 20.0, f32(1.7), 4.0
for tick in range(1, 21):
    vy = sub(vy, g)
    if vy < -50.0:
        vy = -50.0
    x, y, z = add(x, vx), add(y, vy), add(z, vz)
    if tick in (1, 6, 20):
        print('tick', tick, h(x), h(y), h(z), h(vy))
