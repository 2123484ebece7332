#!/usr/bin/python3
"""Reference figures for the enemy layer's turning-step sums at fractional tick fractions.

Each sum is evaluated with mpmath at 60 significant digits from its defining series or its exact
geometric closed form (not from the double-precision formulas of the code under test), and the
figures are written as a table the tests compare against. Run offline; the output is committed:

    /usr/bin/python3 tools/enemy_sum_reference.py > tests/native_enemies/enemy_sum_reference.inc
"""
import mpmath as mp

mp.mp.dps = 60
I = mp.mpc(0, 1)
TWO_PI = 2 * mp.pi


def reduced(delta):
    """The step reduced into [-pi, pi], as the IEEE remainder by 2 pi reduces it."""
    delta = mp.mpf(delta)
    return delta - TWO_PI * mp.nint(delta / TWO_PI)


def rotation(theta, delta, u, a, b):
    """Sum of (a + b k) e^{i(theta + k delta)} over k = 1..u, continued by the geometric series."""
    u = mp.mpf(u)
    if u == 0:
        return mp.mpc(0)
    d = reduced(delta)
    if d == 0:
        return (a * u + b * u * (u + 1) / 2) * mp.expj(theta)
    w = mp.expj(d)
    wu = mp.expj(u * d)
    s0 = w * (1 - wu) / (1 - w)
    s1 = w * (1 - (u + 1) * wu + u * wu * w) / (1 - w) ** 2
    return mp.expj(theta) * (a * s0 + b * s1)


def chirp_euler_maclaurin(delta, c, u, a, b):
    """Euler-Maclaurin continuation of the sum of (a + b k) e^{i(k delta + c k(k-1)/2)} over k = 1..u."""
    alpha = mp.mpf(delta) - mp.mpf(c) / 2
    beta = mp.mpf(c) / 2
    u = mp.mpf(u)

    def g(x):
        return (a + b * x) * mp.expj(alpha * x + beta * x * x)

    total = mp.quad(g, [0, u]) + (g(u) - g(0)) / 2
    for j in range(1, 17):
        order = 2 * j - 1
        total += mp.bernoulli(2 * j) / mp.factorial(2 * j) * (mp.diff(g, u, order) - mp.diff(g, 0, order))
    return total


def chirp(theta, delta, c, u, a, b):
    """Sum of (a + b k) e^{i(theta + k delta + c k(k-1)/2)}: the whole ticks one by one, the part
    of a tick after them by the Euler-Maclaurin continuation from the last of them, its residual
    at the next whole tick shared out in proportion to the part."""
    theta, delta, c, u, a, b = (mp.mpf(x) for x in (theta, delta, c, u, a, b))
    n = mp.floor(u) if u >= 1 else mp.mpf(0)
    total = mp.mpc(0)
    for k in range(1, int(n) + 1):
        total += (a + b * k) * mp.expj(theta + k * delta + c * k * (k - 1) / 2)
    part = u - n
    if part == 0:
        return total
    step = reduced(delta + c * n)
    speed = a + b * n
    next_tick = (speed + b) * mp.expj(step)
    continued = chirp_euler_maclaurin(step, c, part, speed, b) + part * (
        next_tick - chirp_euler_maclaurin(step, c, 1, speed, b))
    return total + mp.expj(theta + n * delta + c * n * (n - 1) / 2) * continued


def spiral(z, n, b, c):
    """Sum of (b + c k) e^{k z} over k = 1..n by the geometric closed form."""
    z = mp.mpc(z)
    n = mp.mpf(n)
    if z == 0:
        return b * n + c * n * (n + 1) / 2
    q = mp.exp(z)
    big_q = mp.exp(n * z)
    return b * q * (1 - big_q) / (1 - q) + c * (q * (1 - big_q) / (1 - q) ** 2 - n * q * big_q / (1 - q))


def decaying(theta, delta, base, u, m):
    """Sum of m base^k e^{i(theta + k delta)} over k = 1..u."""
    q = mp.exp(mp.log(base) + I * delta)
    qu = mp.exp(u * mp.log(base) + I * u * delta)
    return m * mp.expj(theta) * q * (1 - qu) / (1 - q)


def wave_speed(theta, delta, u, g, l, amplitude, bias):
    """Sum of (bias + A sin(g + k l)) e^{i(theta + k delta)}: the sine as two rotations."""
    return rotation(theta, delta, u, bias, 0) + (
        rotation(theta + g, delta + l, u, amplitude, 0) - rotation(theta - g, delta - l, u, amplitude, 0)) / (2 * I)


def double_modulation(record, w1, w2, u, a, b):
    """Sum of (a + b k) e^{i(w1 heading(k) + w2 pitch(k))} with two sine-modulated angles."""
    theta1, theta2, beta1, beta2, psi1, omega1, psi2, omega2 = record
    lam = w1 * theta1 + w2 * theta2
    b1 = w1 * beta1
    b2 = w2 * beta2
    total = mp.mpc(0)
    for n in range(-30, 31):
        cn = mp.besselj(n, b1) * mp.expj(n * psi1)
        for m in range(-30, 31):
            cm = mp.besselj(m, b2) * mp.expj(m * psi2)
            total += cn * cm * rotation(0, n * omega1 + m * omega2, u, a, b)
    return mp.expj(lam) * total


def exponential(record, w1, w2, u, a, b):
    """Sum of (a + b k) e^{i(w1 heading(k) + w2 pitch(k))}, pitch(k) = p0 + pa q^k, heading(k) = h0 + hd k."""
    h0, hd, p0, pa, q = record
    total = mp.mpc(0)
    for n in range(0, 80):
        cn = (I * w2 * pa) ** n / mp.factorial(n)
        total += cn * spiral(n * mp.log(q) + I * w1 * hd, u, a, b)
    return mp.expj(w1 * h0 + w2 * p0) * total


def mixed(record, w1, w2, u, a, b):
    """As above with heading(k) = e0 + ea q^k and pitch(k) = c0 + ca sin(psi + omega k)."""
    e0, ea, q, c0, ca, psi, omega = record
    total = mp.mpc(0)
    for n in range(0, 80):
        cn = (I * w1 * ea) ** n / mp.factorial(n)
        growth = n * mp.log(q)
        for m in range(-30, 31):
            total += cn * mp.besselj(m, w2 * ca) * mp.expj(m * psi) * spiral(growth + I * m * omega, u, a, b)
    return mp.expj(w1 * e0 + w2 * c0) * total


def row(name, args, value):
    figures = ", ".join(repr(float(x)) for x in args)
    return '    {"%s", {%s}, %s, %s},' % (name, figures, repr(float(mp.re(value))), repr(float(mp.im(value))))


def main():
    rows = []
    for args in [(0.3, 0.7, 0.05, 0.37, 2.0, 0.5), (-1.1, 2.2, -0.3, 0.8, 1.5, -0.25), (0.0, 0.01, 0.2, 0.5, 3.0, 1.0),
                 (0.4, -3.0, 0.55, 2.6, 1.2, -0.3), (2.0, 3.1, -0.6, 1.45, 0.8, 0.4)]:
        rows.append(row("chirp", args, chirp(*args)))
    for zr, zi, n, b, c in [(-0.1, 0.5, 0.37, 2.0, 0.5), (3e-5, -2e-5, 0.6, 1.5, -0.7), (-0.4, -1.2, 0.9, 0.25, 2.0)]:
        rows.append(row("spiral", (zr, zi, n, b, c), spiral(mp.mpc(zr, zi), n, b, c)))
    for args in [(0.4, 0.9, 0.8, 0.37, 3.0), (-2.0, -0.3, 0.95, 0.7, -1.5), (1.0, 2.5, 1.2, 0.55, 0.75)]:
        rows.append(row("decaying", args, decaying(*args)))
    for args in [(0.2, 0.6, 0.45, 0.3, 0.9, 1.2, 2.5), (-0.7, 3.0, 0.8, -1.0, -2.5, 0.5, -1.0)]:
        rows.append(row("wave_speed", args, wave_speed(*args)))
    flight = (0.3, -0.2, 0.8, 0.6, 0.4, 0.5, -0.3, 0.7)
    for w1, w2, u, a, b in [(1, -1, 0.45, 2.0, 0.3), (1, 1, 0.8, 1.0, -0.2), (0, 1, 0.3, 1.5, 0.0)]:
        rows.append(row("double_modulation", flight + (w1, w2, u, a, b), double_modulation(flight, w1, w2, u, a, b)))
    exp_flight = (0.4, 0.3, -0.2, 0.9, 0.6)
    for w1, w2, u, a, b in [(1, -1, 0.45, 2.0, 0.3), (0, 1, 0.7, 1.0, -0.2), (1, 1, 0.2, 1.5, 0.0)]:
        rows.append(row("exponential", exp_flight + (w1, w2, u, a, b), exponential(exp_flight, w1, w2, u, a, b)))
    mixed_flight = (0.2, 0.8, 0.7, -0.1, 0.5, 0.3, 0.6)
    for w1, w2, u, a, b in [(1, -1, 0.45, 2.0, 0.3), (1, 1, 0.9, 1.0, 0.5)]:
        rows.append(row("mixed", mixed_flight + (w1, w2, u, a, b), mixed(mixed_flight, w1, w2, u, a, b)))
    print("// Generated by tools/enemy_sum_reference.py (mpmath, 60 digits): name, inputs, real, imaginary.")
    print("\n".join(rows))


if __name__ == "__main__":
    main()
