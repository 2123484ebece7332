#!/usr/bin/env python3
"""Expected results of the steering cases of driving_test.cpp, worked out step by step as the
driving model states them: single-precision steps in float32, the products of the stick and the
section's constants in double precision rounded to float once, the literals single. Prints the
float results as hexadecimal bit patterns for the test's table. A single step is the double
result of two singles rounded to single, which is the single operation's result for + - * /."""
import struct


def f32(x):
    return struct.unpack("<f", struct.pack("<f", float(x)))[0]


def bits(x):
    return "0x%08X" % struct.unpack("<I", struct.pack("<f", f32(x)))[0]


def wrap(a, b):
    s = f32(f32(a) + f32(b))
    if s >= f32(360.0):
        s = f32(s - f32(360.0))
    elif s < f32(0.0):
        s = f32(s + f32(360.0))
    return s


def side(facing, heading):
    d = wrap(facing, -f32(heading))
    if d < 0 or d > 360:
        return 0
    return 1 if d < 180 else -1


def gap(facing, heading):
    s = side(facing, heading)
    if s == 1:
        return f32(facing - heading) if heading <= facing else f32(f32(facing + f32(360.0)) - heading)
    if s == -1:
        return f32(heading - facing) if heading > facing else f32(f32(heading + f32(360.0)) - facing)
    return f32(0.0)


K = {
    "steep_road": 0.05, "steep_off": 0.07, "walls": 0.11, "walls_off": 0.13, "steer": 0.17,
    "road60": 1.1, "road90": 1.3, "road_more": 1.7, "off60": 0.9, "off90": 0.7, "off_more": 0.5,
    "counter": 0.3, "brake_road": 2.1, "brake_off": 2.3, "drift_road60": 2.9, "drift_road_more": 3.1,
    "drift_off60": 3.7, "drift_off_more": 4.1, "follow_road60": 4.3, "follow_road_more": 4.7,
    "follow_off60": 5.3, "follow_off_more": 5.9, "pull_cpu": 3.0, "pull_human": 20.0,
}


def flat_amount(sx, drive_sq):
    return f32(float(-sx) * K["steer"] * float(f32(f32(drive_sq) / f32(40.0))))


def flat_turn(a, g, road=True):
    if road:
        factor = K["road60"] if g < 60 else K["road90"] if g < 90 else K["road_more"]
    else:
        factor = K["off60"] if g < 60 else K["off90"] if g < 90 else K["off_more"]
    return f32(float(a) * factor)


def case_straight():
    # Course 0, road, no wall, not sliding: sx 40, facing 100, heading 90, drive 5.5.
    facing, heading, drive = f32(100.0), f32(90.0), f32(5.5)
    g = gap(facing, heading)
    drive_sq = f32(drive * drive)
    a = flat_amount(40, drive_sq)
    facing = wrap(facing, flat_turn(a, g))
    print("straight: facing", bits(facing), "steer", bits(a), "drive_sq", bits(drive_sq))


def case_drift(pull):
    # As above, sliding (slide 2.5) with the previous steer 0.2: counter-steer, drift, pull.
    facing, heading, drive, slide = f32(100.0), f32(90.0), f32(5.5), f32(2.5)
    g = gap(facing, heading)
    drive_sq = f32(drive * drive)
    a = flat_amount(40, drive_sq)
    facing = wrap(facing, flat_turn(a, g))
    a = f32(float(a) + (float(-40) * K["counter"]) / float(f32(-slide)))
    s = side(facing, heading)
    heading = wrap(heading, f32(s * K["drift_road60" if g < 60 else "drift_road_more"]))
    heading = wrap(heading, f32((s * K[pull]) / float(drive)))
    s2 = side(facing, heading)
    if not (s2 in (1, -1) and s2 == s):
        heading = facing
    print("drift", pull, ": facing", bits(facing), "heading", bits(heading), "steer", bits(a), "side", s, "after", s2)


def case_steep(sx, drive, brake, limit):
    t = f32(float(-sx) * K["steep_road"] * float(f32(f32(7.0) / f32(f32(drive) - f32(brake)))))
    t = f32(min(max(t, -limit), limit))
    print("steep road", sx, limit, ": facing", bits(wrap(f32(100.0), t)))


def case_steep_off(sx):
    t = f32(float(-sx) * K["steep_off"])
    print("steep off-road", sx, ": facing", bits(wrap(f32(100.0), t)))


def case_walls(sx, road):
    a = f32(float(-sx) * K["walls"])
    t = a if road else f32(float(-sx) * K["walls_off"])
    print("walls", "road" if road else "off-road", ": facing", bits(wrap(f32(100.0), t)), "steer", bits(a))


def case_turn_loss():
    # Facing 100, heading 10: a gap of 90 costs 0.25 of drive 5.5.
    g = gap(f32(100.0), f32(10.0))
    drive = f32(f32(5.5) - f32(g / f32(360.0)))
    print("turn loss: gap", bits(g), "drive", bits(drive), "drive_sq", bits(drive * drive))


case_straight()
case_drift("pull_human")
case_drift("pull_cpu")
case_steep(50, 6.0, 1.0, 6.0)
case_steep(-50, 6.0, 1.0, 3.0)
case_steep(-30, 6.0, 1.0, 6.0)
case_steep_off(20)
case_walls(33, True)
case_walls(33, False)
case_turn_loss()
