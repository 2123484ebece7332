#!/usr/bin/env python3
"""Expected results of the heap models' float steps: node matrices and Hermite curve values.

Written from the description of the game's algorithms, one single-precision step at a time, with
the helpers of float_expectations.py beside this file (sine and cosine on the shared planting,
the float matrix product, the fixed-point conversion). The synthetic model's node transforms and
base matrix are defined here and emitted with the results, so the tests plant exactly these.

Regenerate the header with:
    python3 tests/section00/model_float_expectations.py > tests/section00/model_float_expectations.h
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from float_expectations import (add, bits, cosf, div, f32, flat, hex_integers, hex_words, identity, mul,  # noqa: E402
                                multiply, sinf, sub, to_fixed)

# Degree-to-radian factors of the three rotations, distinct per axis.
ROTATE_FACTORS = {"x": f32(math.pi / 180.0), "y": f32(math.pi / 200.0), "z": f32(math.pi / 160.0)}

# translation, rotation (degrees), scale of the five nodes: root; its children 1, 3, 4; node 2
# under node 1. Node 2 is the identity.
NODES = [
    ((10.0, -20.0, 30.0), (0.0, 0.0, 0.0), (1.0, 1.0, 1.0)),
    ((1.5, 2.25, -3.75), (30.0, 45.0, 60.0), (2.0, 0.5, 1.25)),
    ((0.0, 0.0, 0.0), (0.0, 0.0, 0.0), (1.0, 1.0, 1.0)),
    ((0.0, 0.0, 0.0), (90.0, 0.0, -15.0), (1.0, 1.0, 1.0)),
    ((-4.0, 5.0, 6.0), (0.0, 0.0, 0.0), (3.0, 3.0, 3.0)),
]
CHILDREN = {0: [1, 3, 4], 1: [2], 2: [], 3: [], 4: []}

# The base matrix, exact in 16.16 fixed point.
BASE = [[0.5, 0.0, 0.0, 0.0], [0.0, 0.25, 0.75, 0.0], [0.0, -0.75, 0.25, 0.0], [100.0, 200.0, -300.0, 1.0]]

# Step orders (0 translate, 1 rotate, 2 scale) and axis orders (3 x, 4 y, 5 z; others skip).
ORDERS = [((0, 1, 2), (3, 4, 5)), ((1, 0, 2), (5, 3, 9))]


def from_fixed(words):
    """The 16.16 words back to floats: each 32-bit value converted to single, times 2^-16."""
    out = []
    for k in range(8):
        integers, fractions = words[k], words[8 + k]
        for v in (((integers & 0xFFFF0000) | (fractions >> 16)), (((integers << 16) & 0xFFFF0000) | (fractions & 0xFFFF))):
            signed = v - (1 << 32) if v & 0x80000000 else v
            out.append(mul(f32(float(signed)), 1.0 / 65536.0))
    return [[out[4 * r + c] for c in range(4)] for r in range(4)]


def translate_in_place(m, x, y, z):
    for j in range(4):
        m[3][j] = add(add(add(mul(y, m[1][j]), mul(x, m[0][j])), mul(z, m[2][j])), m[3][j])


def scale_in_place(m, x, y, z):
    for j in range(3):
        m[0][j] = mul(x, m[0][j])
        m[1][j] = mul(y, m[1][j])
        m[2][j] = mul(z, m[2][j])


def rotate_in_place(m, axis, angle):
    r = mul(angle, ROTATE_FACTORS[axis])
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


def local_matrix(node, steps, axes):
    translation, rotation, scale = ([f32(v) for v in part] for part in node)
    m = identity()
    applied = False
    for step in steps:
        if step == 0 and translation != [0.0, 0.0, 0.0]:
            translate_in_place(m, *translation)
            applied = True
        elif step == 1 and rotation != [0.0, 0.0, 0.0]:
            for a in axes:
                if a in (3, 4, 5):
                    rotate_in_place(m, "xyz"[a - 3], rotation[a - 3])
            applied = True
        elif step == 2 and scale != [1.0, 1.0, 1.0]:
            scale_in_place(m, *scale)
            applied = True
    return m if applied else None


def node_matrices(steps, axes):
    base = from_fixed(to_fixed(BASE))
    result = {}

    def walk(n, parent):
        local = local_matrix(NODES[n], steps, axes)
        own = parent if local is None else multiply(local, parent)
        result[n] = own
        for child in CHILDREN[n]:
            walk(child, own)

    walk(0, base)
    return [result[n] for n in range(len(NODES))]


# Hermite keys {time, value, start slope, end slope} and the times evaluated.
HERMITE_KEYS = [(0.0, 1.0, 0.5, -0.25), (4.0, 3.0, 2.0, 1.0), (10.0, -2.0, 0.75, 0.0)]
HERMITE_TIMES = [1.0, 2.5, 3.9, 4.0, 7.3, 9.99]
HERMITE_NUMERATOR = 1.0
HERMITE_FACTOR3 = 3.0


def hermite(t):
    t = f32(t)
    g = 1
    while g < len(HERMITE_KEYS) and not t < HERMITE_KEYS[g][0]:
        g += 1
    t0, y0, m0, m1 = (f32(v) for v in HERMITE_KEYS[g - 1])
    t1, y1 = f32(HERMITE_KEYS[g][0]), f32(HERMITE_KEYS[g][1])
    d = sub(t1, t0)
    reciprocal = f32(HERMITE_NUMERATOR / d)
    s = mul(sub(t, t0), reciprocal)
    s2 = mul(s, s)
    s3 = mul(s2, s)
    three_s2 = f32(HERMITE_FACTOR3 * s2)
    two_s3 = mul(2.0, s3)
    h00 = add(sub(two_s3, three_s2), 1.0)
    h01 = sub(three_s2, two_s3)
    h10 = add(sub(s3, mul(2.0, s2)), s)
    h11 = sub(s3, s2)
    value = add(add(add(mul(y0, h00), mul(y1, h01)), mul(mul(d, h10), m0)), mul(mul(d, h11), m1))
    return value


def emit():
    w = print
    w("// Generated by model_float_expectations.py (beside this file) from the game's algorithms, one")
    w("// single-precision step at a time; do not edit. Regenerate with")
    w("//     python3 tests/section00/model_float_expectations.py > tests/section00/model_float_expectations.h")
    w("// Floats are their bit patterns.")
    w("#pragma once")
    w("")
    w("#include <cstdint>")
    w("")
    w("// clang-format off")
    w("namespace section00_test::model_expected {")
    w("")
    w("// Degree-to-radian factors of the rotations about x, y and z.")
    w("inline constexpr std::uint32_t kRotateFactors[3] = {%s};" %
      hex_words([ROTATE_FACTORS[a] for a in "xyz"]))
    w("// Translation, rotation and scale of the synthetic model's five nodes.")
    w("inline constexpr std::uint32_t kNodeTransforms[5][9] = {")
    for node in NODES:
        w("    {%s}," % hex_words([v for part in node for v in part]))
    w("};")
    w("// The base matrix in 16.16 fixed point.")
    w("inline constexpr std::uint32_t kBaseMatrixFixed[16] = {%s};" % hex_integers(to_fixed(BASE)))
    w("")
    w("struct NodeMatrices { std::uint32_t steps[3], axes[3], matrices[5][16]; };")
    w("inline constexpr NodeMatrices kNodeMatrices[] = {")
    for steps, axes in ORDERS:
        w("    {{%d, %d, %d}, {%d, %d, %d}, {" % (steps + axes))
        for m in node_matrices(steps, axes):
            w("        {%s}," % hex_words(flat(m)))
        w("    }},")
    w("};")
    w("")
    w("// Hermite keys {time, value, start slope, end slope}; reciprocal numerator %r, factor %r." %
      (HERMITE_NUMERATOR, HERMITE_FACTOR3))
    w("inline constexpr std::uint32_t kHermiteKeys[3][4] = {")
    for key in HERMITE_KEYS:
        w("    {%s}," % hex_words(key))
    w("};")
    w("struct CurveValue { std::uint32_t time, value; };")
    w("inline constexpr CurveValue kHermiteValues[] = {")
    for t in HERMITE_TIMES:
        w("    {%s, %s},  // %r" % (hex_words([t]), hex_words([hermite(t)]), t))
    w("};")
    w("")
    w("}  // namespace section00_test::model_expected")
    w("// clang-format on")


if __name__ == "__main__":
    emit()
