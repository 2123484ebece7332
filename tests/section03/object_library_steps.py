#!/usr/bin/env python3
# Expected values of the object library tests, each float step rounded to single precision as the
# console's float instructions round it. The game's sine, cosine, arctangent and angle wrap come
# from section 0's model of them (tests/section00/float_expectations.py) on the planting the tests
# share: Taylor terms for the sine and cosine and pi as the degree divisor.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'section00'))
import float_expectations as fe  # noqa: E402
from float_expectations import add, f32, mul, sub  # noqa: E402

# The degree-to-radian doubles the tests plant, one per routine, each different so that a routine
# reading another's shows.
HEADING = 0.017453292519943295  # pi / 180
PITCH = 0.016534698176788384  # pi / 190
HEADING_PITCH = 0.018479956785822313  # pi / 170
AROUND = 0.019634954084936207  # pi / 160


def h(x):
    return '0x%08X' % fe.bits(x)


def radians(degrees, factor):
    return f32(degrees * factor)


def sin_deg(a, factor):
    return fe.sinf(radians(a, factor))


def cos_deg(a, factor):
    return fe.cosf(radians(a, factor))


print('-- velocity from heading: speed, heading -> vx, vz')
for speed, heading in [(7.25, 30.5), (12.5, 200.75), (3.0, 0.0)]:
    print(speed, heading, h(mul(speed, sin_deg(heading, HEADING))), h(mul(speed, cos_deg(heading, HEADING))))

print('-- vertical velocity from pitch: vertical speed, pitch -> vy')
for vspeed, pitch in [(5.5, 350.0), (3.0, 12.25)]:
    print(vspeed, pitch, h(mul(-vspeed, sin_deg(pitch, PITCH))))

print('-- velocity from heading and pitch: speed, heading, pitch -> vx, vy, vz')
for speed, heading, pitch in [(7.25, 30.5, 350.0), (12.5, 200.75, 12.25)]:
    level = cos_deg(pitch, HEADING_PITCH)
    vx = mul(mul(speed, level), sin_deg(heading, HEADING_PITCH))
    vz = mul(mul(speed, level), cos_deg(heading, HEADING_PITCH))
    vy = mul(-speed, sin_deg(pitch, HEADING_PITCH))
    print(speed, heading, pitch, h(vx), h(vy), h(vz))

print('-- fall and land: landing on a surface at height s from y with the fall offset')
for s, y, fall in [(115.3, 120.7, 2.5), (130.1, 120.7, 2.5)]:
    print(s, y, fall, h(sub(sub(f32(s), f32(y)), f32(fall))))

print('-- probe around: P = position + offsets, velocity, radius -> heading, reach, speed, the spots of the probes')
# The last two headings come out of the arctangent as 44.99999 and 315.0: one of their turns
# reaches 360 exactly, which wraps to 0.
NEAR_40 = fe.from_bits(fe.bits(40.0) - 122)  # 39.999535
for p, v, radius in [((210.0, 120.0, -340.0), (40.0, -1.5, 30.0), 100.0), ((-400.0, 50.0, 400.0), (0.0, 0.0, 0.0), 60.0),
                     ((210.0, 120.0, -340.0), (NEAR_40, -1.5, 40.0), 400.0),
                     ((210.0, 120.0, -340.0), (-NEAR_40, -1.5, 40.0), 400.0)]:
    a = fe.atan2_deg360(v[0], v[2])
    s = fe.sqrt(add(mul(v[0], v[0]), mul(v[2], v[2])))
    print('heading', a, 'reach', add(s, radius), 'speed', s)
    for turn in (45.0, 0.0, 315.0):
        t = add(a, turn)
        if t >= 360.0:
            t = sub(t, 360.0)
        q = radians(t, AROUND)
        x = add(add(p[0], v[0]), mul(radius, fe.sinf(q)))
        z = add(add(p[2], v[2]), mul(radius, fe.cosf(q)))
        print('  turn %s at %s: spot %.2f %.2f at height %s' % (turn, t, x, z, add(p[1], v[1])))

print('-- ground tilt: normal -> x angle, z angle, steepest')
for n in [(0.25, 0.875, -0.375)]:
    ax, az, steep = fe.vector_tilt_angles(*n)
    print(n, h(ax), h(az), h(steep))

print('-- angle and pitch to the player: object, player -> angle, pitch')
for o, p in [((10.5, 20.25, -30.75), (110.5, 0.0, 69.25)), ((10.5, 20.25, -30.75), (-89.5, 100.0, -130.75)),
             ((0.0, 0.0, 0.0), (0.0, -60.0, 0.0))]:
    dx, dy, dz = sub(p[0], o[0]), sub(add(p[1], 60.0), o[1]), sub(p[2], o[2])
    across = fe.sqrt(add(mul(dx, dx), mul(dz, dz)))
    print(o, p, h(fe.atan2_deg360(dx, dz)), h(fe.atan2_deg_reverse(dy, across)))

print('-- the turn rule: d = wrap(target - current)')
for current, target in [(350.0, 10.0), (10.0, 350.0), (355.0, 5.0), (3.0, 350.0), (0.1, 180.1)]:
    print(current, target, h(fe.angle_add_wrap360(f32(target), -f32(current))))

print('-- player directions from the origin: player position -> angle, pitch')
for p in [(50.0, -60.0, 0.0), (-50.0, -60.0, 0.0), (0.0, -60.0, 50.0), (0.0, -10.0, 50.0)]:
    dx, dy, dz = f32(p[0]), add(f32(p[1]), 60.0), f32(p[2])
    across = fe.sqrt(add(mul(dx, dx), mul(dz, dz)))
    print(p, h(fe.atan2_deg360(dx, dz)), h(fe.atan2_deg_reverse(dy, across)))
