#!/usr/bin/env python3
"""Expected results of frame interpolation, worked out step by step in single precision.

Written from the description of the interpolation, not from the C++ code: a lerp is
a + (b - a) x weight, a matrix product is the row-vector product summed left to right, the aspect
factor multiplies column 0 of a projection, and an inverse transpose is the cofactor matrix divided
by the determinant, then transposed. Every single-precision operation is one double operation
rounded to single (exact for +, -, * and /, since a double holds more than twice a float's bits).

The inverse transposes are taken of matrices whose elements are multiples of 1/4 no larger than 4
in magnitude: every product of three elements is then a multiple of 1/64 below 64, every cofactor
a multiple of 1/64 below 384 and the determinant a multiple of 1/256 below 6144, all exact in 24
bits in any order of summation. The only rounding is the division, which the script does once
per element; determinants that are not powers of two make that rounding show.

Regenerate the header with:
    python3 tests/prism/frame_interpolation_expectations.py > tests/prism/frame_interpolation_expectations.h
"""

import math
import struct
from fractions import Fraction
from itertools import permutations


def f32(x):
    """x rounded to the nearest single (ties to even), as a Python float."""
    if math.isnan(x) or math.isinf(x):
        return x
    return struct.unpack("<f", struct.pack("<f", x))[0]


def bits(x):
    return struct.unpack("<I", struct.pack("<f", f32(x)))[0]


def add(a, b):
    return f32(a + b)


def sub(a, b):
    return f32(a - b)


def mul(a, b):
    return f32(a * b)


def div(a, b):
    return f32(a / b)


def lerp(a, b, w):
    return add(a, mul(sub(b, a), w))


def lerp_matrix(p, c, w):
    return [[lerp(p[r][k], c[r][k], w) for k in range(4)] for r in range(4)]


def lerp_parts(p, c, w, position, rotation, perspective):
    """Upper 3x3 by the rotation flag, row 3 xyz by the position flag, column 3 by the perspective
    flag; everything else is the current value."""
    m = [row[:] for row in c]
    for r in range(4):
        for k in range(4):
            upper = r < 3 and k < 3
            translation = r == 3 and k < 3
            projective = k == 3
            if (upper and rotation) or (translation and position) or (projective and perspective):
                m[r][k] = lerp(p[r][k], c[r][k], w)
    return m


def product(a, b):
    out = []
    for i in range(4):
        row = []
        for j in range(4):
            s = mul(a[i][0], b[0][j])
            for k in range(1, 4):
                s = add(s, mul(a[i][k], b[k][j]))
            row.append(s)
        out.append(row)
    return out


def scale_column0(m, c):
    return [[mul(row[0], c)] + row[1:] for row in m]


def determinant(m):
    """Exact, by the permutation expansion."""
    total = Fraction(0)
    for perm in permutations(range(len(m))):
        sign = 1
        for i in range(len(perm)):
            for j in range(i + 1, len(perm)):
                if perm[i] > perm[j]:
                    sign = -sign
        term = Fraction(sign)
        for i, j in enumerate(perm):
            term *= Fraction(m[i][j])
        total += term
    return total


def is_power_of_two(x):
    n, d = abs(x.numerator), x.denominator
    return n & (n - 1) == 0 and d & (d - 1) == 0


def minor(m, row, col):
    return [[m[i][j] for j in range(4) if j != col] for i in range(4) if i != row]


def inverse_transpose(m):
    for row in m:
        for e in row:
            assert Fraction(e) * 4 == int(Fraction(e) * 4) and abs(e) <= 4, e
    det = determinant(m)
    assert det != 0 and f32(float(det)) == det
    assert not is_power_of_two(det), "the division would be exact"
    d = float(det)
    out = [[0.0] * 4 for _ in range(4)]
    for i in range(4):
        for j in range(4):
            # Element (i, j) of the inverse is cofactor (j, i) over det; transposed, element (i, j)
            # of the result is cofactor (i, j) over det.
            cofactor = (-1) ** (i + j) * determinant(minor(m, i, j))
            assert f32(float(cofactor)) == cofactor
            out[i][j] = div(float(cofactor), d)
    return out


def c_matrix(m):
    rows = ", ".join("{" + ", ".join("0x%08X" % bits(e) for e in row) + "}" for row in m)
    return "{{" + rows + "}}"


def emit(name, m):
    print("inline constexpr MatrixBits %s = %s;" % (name, c_matrix(m)))


# ---------------------------------------------------------------------------------------------
# Inputs; the tests use the same values.

INVERSE_CASES = [
    [[1.5, 0.25, -0.5, 0.0], [0.75, 2.0, 0.5, 0.0], [-1.0, 0.25, 1.25, 0.0], [3.0, -2.0, 4.0, 1.0]],
    [[1.25, 0.0, 0.5, 0.25], [-0.5, 1.75, 0.0, -0.75], [0.25, -1.0, 2.5, 0.5], [1.0, 3.5, -2.25, 1.5]],
]

# A world transform matched by parts (position and rotation on, perspective off), at weight 0.5 and
# the previous frame's weight 0.25.
WORLD_PREVIOUS = [[1.0, 0.5, 0.0, 0.0], [-0.5, 1.5, 0.5, 0.0], [0.0, -1.0, 2.0, 0.0], [2.0, -3.0, 1.5, 1.0]]
WORLD_CURRENT = [[1.5, 0.5, -1.0, 0.25], [0.5, 2.0, 1.0, 0.0], [-1.0, 0.0, 2.5, 0.0], [4.0, -2.0, 3.5, 1.0]]

# A camera of the default group (position and rotation on, by parts) drawn at weight 0.3 after a
# frame at 0.1, on an output 1.25 times the game's width with the group's ASPECT 2.
VIEW_PREVIOUS = [[0.9, 0.1, -0.3, 0.0], [-0.2, 1.1, 0.4, 0.0], [0.3, -0.35, 0.95, 0.0], [12.5, -7.25, -40.1, 1.0]]
VIEW_CURRENT = [[0.8, 0.3, -0.4, 0.0], [-0.1, 0.9, 0.6, 0.0], [0.45, -0.5, 0.7, 0.0], [13.7, -6.9, -38.3, 1.0]]
PROJ_PREVIOUS = [[1.6, 0.0, 0.0, 0.0], [0.0, 2.1, 0.0, 0.0], [0.05, -0.02, -1.01, -1.0], [0.0, 0.0, -2.3, 0.0]]
PROJ_CURRENT = [[1.7, 0.0, 0.0, 0.0], [0.0, 2.2, 0.0, 0.0], [-0.04, 0.03, -1.02, -1.0], [0.0, 0.0, -2.4, 0.0]]
ASPECT_SCALE = 1.25
WEIGHT = 0.3
PREVIOUS_WEIGHT = 0.1


def single(m):
    return [[f32(e) for e in row] for row in m]


def main():
    print("// Generated by frame_interpolation_expectations.py (beside this file), each float step in single")
    print("// precision; do not edit. Regenerate with")
    print("//     python3 tests/prism/frame_interpolation_expectations.py > tests/prism/frame_interpolation_expectations.h")
    print("// Floats are their bit patterns.")
    print("#pragma once")
    print()
    print("#include <array>")
    print("#include <cstdint>")
    print()
    print("// clang-format off")
    print("namespace prism_test::expected {")
    print()
    print("using MatrixBits = std::array<std::array<uint32_t, 4>, 4>;")
    print()
    for i, m in enumerate(INVERSE_CASES):
        emit("kInverseTranspose%d" % i, inverse_transpose(m))

    a = lerp_parts(WORLD_PREVIOUS, WORLD_CURRENT, 0.5, True, True, False)
    b = lerp_parts(WORLD_PREVIOUS, WORLD_CURRENT, 0.25, True, True, False)
    emit("kWorldAtWeight", a)
    emit("kWorldAtPreviousWeight", b)
    emit("kWorldInverseTransposeAtWeight", inverse_transpose(a))

    vp, vc = single(VIEW_PREVIOUS), single(VIEW_CURRENT)
    pp, pc = single(PROJ_PREVIOUS), single(PROJ_CURRENT)
    c = div(1.0, f32(ASPECT_SCALE))
    w, pw = f32(WEIGHT), f32(PREVIOUS_WEIGHT)
    pc_c, pp_c = scale_column0(pc, c), scale_column0(pp, c)
    view = lerp_parts(vp, vc, w, True, True, False)
    prev_view = lerp_parts(vp, vc, pw, True, True, False)
    proj = lerp_matrix(pp_c, pc_c, w)
    prev_proj = lerp_matrix(pp_c, pc_c, pw)
    emit("kViewAtWeight", view)
    emit("kProjAtWeight", proj)
    emit("kViewProjAtWeight", product(view, proj))
    emit("kViewAtPreviousWeight", prev_view)
    emit("kProjAtPreviousWeight", prev_proj)
    emit("kViewProjAtPreviousWeight", product(prev_view, prev_proj))
    # The current frame alone (weight 1 on the same output): the current view and the corrected
    # projection.
    emit("kCurrentProjCorrected", pc_c)
    emit("kCurrentViewProjCorrected", product(vc, pc_c))
    print()
    print("}  // namespace prism_test::expected")
    print("// clang-format on")


if __name__ == "__main__":
    main()
