#!/usr/bin/env python3
"""Expected results of section 0's float routines, worked out step by step as the game does them.

Each routine below is written from the description of the game's algorithm, not from the C++
translation: every single-precision operation is one double operation rounded to single (exact,
since a double holds more than twice the bits of a float, so the double rounding is innocuous for
+, -, *, / and square root), every double step is a Python float operation, and conversions to
integers truncate toward zero with the console's 0x80000000 for values out of range.

The constants the routines read from the game's data are the synthetic ones the tests plant; they
are repeated here and must stay equal to the tests' values.

Regenerate the header with:
    python3 tests/section00/float_expectations.py > tests/section00/float_expectations.h
"""

import itertools
import math
import struct

# ---------------------------------------------------------------------------------------------
# Single precision


def f32(x):
    """x rounded to the nearest single (ties to even), as a Python float."""
    if math.isnan(x) or math.isinf(x):
        return x
    overflow = 2.0**128 - 2.0**103  # half an ulp above the largest float: rounds to infinity
    if abs(x) >= overflow:
        return math.copysign(math.inf, x)
    return struct.unpack("<f", struct.pack("<f", x))[0]


def bits(x):
    return struct.unpack("<I", struct.pack("<f", f32(x)))[0]


def from_bits(word):
    return struct.unpack("<f", struct.pack("<I", word))[0]


def next_up(x):
    return from_bits(bits(x) + 1) if x >= 0 else from_bits(bits(x) - 1)


def next_down(x):
    return from_bits(bits(x) - 1) if x > 0 else from_bits(bits(x) + 1)


def ddiv(a, b):
    """IEEE double division (Python raises on a zero divisor)."""
    if b == 0.0:
        if a == 0.0 or math.isnan(a):
            return math.nan
        sign = math.copysign(1.0, a) * math.copysign(1.0, b)
        return math.copysign(math.inf, sign)
    return a / b


def add(a, b):
    return f32(a + b)


def sub(a, b):
    return f32(a - b)


def mul(a, b):
    return f32(a * b)


def div(a, b):
    return f32(ddiv(a, b))


def sqrt(a):
    if math.isnan(a) or a < 0.0:
        return math.nan
    return f32(math.sqrt(a))


def truncating_div(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


def trunc_w(x):
    """The console's truncation to a signed 32-bit word."""
    if math.isnan(x) or math.isinf(x):
        return -(2**31)
    t = math.trunc(x)
    return t if -(2**31) <= t < 2**31 else -(2**31)


# ---------------------------------------------------------------------------------------------
# Arctangent and the degree functions. The tests plant pi as the radians-to-degrees divisor.

HALF_PI = f32(1.5707964)
PI = f32(3.1415927)
DEGREE_DIVISOR = math.pi


def atan(t):
    side = 1 if t > 1.0 else (-1 if t < -1.0 else 0)
    if side != 0:
        t = div(1.0, t)
    t2 = mul(t, t)  # k^2 t^2 is k^2 times the one square t^2; (k^2 t) t differs at 0.94273156
    d = 13.0
    n = mul(36.0, t2)
    for k in range(5, 0, -1):
        q = div(n, d)
        n = mul(float(k * k), t2)
        d = add(float(2 * k + 1), q)
    r = div(t, add(1.0, div(n, d)))
    if side == 1:
        return sub(HALF_PI, r)
    if side == -1:
        return sub(-HALF_PI, r)
    return r


def atan2_deg(y, x):
    if x == 0.0:
        r = HALF_PI if y > 0.0 else -HALF_PI
    else:
        r = atan(div(y, x))
        if x < 0.0:
            r = add(r, PI)
    d = f32(mul(r, 180.0) / DEGREE_DIVISOR)
    if d < 0.0:
        d = add(d, 360.0)
    return d


def below_full_turn(d):
    return sub(d, 360.0) if d >= 360.0 else d


def atan2_deg360(y, x):
    return below_full_turn(atan2_deg(y, x))


def atan2_deg_reverse(y, x):
    return below_full_turn(add(atan2_deg(y, -x), 180.0))


def atan2_deg_reverse_minus90(y, x):
    d = sub(atan2_deg(y, -x), 90.0)
    return add(d, 360.0) if d < 0.0 else d


def angle_add_wrap360(a, b):
    s = add(a, b)
    if s >= 360.0:
        return sub(s, 360.0)
    if s < 0.0:
        return add(s, 360.0)
    return s


def vector_to_angles(x, y, z):
    heading = atan2_deg360(x, z)
    length = sqrt(add(mul(x, x), mul(z, z)))
    return atan2_deg_reverse(y, length), heading


def vector_tilt_angles(x, y, z):
    ax = atan2_deg(z, y)
    if ax < 0.0:
        ax = add(ax, 360.0)
    az = sub(atan2_deg(y, x), 90.0)
    if az < 0.0:
        az = add(az, 360.0)
    fx = sub(360.0, ax) if ax >= 180.0 else ax
    fz = sub(360.0, az) if az >= 180.0 else az
    return ax, az, fx if fx > fz else fz


# ---------------------------------------------------------------------------------------------
# Sine and cosine in double precision on planted constants. The shared planting is Taylor terms
# and pi split at single precision with every rounding term and the cosine's offset 0.5; the math
# test plants 0.25 as the sine's term for negative quotients, other polynomial terms for the cosine
# and 0.25 as the cosine's rounding term, so that a routine reading another role's constant shows.

PI_HIGH = f32(math.pi)
TAYLOR = (-1.0 / 6.0, 1.0 / 120.0, -1.0 / 5040.0, 1.0 / 362880.0)


def trig_constants(coefficients, round_up, round_down, offset):
    return {
        "c": coefficients,
        "reciprocal_pi": 1.0 / math.pi,
        "pi_high": PI_HIGH,
        "pi_low": math.pi - PI_HIGH,
        "round_up": round_up,
        "round_down": round_down,
        "offset": offset,
    }


SHARED_TRIG = trig_constants(TAYLOR, 0.5, 0.5, 0.5)
MATH_TEST_SINE = trig_constants(TAYLOR, 0.5, 0.25, None)
COSINE_TERMS = (-0.1666666, 0.008333, -0.000198, 2.6e-6)
MATH_TEST_COSINE = trig_constants(COSINE_TERMS, 0.25, 0.25, 0.5)
# With the Taylor terms r^3 / 6 is below half an ulp of every r under 1.5 * 2^-12, so sine returns
# those arguments unchanged by either path; a huge r^3 term shows which path was taken.
TINY_BOUND_SINE = trig_constants((-1.0e6, 0.0, 0.0, 0.0), 0.5, 0.5, None)


def size_class(x):
    return (bits(x) >> 22) & 0x1FF


def odd_polynomial(k, r, n):
    c1, c2, c3, c4 = k["c"]
    r2 = r * r
    t = r2 * c4
    t = (t + c3) * r2
    t = t + c2
    t = t * r2
    y = (r * r2) * (t + c1)
    s = f32(r + y)
    return -s if n & 1 else s


def reduce(k, d, dn):
    return (d - dn * k["pi_high"]) - dn * k["pi_low"]


def sinf(x, k=SHARED_TRIG):
    cls = size_class(x)
    assert cls < 310, "large arguments give planted words, not computed ones"
    if cls < 230:
        return x
    r, n = x, 0
    if cls >= 255:
        q = x * k["reciprocal_pi"]
        q = q + k["round_up"] if q >= 0.0 else q - k["round_down"]
        n = trunc_w(q)
        r = reduce(k, x, float(n))
    return odd_polynomial(k, r, n)


def cosf(x, k=SHARED_TRIG):
    assert size_class(x) < 310
    a = x if x > 0.0 else -x
    h = k["round_up"]
    q = a * k["reciprocal_pi"] + h
    q = q + h if q >= 0.0 else q - h
    n = trunc_w(q)
    dn = n - k["offset"]
    return odd_polynomial(k, reduce(k, a, dn), n)


# ---------------------------------------------------------------------------------------------
# Matrices: row-major 4x4 lists, row vectors.


def identity():
    return [[1.0 if r == c else 0.0 for c in range(4)] for r in range(4)]


def multiply(a, b):
    return [
        [
            add(add(add(mul(a[i][0], b[0][j]), mul(a[i][1], b[1][j])), mul(a[i][2], b[2][j])), mul(a[i][3], b[3][j]))
            for j in range(4)
        ]
        for i in range(4)
    ]


def transform_point(m, x, y, z):
    return [add(add(add(mul(x, m[0][j]), mul(y, m[1][j])), mul(z, m[2][j])), m[3][j]) for j in range(3)]


def length(v):
    x, y, z = v
    return sqrt(add(add(mul(x, x), mul(y, y)), mul(z, z)))


def normalize(v):
    f = div(1.0, length(v))
    return [mul(c, f) for c in v]


def rotate_axis(angle, axis, factor):
    x, y, z = normalize(axis)
    a = mul(angle, factor)
    s = sinf(a)
    c = cosf(a)
    t = sub(1.0, c)
    m = identity()
    m[0][0] = add(mul(sub(1.0, mul(x, x)), c), mul(x, x))
    m[1][1] = add(mul(sub(1.0, mul(y, y)), c), mul(y, y))
    m[2][2] = add(mul(sub(1.0, mul(z, z)), c), mul(z, z))
    m[0][1] = add(mul(mul(y, x), t), mul(z, s))
    m[1][0] = sub(mul(mul(y, x), t), mul(z, s))
    m[0][2] = sub(mul(mul(x, z), t), mul(y, s))
    m[2][0] = add(mul(mul(x, z), t), mul(y, s))
    m[1][2] = add(mul(mul(y, z), t), mul(x, s))
    m[2][1] = sub(mul(mul(y, z), t), mul(x, s))
    return m


def rescale(v, scale):
    f = f32(ddiv(scale, length(v)))
    return [mul(c, f) for c in v]


def dot(a, b):
    return add(add(mul(a[0], b[0]), mul(a[1], b[1])), mul(a[2], b[2]))


def view(eye, target, up, look_scale, right_up_scale):
    look = rescale([sub(target[i], eye[i]) for i in range(3)], look_scale)
    lx, ly, lz = look
    ux, uy, uz = up
    right = rescale([sub(mul(uy, lz), mul(uz, ly)), sub(mul(uz, lx), mul(ux, lz)), sub(mul(ux, ly), mul(uy, lx))],
                    right_up_scale)
    rx, ry, rz = right
    new_up = rescale([sub(mul(ly, rz), mul(lz, ry)), sub(mul(lz, rx), mul(lx, rz)), sub(mul(lx, ry), mul(ly, rx))],
                     right_up_scale)
    m = identity()
    for c, v in enumerate((right, new_up, look)):
        for r in range(3):
            m[r][c] = v[r]
        m[c][3] = 0.0
    m[3][0] = -dot(eye, right)
    m[3][1] = -dot(eye, new_up)
    m[3][2] = -dot(eye, look)
    m[3][3] = 1.0
    return m, right, new_up, look


def direction_byte(v):
    scaled = mul(v, 128.0)
    return 127 if scaled >= 127.0 else trunc_w(scaled) & 0xFF


def light_directions(right, up):
    record = [0] * 8 + [direction_byte(c) for c in right] + [None] * 5
    record += [0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00] + [direction_byte(c) for c in up] + [None] * 5
    return record


def hilite(eye, target, up, lights, width, height, k):
    m, right, new_up, look = view(eye, target, up, k["look"], k["right_up"])
    points = []
    for light, scale, threshold in zip(lights, (k["right_up"], k["light2"]), k["thresholds"]):
        light = rescale(light, scale)
        half = [add(light[i], look[i]) for i in range(3)]
        n = length(half)
        if n > threshold:
            f = f32(ddiv(scale, n))
            half = [mul(c, f) for c in half]
            along_right = dot(half, right)
            along_up = dot(half, new_up)
            points += [trunc_w(add(f32(4 * width), mul(mul(f32(width), along_right), 2.0))),
                       trunc_w(add(f32(4 * height), mul(mul(along_up, f32(height)), 2.0)))]
        else:
            points += [2 * width, 2 * height]
    return m, points, light_directions(right, new_up)


def to_fixed(m):
    v = [trunc_w(mul(m[e // 4][e % 4], 65536.0)) & 0xFFFFFFFF for e in range(16)]
    words = [(v[2 * k] & 0xFFFF0000) | ((v[2 * k + 1] >> 16) & 0xFFFF) for k in range(8)]
    words += [((v[2 * k] << 16) & 0xFFFF0000) | (v[2 * k + 1] & 0xFFFF) for k in range(8)]
    return words


def perspective(fov, aspect, near, far, scale, angle_factor, norm):
    half = mul(f32(fov * angle_factor), 0.5)
    cot = div(cosf(half), sinf(half))
    m = identity()
    m[0][0] = div(cot, aspect)
    m[1][1] = cot
    m[2][2] = div(add(near, far), sub(near, far))
    m[2][3] = -1.0
    m[3][2] = div(mul(add(near, near), far), sub(near, far))
    m[3][3] = 0.0
    m = [[mul(e, scale) for e in row] for row in m]
    total = add(near, far)
    if norm["limit"] >= total:
        stored = 0xFFFF
    else:
        q = norm["numerator"] / total
        if q >= norm["bias"]:
            u = (trunc_w(q - norm["bias"]) | 0x80000000) & 0xFFFFFFFF
        else:
            u = trunc_w(q) & 0xFFFFFFFF
        stored = (u & 0xFFFF) or 1
    return to_fixed(m), stored


# ---------------------------------------------------------------------------------------------
# Matrices changed in place (m := X x m) and the cheap products. The rotations read one degree
# factor each; the tests plant three different ones, so that a routine reading another's shows.

IN_PLACE_FACTORS = {"x": f32(math.pi / 180.0), "y": f32(math.pi / 200.0), "z": f32(math.pi / 360.0)}


def translate_in_place(m, x, y, z):
    m = [row[:] for row in m]
    for j in range(4):
        m[3][j] = add(add(add(mul(y, m[1][j]), mul(x, m[0][j])), mul(z, m[2][j])), m[3][j])
    return m


# A matrix and a move for which each of the other fourteen groupings of a column's four terms
# (y m1, x m0, z m2, m3) rounds differently from the game's ((y m1 + x m0) + z m2) + m3 in some
# column: a regrouped sum cannot pass.
REGROUPING_MATRIX = [-18.59, 8.56, -4.68, -20.02, 29.44, 19.9, -25.59, 7.44,
                     2.52, 37.51, 22.94, -21.21, 48.02, -38.19, -8.19, 25.71]
REGROUPING_MOVE = (-13.921, -0.441, -18.432)


def sum_trees(leaves):
    if len(leaves) == 1:
        yield leaves[0]
        return
    for i in range(1, len(leaves)):
        for left in sum_trees(leaves[:i]):
            for right in sum_trees(leaves[i:]):
                yield (left, right)


def sum_tree_value(tree, terms):
    if isinstance(tree, str):
        return terms[tree]
    return add(sum_tree_value(tree[0], terms), sum_tree_value(tree[1], terms))


def sum_tree_shape(tree):
    if isinstance(tree, str):
        return tree
    return tuple(sorted((sum_tree_shape(tree[0]), sum_tree_shape(tree[1])), key=str))


def check_every_regrouping_differs(m, x, y, z):
    columns = [{"y": mul(y, m[1][j]), "x": mul(x, m[0][j]), "z": mul(z, m[2][j]), "w": m[3][j]} for j in range(4)]
    game = ((("y", "x"), "z"), "w")
    shapes = {}
    for order in itertools.permutations("yxzw"):
        for tree in sum_trees(list(order)):
            shapes.setdefault(sum_tree_shape(tree), tree)
    del shapes[sum_tree_shape(game)]
    assert len(shapes) == 14
    for tree in shapes.values():
        assert any(sum_tree_value(tree, c) != sum_tree_value(game, c) for c in columns), tree


def scale_in_place(m, x, y, z):
    m = [row[:] for row in m]
    for row, f in enumerate((x, y, z)):
        for j in range(3):
            m[row][j] = mul(f, m[row][j])
    return m


def rotate_in_place(m, angle, axis, factors=IN_PLACE_FACTORS):
    m = [row[:] for row in m]
    r = mul(angle, factors[axis])
    s, c = sinf(r), cosf(r)
    for j in range(3):
        if axis == "x":
            t = m[1][j]
            m[1][j] = add(mul(c, t), mul(s, m[2][j]))
            m[2][j] = sub(mul(c, m[2][j]), mul(s, t))
        elif axis == "y":
            t = m[0][j]
            m[0][j] = sub(mul(c, t), mul(s, m[2][j]))
            m[2][j] = add(mul(s, t), mul(c, m[2][j]))
        else:
            t = m[0][j]
            m[0][j] = add(mul(c, t), mul(s, m[1][j]))
            m[1][j] = sub(mul(c, m[1][j]), mul(s, t))
    return m


def multiply_affine(a, b):
    out = [[0.0] * 4 for _ in range(4)]
    for i in range(4):
        for j in range(3):
            out[i][j] = add(add(mul(a[i][0], b[0][j]), mul(a[i][1], b[1][j])), mul(a[i][2], b[2][j]))
    for j in range(3):
        out[3][j] = add(out[3][j], b[3][j])
    out[3][3] = b[3][3]
    return out


def invert_3x3(m):
    a = m
    d = sub(sub(sub(add(add(mul(mul(a[0][0], a[1][1]), a[2][2]), mul(mul(a[0][1], a[1][2]), a[2][0])),
                        mul(mul(a[0][2], a[1][0]), a[2][1])),
                    mul(mul(a[0][1], a[1][0]), a[2][2])),
                mul(mul(a[0][0], a[1][2]), a[2][1])),
            mul(mul(a[0][2], a[1][1]), a[2][0]))

    def cofactor(r, c):
        r1, r2, c1, c2 = (r + 1) % 3, (r + 2) % 3, (c + 1) % 3, (c + 2) % 3
        return sub(mul(a[r1][c1], a[r2][c2]), mul(a[r1][c2], a[r2][c1]))

    return [[div(cofactor(j, i), d) for j in range(3)] for i in range(3)]


# ---------------------------------------------------------------------------------------------
# The object matrix: R := identity, then R := R x T, S or the rotations (about (1, 0, 0), (0, 1, 0)
# and (0, 0, 1) through the axis rotation) in the object's step and axis order; values above 2 skip.


def translation(x, y, z):
    m = identity()
    m[3][0], m[3][1], m[3][2] = x, y, z
    return m


def scaling(x, y, z):
    m = identity()
    m[0][0], m[1][1], m[2][2] = x, y, z
    return m


def object_matrix(position, rotation, scale, steps, axes):
    t = translation(*position)
    s = scaling(*scale)
    rotations = [rotate_axis(rotation[i], [1.0 if k == i else 0.0 for k in range(3)], ROTATE_FACTOR) for i in range(3)]
    r = identity()
    for step in steps:
        if step == 0:
            r = multiply(r, t)
        elif step == 1:
            r = multiply(r, s)
        elif step == 2:
            for axis in axes:
                if axis < 3:
                    r = multiply(r, rotations[axis])
    return r


# ---------------------------------------------------------------------------------------------
# Plane height


def plane_height_at(x, z, a, b, c, d):
    if b == 0.0:
        return 0.0
    return div(add(sub(mul(-a, x), mul(z, c)), d), b)


# ---------------------------------------------------------------------------------------------
# Float printing with the tests' table: powers 10^(2^i), 1.0 and 1.0e8. Fields without width,
# flags or qualifier: the text is the sign prefix, the first run, its zeros, the second run and
# its zeros.

# 10^(2^i) as the tests plant them: 10.0 squared step by step, each square rounded.
POWERS = [10.0]
for _ in range(8):
    POWERS.append(POWERS[-1] * POWERS[-1])
CHUNK_SCALE = 1.0e8


def print_float(conversion, precision, d):
    prefix = "-" if math.copysign(1.0, d) < 0 else ""
    if precision < 0:
        precision = 6
    elif precision == 0 and conversion in "gG":
        precision = 1
    word = struct.unpack(">Q", struct.pack(">d", d))[0]
    e = (word >> 52) & 0x7FF
    if e == 0x7FF:
        return prefix + ("nan" if word & ((1 << 52) - 1) else "inf")
    digits = ""
    sig = 0
    x = 0
    if e != 0:
        d = abs(d)
        x = truncating_div((e - 1022) * 30103, 100000) - 4
        if x < 0:
            n = (3 - x) & ~3
            x = -n
            for i in range(n.bit_length()):
                if n >> i & 1:
                    d = d * POWERS[i]
        elif x > 0:
            x &= ~3
            divisor = 1.0
            for i in range(x.bit_length()):
                if x >> i & 1:
                    divisor = divisor * POWERS[i]
            d = d / divisor
        budget = min(precision + (x + 10 if conversion == "f" else 6), 19)
        buffer = "0"
        while budget > 0 and d > 0.0:
            k = trunc_w(d)
            budget -= 8
            if budget > 0:
                d = (d - k) * CHUNK_SCALE
            buffer += "%08d" % (k % 10**8)  # exactly eight digits
        budget = len(buffer) - 1
        p = 1
        x += 7
        while budget > 0 and buffer[p] == "0":
            p += 1
            budget -= 1
            x -= 1
        sig = min(precision + (x + 1 if conversion == "f" else 1 if conversion in "eE" else 0), budget)
        if sig > 0:
            round_up = sig < budget and buffer[p + sig] >= "5"
            cut = "9" if round_up else "0"
            i = sig - 1
            while i >= 0 and buffer[p + i] == cut:
                sig -= 1
                i -= 1
            if round_up:
                if i < 0:
                    p -= 1
                    i = 0
                    sig += 1
                    x += 1
                buffer = buffer[:p + i] + chr(ord(buffer[p + i]) + 1) + buffer[p + i + 1:]
        digits = buffer[p:]
    return prefix + lay_out(conversion, precision, digits, sig, x)


def lay_out(conversion, precision, digits, sig, x):
    if sig <= 0:
        sig, digits = 1, "0"
    if conversion == "f" or (conversion in "gG" and -4 <= x < precision):
        x += 1
        if conversion in "gG":
            precision = max(min(precision, sig) - x, 0)
        point = "." if precision > 0 else ""
        if x <= 0:
            x = max(x, -precision)
            precision += x
            sig = min(sig, precision)
            return "0" + point + "0" * -x + digits[:sig] + "0" * (precision - sig)
        if sig < x:
            return digits[:sig] + "0" * (x - sig) + point + "0" * precision
        fraction = min(sig - x, precision)
        return digits[:x] + point + digits[x:x + fraction] + "0" * (precision - fraction)
    if conversion in "gG":
        precision = max(min(precision, sig) - 1, 0)
        conversion = "e" if conversion == "g" else "E"
    fraction = min(sig - 1, precision)
    mantissa = digits[0] + ("." if precision > 0 else "") + digits[1:1 + fraction] + "0" * (precision - fraction)
    return mantissa + conversion + ("-" if x < 0 else "+") + "%02d" % abs(x)


# ---------------------------------------------------------------------------------------------
# Inputs and the header

TWO_POW_M12 = 2.0**-12
TWO_POW_28 = 2.0**28
DENORM_MIN = from_bits(1)

ATAN_INPUTS = [0.0, -0.0, DENORM_MIN, 1e-20, 0.001, 0.25, -0.5, 0.7, 0.94273156, 0.999, 1.0, -1.0, next_up(1.0),
               next_down(-1.0), 2.0, -3.0, 5.5, 100.0, -1.0e6, 1.0e30, math.inf, -math.inf]
ATAN2_INPUTS = [
    (0.0, 1.0), (1.0, 0.0), (0.0, -1.0), (-1.0, 0.0), (0.0, 0.0), (-0.0, 0.0), (1.0, -0.0), (-1.0, -0.0),
    (-0.0, -1.0), (1.0, 1.0), (1.0, -1.0), (-1.0, -1.0), (-1.0, 1.0), (3.0, 4.0), (4.0, 3.0), (-4.0, 3.0),
    (3.0, -4.0), (-3.0, -4.0), (-4.0, -3.0), (0.5, 10.0), (2.0, next_up(2.0)), (-1e-10, 1.0), (1e-3, -1.0),
    (-1e-3, -1.0), (1e30, 1e-30), (1e-30, 1e30), (math.inf, 1.0), (1.0, math.inf), (1.0, -math.inf),
]
WRAP_INPUTS = [(359.99, 0.02), (-0.01, 0.003), (123.456, 654.321), (-359.9, 0.05)]
VECTOR_INPUTS = [(0.0, 1.0, 1.0), (1.0, 0.0, 0.0), (3.0, -2.0, 4.0), (-1.5, 2.5, -0.5), (0.2, -0.7, -3.1)]
TILT_INPUTS = [(0.0, 1.0, 1.0), (-1.0, 1.0, -1.0), (1.0, 2.0, 3.0), (-2.5, -0.5, 0.75), (1.0, 1.0, -1.0)]

TRIG_INPUTS = [0.0001, -0.0001, 0.0, -0.0, DENORM_MIN, next_down(TWO_POW_M12), TWO_POW_M12, -TWO_POW_M12, 0.001,
               0.5, -1.0, next_down(1.5), 1.5, -1.5, 2.0, -2.0, 3.1415927, -2.5, 10.0, 100.0, -1000.0, 12345.6,
               1.0e6, next_down(TWO_POW_28), -next_down(TWO_POW_28)]
SQRT_INPUTS = [0.0, -0.0, DENORM_MIN, 1e-38, 0.1, 2.0, 3.0, 4.0, 10.0, 12345.678, 3.4028235e38, math.inf]

MULTIPLY_A = [1.1, -2.3, 0.7, 4.9, -0.15, 3.3, 2.05, -1.7, 0.6, 8.25, -5.5, 0.33, 7.0, -0.01, 1.9, 2.6]
MULTIPLY_B = [-0.45, 1.75, 3.1, -2.2, 0.9, -6.4, 0.07, 1.3, 2.85, 0.5, -1.05, 4.4, -3.6, 0.12, 5.15, -0.8]
POINTS = [(1.3, -0.7, 2.9), (0.37, 5.1, -2.2), (3.3, 3.3, -0.9)]  # the last two show a change of order
NORMALIZE_INPUTS = [(3.0, 4.0, 0.0), (1.1, -2.2, 3.3), (-0.001, 0.002, 0.0005), (1e-20, 0.0, 0.0), (1e19, 2e19, 0.0)]
ROTATE_FACTOR = f32(math.pi / 180.0)
ROTATE_INPUTS = [(37.5, (0.3, -1.2, 2.5)), (-120.0, (1.0, 2.0, 3.0)), (90.0, (0.0, 0.0, 5.0)),
                 (400.0, (-0.6, 0.0, 0.8))]

VIEW_EYE = (1.5, 2.25, -3.0)
VIEW_TARGET = (-0.5, 1.0, 4.75)
VIEW_UP = (0.1, 0.9, -0.2)
LOOK_AT_SCALES = (1.0, 0.5)
REFLECT_SCALES = (1.1, 0.6)  # no floats: rounding them to single first shows
HILITE = {"look": 1.3, "right_up": 0.9, "light2": 0.45, "thresholds": (0.1, 0.2)}
HILITE_LIGHTS = ((1.0, 2.0, 3.0), (-1.0, 0.25, 0.5))
HILITE_SIZE = (16, 32)
# A scale that keeps every float bit of the elements in the 16.16 words, and a field of view whose
# half angle differs when the angle step is taken in single precision.
PERSPECTIVE = {"fov": 52.1, "aspect": 1.3333334, "near": 1.0, "far": 100.0, "scale": 1000.0}
PERSPECTIVE_FACTOR = math.pi / 180.0
PERSPECTIVE_NORM = {"limit": 2.0, "numerator": 131072.0, "bias": 2147483648.0}

PLANE_INPUTS = [
    (1.3, -2.9, 0.1, 0.3, 0.7, 1.1),
    (-123.4, 56.7, -0.25, 0.8, 0.35, -40.0),
    (1000.5, -2000.25, 0.6, -0.64, 0.48, 12.5),
    (0.001, 0.002, 1e-3, 1e-7, -1e-3, 3e-10),
    (3e20, 3e20, 1e20, 1.0, 1e20, 0.0),  # overflows to infinity
    # Cancellations whose single steps give other bits than one double evaluation
    (1234.567, -987.654, 0.3, 0.7, 0.375, 10.1),
    (3.7, 2.9, 1.3, 0.11, -1.6586206, 0.001),
    (12345.6, -1.5, 0.1, 0.9, 823.04, 0.3),
    (7.77, -3.33, 2.1, 1.7, 4.9, 0.5),
]

PRINT_CASES = [
    ("f", 20, 0.1),
    ("f", 25, 1.0 / 3.0),
    ("f", 0, 1e23),
    ("f", 6, 2.0 / 3.0),
    ("f", 3, 1234567.891),
    ("f", 10, 1e-5 * 3.3),
    ("f", 2, 0.005),
    ("f", 6, 5e-324),
    ("e", 6, 5e-324),
    ("e", 6, 2.2250738585072014e-308),
    ("e", 15, 1.7976931348623157e308),
    ("e", 18, math.pi),
    ("e", 3, 9.9995e-7),
    ("e", 0, 6.02214076e23),
    ("e", 17, 1e100),  # these two show the planted powers: squares rounded step by step
    ("e", 17, 1e-100),
    ("g", 6, 123456.5),
    ("g", 10, 1.0 / 7.0),
    ("g", 6, 0.000123456789),
    ("G", 3, 9.9999e-5),
]


IN_PLACE_ARGUMENTS = [(2.5, -1.25, 0.3), (-0.7, 3.9, 1.1)]
IN_PLACE_ANGLES = [33.3, -200.0]
# Elements of the upper 3x3 part whose cofactors cancel unevenly.
INVERT_INPUT = [[0.8, -1.3, 2.2, 7.0], [0.45, 3.1, -0.6, 8.0], [-2.7, 0.35, 1.9, 9.0], [4.0, 5.0, 6.0, 10.0]]

OBJECT_POSITION = (12.5, -3.25, 40.0)
OBJECT_ROTATION = (30.0, -45.0, 110.0)
OBJECT_SCALE = (1.5, 0.75, 2.0)
OBJECT_ORDERS = [
    ((1, 2, 0), (0, 1, 2)),  # scale, rotate x y z, translate: the game's usual order
    ((0, 2, 1), (2, 1, 0)),
    ((2, 0, 1), (1, 7, 0)),  # an axis code above 2 is skipped
    ((1, 5, 2), (2, 2, 2)),  # a step code above 2 is skipped; z applied three times
    ((0, 0, 0), (0, 1, 2)),
]
OBJECT_VIEW = [[0.6, -0.2, 0.77, 0.0], [0.1, 0.95, 0.3, 0.0], [-0.79, 0.05, 0.61, 0.0], [-12.0, 3.5, -250.0, 1.0]]


def hex_word(x):
    return "0x%08X" % bits(x)


def hex_words(values):
    return ", ".join(hex_word(v) for v in values)


def hex_integers(values):
    return ", ".join("0x%08X" % v for v in values)


def flat(m):
    return [m[r][c] for r in range(4) for c in range(4)]


# The camera's orbit: pitch and yaw in degrees, converted in double with the planted factor
# pi / 180 and rounded to single; a pitch of exactly 90 or 270 is placed one degree short.
DEGREES_TO_RADIANS = math.pi / 180.0
ORBIT_INPUTS = [
    # target, distance, pitch, yaw
    ((1.0, 2.0, 3.0), 100.0, 0.0, 0.0),
    ((1.0, 2.0, 3.0), 100.0, 30.0, 45.0),
    ((-7.5, 12.25, 300.0), 250.0, 90.0, 120.0),
    ((-7.5, 12.25, 300.0), 250.0, 89.0, 120.0),
    ((40.0, -3.0, 0.5), 1500.0, 270.0, -60.0),
    ((40.0, -3.0, 0.5), 1500.0, 269.5, 200.0),
    ((0.0, 0.0, 0.0), 64.0, 100.0, 359.0),
]


def orbit(target, distance, pitch, yaw):
    p = f32(pitch)
    if p == 90.0 or p == 270.0:
        p = sub(p, 1.0)
    p_rad = f32(p * DEGREES_TO_RADIANS)
    yaw_rad = f32(f32(yaw) * DEGREES_TO_RADIANS)
    d = f32(distance)
    cos_p = cosf(p_rad)
    eye_x = add(f32(target[0]), mul(mul(d, cos_p), sinf(yaw_rad)))
    eye_y = add(f32(target[1]), mul(d, sinf(p_rad)))
    eye_z = add(f32(target[2]), mul(mul(d, cos_p), cosf(yaw_rad)))
    up_y = -1.0 if 90.0 <= p < 270.0 else 1.0
    return (eye_x, eye_y, eye_z), up_y


def emit():
    out = []
    w = out.append
    w("// Generated by float_expectations.py (beside this file) from the game's algorithms, step by")
    w("// step in single or double precision as the game takes them; do not edit. Regenerate with")
    w("//     python3 tests/section00/float_expectations.py > tests/section00/float_expectations.h")
    w("// Floats are their bit patterns.")
    w("#pragma once")
    w("")
    w("#include <cstdint>")
    w("")
    w("// clang-format off")
    w("namespace section00_test::expected {")
    w("")
    w("struct Unary { std::uint32_t input, result; };")
    w("struct Atan2 { std::uint32_t y, x, deg, deg360, reverse, reverse_minus90; };")
    w("struct Binary { std::uint32_t a, b, result; };")
    w("struct VectorAngles { std::uint32_t x, y, z, elevation, heading; };")
    w("struct TiltAngles { std::uint32_t x, y, z, about_x, about_z, larger_fold; };")
    w("struct Trig { std::uint32_t input, sine, cosine; };")
    w("struct Point { std::uint32_t input[3], result[3]; };")
    w("struct Normalize { std::uint32_t input[3], result[3]; };")
    w("struct Rotation { std::uint32_t angle, axis[3], matrix[16]; };")
    w("struct PlaneHeight { std::uint32_t x, z, a, b, c, d, height; };")
    w("struct PrintFloat { const char* format; double value; const char* text; };")
    w("struct Orbit { std::uint32_t target[3], distance, pitch, yaw, eye[3], up_y; };")
    w("struct InPlace { std::uint32_t args[3], matrix[16]; };")
    w("struct InPlaceRotation { std::uint32_t angle, about[3][16]; };")
    w("struct ObjectMatrix { std::uint8_t steps[3], axes[3]; std::uint32_t matrix[16], base_fixed[16], draw_fixed[16]; };")
    w("")

    w("inline constexpr Unary kAtan[] = {")
    for t in ATAN_INPUTS:
        w("    {%s, %s},  // %r" % (hex_word(t), hex_word(atan(t)), t))
    w("};")
    w("")
    w("// Divisor of the degree conversion: pi.")
    w("inline constexpr Atan2 kAtan2[] = {")
    for y, x in ATAN2_INPUTS:
        w("    {%s, %s, %s, %s, %s, %s},  // (%r, %r) %r" %
          (hex_word(y), hex_word(x), hex_word(atan2_deg(y, x)), hex_word(atan2_deg360(y, x)),
           hex_word(atan2_deg_reverse(y, x)), hex_word(atan2_deg_reverse_minus90(y, x)), f32(y), f32(x),
           atan2_deg(y, x)))
    w("};")
    w("")
    w("inline constexpr Binary kAngleAddWrap360[] = {")
    for a, b in WRAP_INPUTS:
        w("    {%s, %s, %s},  // %r + %r" % (hex_word(a), hex_word(b), hex_word(angle_add_wrap360(f32(a), f32(b))),
                                          f32(a), f32(b)))
    w("};")
    w("")
    w("inline constexpr VectorAngles kVectorToAngles[] = {")
    for x, y, z in VECTOR_INPUTS:
        elevation, heading = vector_to_angles(f32(x), f32(y), f32(z))
        w("    {%s, %s, %s, %s, %s},  // (%r, %r, %r)" %
          (hex_word(x), hex_word(y), hex_word(z), hex_word(elevation), hex_word(heading), x, y, z))
    w("};")
    w("")
    w("inline constexpr TiltAngles kVectorTiltAngles[] = {")
    for x, y, z in TILT_INPUTS:
        ax, az, larger = vector_tilt_angles(f32(x), f32(y), f32(z))
        w("    {%s, %s, %s, %s, %s, %s},  // (%r, %r, %r)" %
          (hex_word(x), hex_word(y), hex_word(z), hex_word(ax), hex_word(az), hex_word(larger), x, y, z))
    w("};")
    w("")

    w("// Sine and cosine on the shared planting (Taylor terms, pi split at single precision, every")
    w("// rounding term and the cosine's offset 0.5).")
    w("inline constexpr Trig kTrigShared[] = {")
    for x in TRIG_INPUTS:
        x = f32(x)
        w("    {%s, %s, %s},  // %r" % (hex_word(x), hex_word(sinf(x)), hex_word(cosf(x)), x))
    w("};")
    w("")
    w("// The math test's planting: the sine's rounding term for negative quotients 0.25; for the")
    w("// cosine the terms %r and the rounding term 0.25." % (COSINE_TERMS, ))
    w("inline constexpr Trig kTrigMathTest[] = {")
    for x in TRIG_INPUTS:
        x = f32(x)
        w("    {%s, %s, %s},  // %r" %
          (hex_word(x), hex_word(sinf(x, MATH_TEST_SINE)), hex_word(cosf(x, MATH_TEST_COSINE)), x))
    w("};")
    w("")
    w("// Sine with the terms (-1e6, 0, 0, 0) on either side of the tiny arguments' bound 2^-12.")
    w("inline constexpr Unary kSineAtTheTinyBound[] = {")
    for x in (TWO_POW_M12, -TWO_POW_M12, next_up(TWO_POW_M12), next_down(TWO_POW_M12), -next_down(TWO_POW_M12)):
        w("    {%s, %s},  // %r" % (hex_word(x), hex_word(sinf(x, TINY_BOUND_SINE)), x))
    w("};")
    w("")
    w("inline constexpr Unary kSqrt[] = {")
    for x in SQRT_INPUTS:
        w("    {%s, %s},  // %r" % (hex_word(x), hex_word(sqrt(f32(x))), x))
    w("};")
    w("")

    a = [[f32(MULTIPLY_A[4 * r + c]) for c in range(4)] for r in range(4)]
    b = [[f32(MULTIPLY_B[4 * r + c]) for c in range(4)] for r in range(4)]
    w("inline constexpr std::uint32_t kMultiplyA[16] = {%s};" % hex_words(flat(a)))
    w("inline constexpr std::uint32_t kMultiplyB[16] = {%s};" % hex_words(flat(b)))
    w("inline constexpr std::uint32_t kMultiplyAB[16] = {%s};" % hex_words(flat(multiply(a, b))))
    w("inline constexpr std::uint32_t kMultiplyBA[16] = {%s};" % hex_words(flat(multiply(b, a))))
    w("inline constexpr Point kPointsThroughA[] = {")
    for p in POINTS:
        w("    {{%s}, {%s}},  // %r" % (hex_words(p), hex_words(transform_point(a, *map(f32, p))), p))
    w("};")
    w("inline constexpr std::uint32_t kAToFixed[16] = {%s};" % hex_integers(to_fixed(a)))
    w("")
    w("inline constexpr Normalize kNormalize[] = {")
    for v in NORMALIZE_INPUTS:
        v = [f32(c) for c in v]
        w("    {{%s}, {%s}},  // %r" % (hex_words(v), hex_words(normalize(v)), v))
    w("};")
    w("")
    w("// Angle factor: pi / 180 rounded to single; the shared sine and cosine planting.")
    w("inline constexpr Rotation kRotateAxis[] = {")
    for angle, axis in ROTATE_INPUTS:
        m = rotate_axis(f32(angle), [f32(c) for c in axis], ROTATE_FACTOR)
        w("    {%s, {%s},  // %r about %r" % (hex_word(angle), hex_words(axis), angle, axis))
        w("     {%s}}," % hex_words(flat(m)))
    w("};")
    w("")

    eye, target, up = ([f32(c) for c in v] for v in (VIEW_EYE, VIEW_TARGET, VIEW_UP))
    w("// The view from eye (%r, %r, %r) to (%r, %r, %r) with up (%r, %r, %r)." % (VIEW_EYE + VIEW_TARGET + VIEW_UP))
    w("inline constexpr std::uint32_t kViewEye[3] = {%s};" % hex_words(eye))
    w("inline constexpr std::uint32_t kViewTarget[3] = {%s};" % hex_words(target))
    w("inline constexpr std::uint32_t kViewUp[3] = {%s};" % hex_words(up))
    m = view(eye, target, up, *LOOK_AT_SCALES)[0]
    w("// Look-at: look scale %r, right and up scale %r; the fixed-point words." % LOOK_AT_SCALES)
    w("inline constexpr std::uint32_t kLookAtFixed[16] = {%s};" % hex_integers(to_fixed(m)))
    m, right, new_up, _ = view(eye, target, up, *REFLECT_SCALES)
    w("// Reflect: look scale %r, right and up scale %r; the float matrix and the light record (-1: not" %
      REFLECT_SCALES)
    w("// written).")
    w("inline constexpr std::uint32_t kReflectMatrix[16] = {%s};" % hex_words(flat(m)))
    lights = light_directions(right, new_up)
    w("inline constexpr int kReflectLights[32] = {%s};" % ", ".join("-1" if v is None else str(v) for v in lights))
    m, points, lights = hilite(eye, target, up, [[f32(c) for c in l] for l in HILITE_LIGHTS], *HILITE_SIZE, HILITE)
    w("// Highlight: look scale %r, right and up (and light 1) scale %r, light 2 scale %r, thresholds %r," %
      (HILITE["look"], HILITE["right_up"], HILITE["light2"], HILITE["thresholds"][0]))
    w("// %r; lights %r and %r; texture %r x %r." % ((HILITE["thresholds"][1], ) + HILITE_LIGHTS + HILITE_SIZE))
    w("inline constexpr std::uint32_t kHiliteLight1[3] = {%s};" % hex_words(HILITE_LIGHTS[0]))
    w("inline constexpr std::uint32_t kHiliteLight2[3] = {%s};" % hex_words(HILITE_LIGHTS[1]))
    w("inline constexpr std::uint32_t kHiliteMatrix[16] = {%s};" % hex_words(flat(m)))
    w("inline constexpr std::int32_t kHilitePoints[4] = {%s};" % ", ".join(str(p) for p in points))
    w("inline constexpr int kHiliteLights[32] = {%s};" % ", ".join("-1" if v is None else str(v) for v in lights))
    p = PERSPECTIVE
    fixed, stored = perspective(f32(p["fov"]), f32(p["aspect"]), f32(p["near"]), f32(p["far"]), f32(p["scale"]),
                                PERSPECTIVE_FACTOR, PERSPECTIVE_NORM)
    w("// Perspective: field of view %r, aspect %r, near %r, far %r, scale %r; angle factor pi / 180;" %
      (p["fov"], p["aspect"], p["near"], p["far"], p["scale"]))
    w("// normalisation limit %r, numerator %r, bias %r." %
      (PERSPECTIVE_NORM["limit"], PERSPECTIVE_NORM["numerator"], PERSPECTIVE_NORM["bias"]))
    w("inline constexpr std::uint32_t kPerspectiveArguments[5] = {%s};" %
      hex_words([p["fov"], p["aspect"], p["near"], p["far"], p["scale"]]))
    w("inline constexpr std::uint32_t kPerspectiveFixed[16] = {%s};" % hex_integers(fixed))
    w("inline constexpr std::uint16_t kPerspectiveNormalisation = %d;" % stored)
    w("")

    w("inline constexpr PlaneHeight kPlaneHeight[] = {")
    for case in PLANE_INPUTS:
        case = [f32(v) for v in case]
        w("    {%s, %s},  // %r" % (hex_words(case), hex_word(plane_height_at(*case)), case))
    w("};")
    w("")

    w("// Camera orbit: target, distance, pitch, yaw; eye and up y. Degrees to radians: pi / 180.")
    w("inline constexpr Orbit kOrbit[] = {")
    for target, distance, pitch, yaw in ORBIT_INPUTS:
        eye, up_y = orbit(target, distance, pitch, yaw)
        w("    {{%s}, %s, %s, %s, {%s}, %s}," % (hex_words(target), hex_word(distance), hex_word(pitch),
                                             hex_word(yaw), hex_words(eye), hex_word(up_y)))
    w("};")
    w("")

    w("// In place on kMultiplyA; degree factors x pi / 180, y pi / 200, z pi / 360.")
    w("inline constexpr InPlace kTranslateInPlace[] = {")
    for args in IN_PLACE_ARGUMENTS:
        args = [f32(v) for v in args]
        w("    {{%s}, {%s}}," % (hex_words(args), hex_words(flat(translate_in_place(a, *args)))))
    w("};")
    r = [[f32(REGROUPING_MATRIX[4 * row + c]) for c in range(4)] for row in range(4)]
    move = [f32(v) for v in REGROUPING_MOVE]
    check_every_regrouping_differs(r, *move)
    w("// On kRegroupingMatrix: every other grouping of a column's sum rounds differently somewhere.")
    w("inline constexpr std::uint32_t kRegroupingMatrix[16] = {%s};" % hex_words(flat(r)))
    w("inline constexpr InPlace kTranslateRegrouping = {{%s}, {%s}};" % (hex_words(move),
                                                                       hex_words(flat(translate_in_place(r, *move)))))
    w("inline constexpr InPlace kScaleInPlace[] = {")
    for args in IN_PLACE_ARGUMENTS:
        args = [f32(v) for v in args]
        w("    {{%s}, {%s}}," % (hex_words(args), hex_words(flat(scale_in_place(a, *args)))))
    w("};")
    w("inline constexpr InPlaceRotation kRotateInPlace[] = {")
    for angle in IN_PLACE_ANGLES:
        angle = f32(angle)
        w("    {%s, {  // %r" % (hex_word(angle), angle))
        for axis in "xyz":
            w("     {%s}," % hex_words(flat(rotate_in_place(a, angle, axis))))
        w("    }},")
    w("};")
    w("inline constexpr std::uint32_t kMultiplyAffineAB[16] = {%s};" % hex_words(flat(multiply_affine(a, b))))
    inv = [[f32(v) for v in row] for row in INVERT_INPUT]
    w("inline constexpr std::uint32_t kInvertInput[16] = {%s};" % hex_words(flat(inv)))
    w("inline constexpr std::uint32_t kInverted3x3[9] = {%s};" % hex_words([v for row in invert_3x3(inv) for v in row]))
    w("")
    position, rotation, scale = ([f32(v) for v in t] for t in (OBJECT_POSITION, OBJECT_ROTATION, OBJECT_SCALE))
    view_m = [[f32(v) for v in row] for row in OBJECT_VIEW]
    w("// Object matrices: position %r, rotation %r, scale %r; axis rotation factor pi / 180 and the" %
      (OBJECT_POSITION, OBJECT_ROTATION, OBJECT_SCALE))
    w("// shared sine and cosine planting. Loads through the view matrix kObjectView.")
    w("inline constexpr std::uint32_t kObjectPosition[3] = {%s};" % hex_words(position))
    w("inline constexpr std::uint32_t kObjectRotation[3] = {%s};" % hex_words(rotation))
    w("inline constexpr std::uint32_t kObjectScale[3] = {%s};" % hex_words(scale))
    w("inline constexpr std::uint32_t kObjectView[16] = {%s};" % hex_words(flat(view_m)))
    w("inline constexpr ObjectMatrix kObjectMatrix[] = {")
    for steps, axes in OBJECT_ORDERS:
        r = object_matrix(position, rotation, scale, steps, axes)
        w("    {{%s}, {%s},  // steps %r, axes %r" % (", ".join(map(str, steps)), ", ".join(map(str, axes)), steps, axes))
        w("     {%s}," % hex_words(flat(r)))
        w("     {%s}," % hex_integers(to_fixed(r)))
        w("     {%s}}," % hex_integers(to_fixed(multiply(r, view_m))))
    w("};")
    w("")

    w("inline constexpr PrintFloat kPrintFloat[] = {")
    for conversion, precision, value in PRINT_CASES:
        w('    {"%%.%d%s", %r, "%s"},' % (precision, conversion, value, print_float(conversion, precision, value)))
    w("};")
    w("")
    w("}  // namespace section00_test::expected")
    w("// clang-format on")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    print(emit(), end="")
