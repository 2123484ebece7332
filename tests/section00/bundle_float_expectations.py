#!/usr/bin/env python3
"""Expected results of the bundle model tests, worked out step by step as the game does them.

The synthetic bundle of tests/section00/bundle_fixture.h is posed by its animation at one time and
drawn: every single-precision step is one operation rounded to single (float_expectations.py),
the in-place matrix operations and the pose interpolations follow the game's algorithms in their
order of operations, and the node matrices end as the 16.16 words of the matrix slots.

The synthetic values (rest poses, pose sets, tracks, the base matrix, the draw order and the
constants planted in the game's data) are repeated here and must stay equal to the fixture's.

Regenerate the header with:
    python3 tests/section00/bundle_float_expectations.py > tests/section00/bundle_float_expectations.h
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from float_expectations import (add, f32, hex_integers, hex_words, identity, mul, multiply,  # noqa: E402
                                rotate_in_place, scale_in_place, sub, to_fixed, translate_in_place, trunc_w)

# ---------------------------------------------------------------------------------------------
# The fixture's bundle

ROTATE_FACTOR = f32(math.pi / 180.0)  # planted for each of the three axes
ROTATE_FACTORS = {"x": ROTATE_FACTOR, "y": ROTATE_FACTOR, "z": ROTATE_FACTOR}
ANGLE_WRAP = {"threshold": 180.0, "start": 360.0, "end": 360.0}

# Step and axis codes of the bundle's transform-order entry (the defaults differ).
STEPS = (0x15, 0x13, 0x11)
AXES = (0x35, 0x33, 0x34)

# Node descriptions: mesh entry, translation, rotation, scale, children (indices).
NODES = [
    (-1, (0.5, 1.0, -0.75), (0.0, 0.0, 0.0), (1.0, 1.0, 1.0), [1, 2]),
    (1, (4.0, 0.0, -2.0), (10.0, 20.0, 30.0), (1.0, 1.5, 1.0), [3]),
    (2, (-3.0, 2.0, 1.0), (0.0, 0.0, 0.0), (0.5, 0.5, 0.5), []),
    (1, (0.0, 0.0, 0.0), (0.0, 0.0, 0.0), (1.0, 1.0, 1.0), []),
]
MESH_SCALES = {1: 1.0, 2: 2.0}

# Pose sets: id, entries of (path, translation, rotation, scale).
POSE_SETS = [
    (4, [([0], (1.5, -2.25, 3.0), (0.0, 0.0, 0.0), (1.0, 1.0, 1.0)),
         ([0, 0], (0.5, 0.25, -1.0), (30.0, 200.0, -45.0), (1.25, 0.75, 1.0))]),
    (2, [([0, 0], (2.0, 1.0, 0.0), (60.0, 10.0, 350.0), (1.0, 1.0, 1.0)),
         ([0, 0, 0], (0.0, 4.0, 0.0), (0.0, 0.0, 90.0), (2.0, 2.0, 2.0))]),
    (4, [([0, 1], (3.0, 3.0, 3.0), (15.0, 25.0, 35.0), (0.5, 0.5, 0.5))]),
]

# Animation 0: a key track and a weight track.
KEY_TRACK = {"start": 0, "keys": [(0, 10), (1, 10), (0, 0)]}
WEIGHT_TRACK = {"start": 5, "length": 20, "pose": 2, "points": [(0, 0.0), (4, 0.5), (12, 1.0)]}
TIME = 13.25

# The draw's base matrix, planted in 16.16 at the matrix area's base-matrix words.
BASE = [[0.5, 0.0, 0.0, 0.0], [0.0, 0.5, 0.0, 0.0], [0.0, 0.0, 0.5, 0.0], [10.0, -20.0, 5.0, 1.0]]

# ---------------------------------------------------------------------------------------------
# A node's local transform, built by the shared in-place matrix operations.


def local_transform(t, r, s):
    m = identity()
    changed = False
    for step in STEPS:
        if step == 0x13 and any(v != 0.0 for v in r):
            for axis in AXES:
                m = rotate_in_place(m, r[axis - 0x33], "xyz"[axis - 0x33], ROTATE_FACTORS)
            changed = True
        elif step == 0x11 and any(v != 0.0 for v in t):
            m = translate_in_place(m, *t)
            changed = True
        elif step == 0x15 and any(v != 1.0 for v in s):
            m = scale_in_place(m, *s)
            changed = True
    return m, changed


def fixed_to_float(words):
    """The 16.16 words read back: what the renderer and the base matrix load make of them."""
    values = []
    for e in range(16):
        k, odd = divmod(e, 2)
        integers, fractions = words[k], words[8 + k]
        raw = ((integers & 0xFFFF0000) | (fractions >> 16)) if not odd else (((integers << 16) & 0xFFFF0000) |
                                                                            (fractions & 0xFFFF))
        if raw & 0x80000000:
            raw -= 1 << 32
        values.append(f32(raw / 65536.0))
    return [values[4 * r:4 * r + 4] for r in range(4)]


# ---------------------------------------------------------------------------------------------
# Animation


def lerp(a, b, f):
    return [add(a[i], mul(sub(b[i], a[i]), f)) for i in range(3)]


def angle_lerp(a, b, f):
    if a > ANGLE_WRAP["threshold"]:
        a = f32(a - ANGLE_WRAP["start"])
    if b > ANGLE_WRAP["threshold"]:
        b = f32(b - ANGLE_WRAP["end"])
    return add(mul(sub(b, a), f), a)


def curve_eval(points, t):
    ti = trunc_w(t)
    k = 0
    while points[k][0] < ti:
        k += 1
    if points[k][0] == ti:
        return points[k][1]
    (f0, w0), (f1, w1) = points[k - 1], points[k]
    return add(w0, mul(f32(sub(w1, w0) / f32(f1 - f0)), sub(t, f32(f0))))


def children_of(index):
    return NODES[index][4]


def node_at(path):
    index = 0
    for k in path[1:]:
        index = children_of(index)[k]
    return index


def rest_pose(index):
    _, t, r, s, _ = NODES[index]
    return [list(map(f32, t)), list(map(f32, r)), list(map(f32, s))]


def pose_slot(pose_set):
    """A blend slot over the tree: the rest pose, overwritten where the pose set names a node."""
    slot = {i: (rest_pose(i), False) for i in range(len(NODES))}
    for path, t, r, s in POSE_SETS[pose_set][1]:
        slot[node_at(path)] = ([list(map(f32, t)), list(map(f32, r)), list(map(f32, s))], True)
    return slot


def posed_nodes(t):
    poses = {i: rest_pose(i) for i in range(len(NODES))}
    # The key track.
    local = sub(t, f32(KEY_TRACK["start"]))
    times = [0]
    for _, duration in KEY_TRACK["keys"]:
        times.append(times[-1] + duration)
    times = times[:-1]
    n = len(times)
    ti = trunc_w(local)
    k = 1
    while k < n and ti >= times[k]:
        k += 1
    if k == n and f32(ti) == local:
        k = n - 1
    a, b = pose_slot(KEY_TRACK["keys"][k - 1][0]), pose_slot(KEY_TRACK["keys"][k][0])
    f = f32(sub(local, f32(times[k - 1])) / f32(times[k] - times[k - 1]))
    for i in poses:
        if a[i][1] or b[i][1]:
            pa, pb = a[i][0], b[i][0]
            poses[i] = [lerp(pa[0], pb[0], f), [angle_lerp(pa[1][j], pb[1][j], f) for j in range(3)],
                        lerp(pa[2], pb[2], f)]
    # The weight track.
    local = sub(t, f32(WEIGHT_TRACK["start"]))
    w = curve_eval([(frame, f32(weight)) for frame, weight in WEIGHT_TRACK["points"]], local)
    for path, pt, pr, ps in POSE_SETS[WEIGHT_TRACK["pose"]][1]:
        i = node_at(path)
        rest = rest_pose(i)
        for part, target in enumerate((pt, pr, ps)):
            poses[i][part] = [add(poses[i][part][j], mul(sub(f32(target[j]), rest[part][j]), w)) for j in range(3)]
    return poses


# ---------------------------------------------------------------------------------------------
# Drawing the posed tree: the 16.16 words of each mesh's matrix slot, in draw order.


def draw(poses):
    base_words = to_fixed(BASE)
    stack = [fixed_to_float(base_words)]
    slots = []

    def node(i):
        local, changed = local_transform(*poses[i])
        if changed:
            stack.append(multiply(local, stack[-1]))
        mesh = NODES[i][0]
        if mesh >= 0:
            scale = f32(MESH_SCALES[mesh])
            pushed = 0
            if scale != 1.0:
                m = scale_in_place(identity(), scale, scale, scale)
                stack.append(multiply(m, stack[-1]))
                pushed = 1
            slots.append(to_fixed(stack[-1]))
            del stack[len(stack) - pushed:]
        for child in children_of(i):
            node(child)
        if changed:
            stack.pop()

    node(0)
    return base_words, slots


def flat(m):
    return [m[r][c] for r in range(4) for c in range(4)]


def emit():
    out = []
    w = out.append
    w("// Generated by bundle_float_expectations.py (beside this file) from the game's algorithms, step")
    w("// by step in single or double precision as the game takes them; do not edit. Regenerate with")
    w("//     python3 tests/section00/bundle_float_expectations.py > tests/section00/bundle_float_expectations.h")
    w("// Floats are their bit patterns.")
    w("#pragma once")
    w("")
    w("#include <cstdint>")
    w("")
    w("// clang-format off")
    w("namespace section00_test::expected_bundle {")
    w("")
    poses = posed_nodes(f32(TIME))
    w("// The fixture's tree posed by its animation at %r: per node translation, rotation, scale." % TIME)
    w("inline constexpr std::uint32_t kPosedNodes[%d][9] = {" % len(NODES))
    for i in range(len(NODES)):
        w("    {%s}," % hex_words(poses[i][0] + poses[i][1] + poses[i][2]))
    w("};")
    base_words, slots = draw(poses)
    w("inline constexpr std::uint32_t kBaseMatrixFixed[16] = {%s};" % hex_integers(base_words))
    w("// The mesh matrix slots in draw order (node 1, node 3, node 2), as 16.16 words and as the floats")
    w("// the renderer reads from them.")
    w("inline constexpr std::uint32_t kMeshSlotsFixed[%d][16] = {" % len(slots))
    for words in slots:
        w("    {%s}," % hex_integers(words))
    w("};")
    w("inline constexpr std::uint32_t kMeshSlotsFloat[%d][16] = {" % len(slots))
    for words in slots:
        w("    {%s}," % hex_words(flat(fixed_to_float(words))))
    w("};")
    w("")
    w("}  // namespace section00_test::expected_bundle")
    w("// clang-format on")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    print(emit(), end="")
