# The float steps the player's expectations share, each rounded to single precision as the console's
# float instructions round it (double steps stay double). The sine and cosine are the game's: its
# reduction by pi and odd polynomial with the constants the tests plant (Taylor terms to r^9).
import math
import struct


def f(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def hex_bits(x):
    return '0x%08X' % struct.unpack('<I', struct.pack('<f', f(x)))[0]


C1, C2, C3, C4 = -1.0 / 6.0, 1.0 / 120.0, -1.0 / 5040.0, 1.0 / 362880.0
PI_HIGH = f(math.pi)
PI_LOW = math.pi - PI_HIGH
RECIPROCAL_PI = 1.0 / math.pi
RADIANS = math.pi / 180.0  # the degree-to-radian doubles the tests plant


def odd_polynomial(r, n):
    r2 = r * r
    t = r2 * C4
    t = (t + C3) * r2
    t = t + C2
    t = t * r2
    y = (r * r2) * (t + C1)
    s = f(r + y)
    return -s if n & 1 else s


def size_class(x):
    return (struct.unpack('<I', struct.pack('<f', x))[0] >> 22) & 0x1FF


def sinf(x):
    x = f(x)
    if size_class(x) < 230:
        return x
    n = 0
    r = x
    if size_class(x) >= 255:
        q = x * RECIPROCAL_PI
        q = q + 0.5 if q >= 0.0 else q - 0.5
        n = int(q)
        r = (x - n * PI_HIGH) - n * PI_LOW
    return odd_polynomial(r, n)


def cosf(x):
    a = abs(f(x))
    q = a * RECIPROCAL_PI + 0.5
    q = q + 0.5 if q >= 0.0 else q - 0.5
    n = int(q)
    dn = n - 0.5
    r = (a - dn * PI_HIGH) - dn * PI_LOW
    return odd_polynomial(r, n)


def radians(degrees):
    return f(f(degrees) * RADIANS)


def sin_deg(d):
    return sinf(radians(d))


def cos_deg(d):
    return cosf(radians(d))


def atan(t):
    # The game's continued fraction, folded through 1/t outside [-1, 1].
    t = f(t)
    side = 1 if t > 1.0 else -1 if t < -1.0 else 0
    if side:
        t = f(1.0 / t)
    t2 = f(t * t)
    denominator, numerator = f(13.0), f(36.0 * t2)
    for k in range(5, 0, -1):
        q = f(numerator / denominator)
        numerator = f(f(k * k) * t2)
        denominator = f(f(2 * k + 1) + q)
    r = f(t / f(1.0 + f(numerator / denominator)))
    half_pi = f(1.5707964)
    return f(half_pi - r) if side == 1 else f(-half_pi - r) if side == -1 else r


def atan2_deg360(y, x):
    # The divisor the tests plant is pi.
    if x == 0.0:
        r = f(1.5707964) if y > 0.0 else f(-1.5707964)
    else:
        r = atan(f(y / x))
        if x < 0.0:
            r = f(r + f(3.1415927))
    d = f(f(r * 180.0) / math.pi)
    if d < 0.0:
        d = f(d + 360.0)
    return f(d - 360.0) if d >= 360.0 else d


def wrap(a, b):
    s = f(a + b)
    if s >= 360.0:
        s = f(s - 360.0)
    elif s < 0.0:
        s = f(s + 360.0)
    return s
