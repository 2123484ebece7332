#!/usr/bin/env python3
"""Expected results for resample_test.cpp and envelope_mixer_test.cpp, worked lane by lane in Python integers from the
command descriptions: the resampler's positions, tap products and saturating sums, its saved state;
the envelope mixer's rate steps, limits, volumes and saturating mixes. The microcode data is the
plain synthetic set of synthetic_microcode.cpp. Prints the C++ initialisers the test holds."""

D40 = [2, 4, 6, 8, 10, 12, 14, 16]
D50 = [1] * 8
D60 = [0, 0, 2, 0, 8, 0, 0, 0]
KEEP = 0x7FFF  # constant 6
TABLE = 0xC0


def s16(v):
    v &= 0xFFFF
    return v - 0x10000 if v & 0x8000 else v


def sat16(v):
    return max(-32768, min(32767, v))


def clamp_low(acc):
    """The low 16 bits while the accumulator lies in the signed 32-bit range, else 0 or 0xFFFF."""
    if -(1 << 31) <= acc < (1 << 31):
        return acc & 0xFFFF
    return 0 if acc < 0 else 0xFFFF


def mulf(a, b):
    return sat16((2 * a * b + 0x8000) >> 16)


def coefficient(phase, tap):
    t = phase * 512
    return [-(t // 16), 30000 - (t * 30000) // 32768, (t * 30000) // 32768 + 1000, -((32768 - t) // 20)][tap]


class Dmem:
    def __init__(self):
        self.b = bytearray(4096)
        for phase in range(64):
            for tap in range(4):
                self.set16(TABLE + 8 * phase + 2 * tap, coefficient(phase, tap))

    def u16(self, a):
        return (self.b[a & 0xFFF] << 8) | self.b[(a + 1) & 0xFFF]

    def get16(self, a):
        return s16(self.u16(a))

    def set16(self, a, v):
        self.b[a & 0xFFF] = (v >> 8) & 0xFF
        self.b[(a + 1) & 0xFFF] = v & 0xFF

    def copy(self, dst, src, n):
        for i in range(n):
            self.b[(dst + i) & 0xFFF] = self.b[(src + i) & 0xFFF]


def lane_addresses(integers, fractions, s0):
    inputs = [(D50[k] * s16(s0) + (integers[k] & 0xFFFF) * D60[2]) & 0xFFFF for k in range(8)]
    tables = [clamp_low(((fractions[k] * 0x40) >> 16) * D60[4] + D50[k] * TABLE) for k in range(8)]
    return inputs, tables


def resample(dmem, state, inp, out, n, pitch, flags):
    """One command; `state` is the 32-byte guest state, updated in place. Returns the outputs."""
    init, wrap = flags & 1, flags & 2
    if init:
        dmem.b[0xF90:0xF9A] = bytes(10)
    else:
        dmem.b[0xF90:0xFB0] = state
    if wrap:
        dmem.copy(inp - 16, 0xFA0, 16)
        start = inp - dmem.u16(0xF9A)
    else:
        start = inp
    dmem.copy(start - 8, 0xF90, 8)
    s0 = (start - 8) & 0xFFFF
    f = dmem.u16(0xF98)
    integers, fractions = [], []
    for k in range(8):
        row = sat16(sat16(D40[k] - D50[k]) - D50[k])
        acc = D50[k] * f + row * pitch
        integers.append(sat16(acc >> 16))
        fractions.append(clamp_low(acc + D50[k] * D60[0]))
    outputs = []
    steps = max(1, -(-n // 16))
    for step in range(steps):
        inputs, tables = lane_addresses(integers, fractions, s0)
        sums = []
        for k in range(8):
            m = [mulf(dmem.get16(inputs[k] + 2 * t), dmem.get16(tables[k] + 2 * t)) for t in range(4)]
            sums.append(sat16(sat16(m[0] + m[1]) + sat16(m[2] + m[3])))
        for k in range(8):
            dmem.set16(out + 16 * step + 2 * k, sums[k])
        outputs += sums
        i7, f7 = integers[7], fractions[7]
        integers, fractions = [], []
        for k in range(8):
            acc = D50[k] * f7 + ((D50[k] * i7) << 16) + D40[k] * pitch
            integers.append(sat16(acc >> 16))
            fractions.append(clamp_low(acc + D50[k] * D60[0]))
    inputs, _ = lane_addresses(integers, fractions, s0)
    window = inputs[0]
    dmem.copy(0xF90, window, 8)
    dmem.set16(0xF98, fractions[0])
    r = (window + 8 - inp) & 15
    dmem.set16(0xF9A, 16 - r if r else 0)
    dmem.copy(0xFA0, window + 8 - r, 16)
    state[:] = dmem.b[0xF90:0xFB0]
    return outputs


def stream(count, multiplier, offset):
    """The test's samples: value i = (i * multiplier + offset) mod 60001 - 30000."""
    return [(i * multiplier + offset) % 60001 - 30000 for i in range(count)]


def rate_step(i, f, ri, rf):
    """volume x rate >> 16 from the four partial products, as the mixer's accumulator forms it."""
    acc = (f * rf) >> 16
    acc += s16(i) * rf
    acc += f * s16(ri)
    fraction = clamp_low(acc)
    acc += (s16(i) * s16(ri)) << 16
    return sat16(acc >> 16) & 0xFFFF, fraction


def limit(i, target, up):
    if up:
        return target if (i & 0xFFFF) >= target else i & 0xFFFF
    return max(s16(i), s16(target)) & 0xFFFF


def envelope_mixer(dmem, state, inp, dl, dr, wl, wr, n):
    """A call without the init flag; `state` is the 40 halfwords of the guest state, updated."""
    left = [[state[k], state[8 + k]] for k in range(8)]
    right = [[state[16 + k], state[24 + k]] for k in range(8)]
    p = state[32:40]
    left_up, right_up = s16(p[1]) >= 1, s16(p[4]) >= 1
    dry_gain, wet_gain = s16(p[6]), s16(p[7])
    groups = max(1, -(-n // 16))
    saved_left = None
    for g in range(groups):
        for k in range(8):
            left[k][0] = limit(left[k][0], p[0], left_up)
            right[k] = list(rate_step(right[k][0], right[k][1], p[4], p[5]))
        saved_left = [list(v) for v in left]
        for k in range(8):
            right[k][0] = limit(right[k][0], p[3], right_up)
        for side, (dry, wet) in ((saved_left, (dl, wl)), (right, (dr, wr))):
            for k in range(8):
                v = s16(side[k][0])
                x = dmem.get16(inp + 16 * g + 2 * k)
                for buffer, gain in ((dry, dry_gain), (wet, wet_gain)):
                    a = buffer + 16 * g + 2 * k
                    dmem.set16(a, sat16((2 * dmem.get16(a) * KEEP + 0x8000 + 2 * x * mulf(v, gain)) >> 16))
        for k in range(8):
            left[k] = list(rate_step(left[k][0], left[k][1], p[1], p[2]))
    state[0:8] = [v[0] for v in saved_left]
    state[8:16] = [v[1] for v in saved_left]
    state[16:24] = [v[0] for v in right]
    state[24:32] = [v[1] for v in right]
    return saved_left, right


def cpp(values, per_line=16):
    lines = [', '.join(str(v) for v in values[i:i + per_line]) for i in range(0, len(values), per_line)]
    return '{' + ',\n '.join(lines) + '}'


def hexes(values):
    return '{' + ', '.join('0x%02X' % v for v in values) + '}'


def resample_cases():
    # Two calls, the second from the state the first saved and on the samples that follow the
    # first's: a pitch of 1.3 samples per output crosses a whole sample between most outputs, and
    # 40 bytes is not a whole step.
    inp, out = 0x800, 0xA00
    state = bytearray(32)
    dmem = Dmem()
    first = stream(64, 7919, 11)
    for i, v in enumerate(first):
        dmem.set16(inp + 2 * i, v)
    out1 = resample(dmem, state, inp, out, 40, 0xA666, 1)
    print('// resample, call 1 (init, pitch 0xA666, 40 bytes): outputs', cpp(out1), 'state', hexes(state))
    second = stream(64, 7919, 11 + 64 * 7919)
    for i, v in enumerate(second):
        dmem.set16(inp + 2 * i, v)
    out2 = resample(dmem, state, inp, out, 40, 0xA666, 0)
    print('// resample, call 2 (from the state): outputs', cpp(out2), 'state', hexes(state))
    # Windows whose taps sum past both ends: at unity pitch from the fraction 0xFC00 every output
    # takes phase 63, whose taps weigh -2016, 469, 30531 and -25, and output j the window from
    # sample j of the period A B B A (A = -32768, B = 32767), continued from the saved window:
    # the sums run above 32767, to -32053, below -32768 and to 32052 in turn.
    dmem = Dmem()
    period = [-32768, 32767, 32767, -32768]
    for i in range(36):
        dmem.set16(inp + 2 * i, period[i % 4])
    state = bytearray(32)
    for i in range(4):
        state[2 * i:2 * i + 2] = (period[i] & 0xFFFF).to_bytes(2, 'big')
    state[8:10] = (0xFC00).to_bytes(2, 'big')
    out3 = resample(dmem, state, inp, out, 32, 0x8000, 0)
    print('// resample, saturating windows: outputs', cpp(out3), 'state', hexes(state))


def mixer_state(left_int, left_frac, right_int, right_frac, params):
    return list(left_int) + list(left_frac) + list(right_int) + list(right_frac) + list(params)


def mixer_cases():
    # Twenty groups into dry and wet: the left ramp rises by 1/16 a group and reaches its target
    # partway through, the right one falls by 1/8 a group to its target; with gains near one the
    # mixes saturate at both ends in some lanes and not in others.
    dmem = Dmem()
    inp, dl, dr, wl, wr = 0x600, 0x740, 0x880, 0x9C0, 0xB00
    for base, (m, o) in zip((inp, dl, dr, wl, wr), ((7919, 3), (104729, 5), (15485, 7), (32452, 9), (49979, 13))):
        for i, v in enumerate(stream(160, m, o)):
            dmem.set16(base + 2 * i, v)
    state = mixer_state([0x3000 + 0x100 * k for k in range(8)], [0x1111 * k for k in range(8)],
                        [0x7000 - 0x200 * k for k in range(8)], [0xF000 - 0x1000 * k for k in range(8)],
                        [0x6400, 1, 0x1000, 0x2000, 0, 0xE000, 0x7FFF, 0x5000])
    state = [v & 0xFFFF for v in state]
    envelope_mixer(dmem, state, inp, dl, dr, wl, wr, 320)
    for name, base in (('dry left', dl), ('dry right', dr), ('wet left', wl), ('wet right', wr)):
        print('// mixer, %s:' % name, cpp([dmem.get16(base + 2 * i) for i in range(160)]))
    print('// mixer, state:', cpp(state))
    # A count of 40 bytes, not a whole group: three groups, the fourth left as it was.
    dmem = Dmem()
    inp, dl, dr = 0x600, 0x740, 0x880
    for base, (m, o) in zip((inp, dl, dr), ((7919, 3), (104729, 5), (15485, 7))):
        for i, v in enumerate(stream(32, m, o)):
            dmem.set16(base + 2 * i, v)
    state = mixer_state([0x3000 + 0x100 * k for k in range(8)], [0x1111 * k for k in range(8)],
                        [0x7000 - 0x200 * k for k in range(8)], [0xF000 - 0x1000 * k for k in range(8)],
                        [0x6400, 1, 0x1000, 0x2000, 0, 0xE000, 0x7FFF, 0x5000])
    state = [v & 0xFFFF for v in state]
    envelope_mixer(dmem, state, inp, dl, dr, 0xFE0, 0xFE0, 40)
    print('// short mixer, dry left:', cpp([dmem.get16(dl + 2 * i) for i in range(32)]))
    print('// short mixer, dry right:', cpp([dmem.get16(dr + 2 * i) for i in range(32)]))
    print('// short mixer, state:', cpp(state))
    # Forty groups without the auxiliary buffers: the left ramp reaches its target in group 21,
    # the right in group 37, on both sides of group 32.
    dmem = Dmem()
    inp, dl, dr = 0x600, 0x880, 0xB00
    for base, (m, o) in zip((inp, dl, dr), ((7919, 3), (104729, 5), (15485, 7))):
        for i, v in enumerate(stream(320, m, o)):
            dmem.set16(base + 2 * i, v)
    state = mixer_state([0x0800 + 0x10 * k for k in range(8)], [0x0F0F * k for k in range(8)],
                        [0x7F00 - 0x40 * k for k in range(8)], [0x2222 * k for k in range(8)],
                        [0x1C00, 1, 0x1000, 0x0400, 0, 0xE900, 0x6000, 0x4000])
    state = [v & 0xFFFF for v in state]
    left, right = envelope_mixer(dmem, state, inp, dl, dr, 0xFE0, 0xFE0, 640)
    print('// long mixer, dry left lane 0 of each group:', cpp([dmem.get16(dl + 16 * g) for g in range(40)]))
    print('// long mixer, dry right lane 7 of each group:', cpp([dmem.get16(dr + 16 * g + 14) for g in range(40)]))
    print('// long mixer, state:', cpp(state))


if __name__ == '__main__':
    resample_cases()
    mixer_cases()
