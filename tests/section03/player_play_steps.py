#!/usr/bin/env python3
# Expected values of the scripted play (player_play_test.cpp) from its start to the stop after the
# landing, each float step rounded to single precision as the console rounds it; the landing factor
# is a double step. Ticks count from 1; the input is the test's: 20 ticks at rest, 12 walking with
# the stick fully toward +x, one tick walking with A pressed, 27 walking, then at rest.
from player_float_math import atan2_deg360, cos_deg, f, hex_bits, sin_deg, wrap

LEVEL_SPEEDS = [0, 5, 9, 14, 19]
TOP = float(LEVEL_SPEEDS[4])
JUMP, GRAVITY, TERMINAL = 23.5, 2.5, -55.0
LANDING_FACTOR = 0.65  # a double of the module's data
LAND_LENGTH, STEP = 9.0, 3.0  # the landing animation (held) and the default animation step

LEDGE, PIT_FLOOR = 400.0, -200.0
KNOCK_BACK = float(LEVEL_SPEEDS[3])
HIT_TICK, HIT_DIRECTION = 100, 90.0
HURT_LANDING_LENGTH, ITEM_LENGTH, ATTACK_FRAME = 12.0, 30.0, 18.0
RETURN_AFTER = 17  # the pit fall's ticks after the fade starts

REST, WALK, JUMP_INPUT, ITEM_INPUT = (0, 0, False, False), (60, 0, False, False), (60, 0, True, False), \
    (0, 0, False, True)
SCRIPT = ([REST] * 20 + [WALK] * 12 + [JUMP_INPUT] + [WALK] * 27 + [REST] * 15 + [ITEM_INPUT] + [REST] * 73 +
          [WALK] * 74)

x, y, z = f(-900.0), 0.0, f(35.0)
speed = heading = vy = takeoff = 0.0
state, airborne, grounded = 1, False, True
time = 0.0  # the animation time of the states that wait for their animation
attacks, health, hit, phase, counter = 0, 6, 1, 0, 0


def floor_at(px):
    # The mesh query looks the point up on its grid of 5 units, halves rounded up.
    return 0.0 if 5 * (int(px + 0.5) // 5) <= LEDGE else PIT_FLOOR


def stick_level(sx, sz):
    m = f(f(f(sx * sx) + f(sz * sz)) ** 0.5)
    return 0 if m < 10 else 1 if m < 20 else 2 if m < 30 else 3 if m < 50 else 4


def approach(level):
    # The speed drive: a fast brake on the ground at rest, then the clamp to the top speed.
    global speed
    a = 30.0 if not airborne and level == 0 else 6.0
    t = float(LEVEL_SPEEDS[level])
    if t >= speed:
        s = f(f(speed + a) + 0.0)
        speed = t if s >= t else s
    else:
        s = f(f(speed - a) + 0.0)
        speed = t if t >= s else s
    if speed >= TOP:
        speed = TOP
    elif speed <= -30.0:
        speed = -30.0


def turn(level, stick_angle):
    global heading
    if level != 0:
        if speed < LEVEL_SPEEDS[3]:
            heading = stick_angle
        else:
            d = wrap(stick_angle, -heading)
            if d > 180.0:
                d = f(d - 360.0)
            heading = wrap(heading, d)


def air_steer(level, stick_angle):
    global heading
    if level != 0:
        d = wrap(stick_angle, -heading)
        heading = wrap(heading, f(d - 360.0) if d >= 180.0 else d)
    approach(level if takeoff >= TOP else min(level, 3))


def free(level, stick_angle):
    global state
    state = [1, 2, 3, 4, 5][level]
    turn(level, stick_angle)
    approach(level)


checkpoints = {}
for tick, (sx, sz, jump_pressed, item_pressed) in enumerate(SCRIPT, start=1):
    stick_angle = atan2_deg360(float(sx), -float(sz))
    level = stick_level(float(sx), float(sz))
    standing = grounded
    if tick == HIT_TICK:
        hit = 10000
    # The control routine, and the motion routine of the state it leaves.
    if state in (1, 2, 3, 4, 5, 9) and standing and floor_at(x) == PIT_FLOOR:
        state, airborne, health, phase = 51, False, health - 1, 0  # the pit's surface code
        approach(0)
    elif state in (1, 2, 3, 4, 5) and hit == 10000:
        state, heading, speed, vy, airborne = 35, wrap(HIT_DIRECTION, 180.0), KNOCK_BACK, 15.0, True
    elif state in (1, 2, 3, 4, 5):
        if not standing:
            state, takeoff, airborne = 9, speed, True
            air_steer(level, stick_angle)
        elif jump_pressed:
            state, takeoff = 8, speed
            vy, airborne = JUMP, True  # the jump's first frame, in the same tick
            air_steer(level, stick_angle)
        elif item_pressed:
            state, time = 17, 0.0
            approach(0)
        else:
            free(level, stick_angle)
    elif state in (8, 9):
        if state == 8 and vy < 0.0:
            state = 9
        if state == 9 and standing:
            state, airborne, time = 10, False, 0.0
            speed = f(speed * LANDING_FACTOR)  # the landing's first frame: stick ahead
        else:
            air_steer(level, stick_angle)
    elif state == 10:
        if time >= LAND_LENGTH:
            free(level, stick_angle)
    elif state == 17:
        if time >= ITEM_LENGTH:
            free(level, stick_angle)
        else:
            if time == ATTACK_FRAME:
                attacks += 1
            approach(0)
    elif state == 35:
        if standing:
            state, airborne, time = 36, False, 0.0
            approach(0)
    elif state == 36:
        if time >= HURT_LANDING_LENGTH:
            hit = 30  # the recovery's protection
            free(level, stick_angle)
            heading = 90.0 if heading == 270.0 else heading  # back to the facing the hit left
        else:
            approach(0)
    elif state == 51:
        if phase == 0:
            phase, counter = 2, 0
        else:
            counter += 1
            if counter > 16:
                state, hit = 67, 30  # the return to the area
        approach(0)
    # The movement: horizontal velocity, gravity, the move, the landing on the floor below.
    vx, vz = f(sin_deg(heading) * speed), f(cos_deg(heading) * speed)
    vy = max(f(vy - GRAVITY), TERMINAL) if airborne else 0.0
    y = f(y + vy)
    z, x = f(z + vz), f(x + vx)
    if y < floor_at(x) or (grounded and floor_at(x) == y):
        y = floor_at(x)
    grounded = y == floor_at(x)
    if state in (10, 17, 36):
        time = f(time + STEP)
        if state != 17:
            time = min(time, LAND_LENGTH if state == 10 else HURT_LANDING_LENGTH)
    if 2 <= hit <= 30 and tick > HIT_TICK and checkpoints[tick - 1][6] == hit:
        hit -= 1
    checkpoints[tick] = (state, x, y, z, speed, vy, hit, health, attacks)

print('stick angle', hex_bits(atan2_deg360(60.0, -0.0)))
for tick in (20, 21, 22, 23, 24, 32, 33, 41, 42, 43, 50, 51, 53, 54, 55, 60, 61, 75, 76, 82, 86, 100, 105, 110,
             111, 115, 144, 150, 190, 191, 203, 204, 221, 222):
    s, px, py, pz, sp, v, h, hp, att = checkpoints[tick]
    print('tick %3d state %2d x %s y %s z %s speed %s vy %s hit %5d health %d attacks %d  (x %.4f y %.2f)' %
          (tick, s, hex_bits(px), hex_bits(py), hex_bits(pz), hex_bits(sp), hex_bits(v), h, hp, att, px, py))
