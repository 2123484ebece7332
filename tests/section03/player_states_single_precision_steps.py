#!/usr/bin/env python3
"""Expected values of the action-state tests, each step rounded as the console rounds it.

Run it to print the values the tests compare bit for bit:
- the walking and flying cycles handed on: phase = time / length in single precision, the
  phase times the new length in single precision, its integer part with bit 0 cleared;
- the landing and high-jump factors: the float widened to double, times the double factor, rounded
  back to single (the single-precision product is shown beside it, to show that it differs).
"""
import struct


def single(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def bits(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


def handed_on(time, length, new_length):
    phase = single(single(time) / single(length))
    frame = int(single(phase * single(new_length))) & ~1
    return float(frame)


def scaled_in_double(value, factor):
    return single(single(value) * factor)


def scaled_in_single(value, factor):
    return single(single(value) * single(factor))


# Animation a has 30 + 4a frames in the tests.
def length(animation):
    return 30.0 + 4.0 * animation


print("walking 1 -> 3 at 14:", handed_on(14.0, length(1), length(3)))
print("walking 4 -> 2 at 21:", handed_on(21.0, length(4), length(2)))
print("climb 9 -> stand 8 at 25:", handed_on(25.0, length(9), length(8)))
print("stand 8 -> climb 9 at 16:", handed_on(16.0, length(8), length(9)))
for name, value, factor in [
    ("slide landing", 8.29, 0.151),
    ("backward landing", 34.25, 0.879),
    ("landing", 6.02, 0.499),
    ("high jump", 22.79, 1.501),
]:
    print(
        f"{name}: 0x{bits(scaled_in_double(value, factor)):08X}"
        f" (single-precision product 0x{bits(scaled_in_single(value, factor)):08X})"
    )
