#!/usr/bin/env python3
"""The result camera's pitch, distance and target height frame by frame from the start view, each
step as the game takes it: the pitch lowered in double precision and rounded once to single, the
distance and the height in single precision (sums of exact values here). camera_leave_test.cpp
holds the zoom to the bits printed."""
import struct


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def bits(x):
    return '0x%08X' % struct.unpack('<I', struct.pack('<f', x))[0]


STEP = 0.35  # the pitch step (a double) the test plants
pitch, distance, height = f32(40.0), f32(1000.0), f32(0.0)
for frame in range(1, 46):
    pitch = 25.0 if pitch <= 25.0 else f32(pitch - STEP)
    distance = 400.0 if distance <= 400.0 else f32(distance - 20.0)
    height = f32(height + 2.0)
    if height >= 60.0:
        height = 60.0
    print(frame, bits(pitch), bits(distance), bits(height), pitch)
