#!/usr/bin/env python3
# Expected values of the object and shadow tests, each float step rounded to single precision as
# the console's float instructions round it (double steps stay double).
import struct


def f(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def hex_bits(x):
    return '0x%08X' % struct.unpack('<I', struct.pack('<f', x))[0]


# The grow-in adds the double step to the widened scale and rounds once.
scale = struct.unpack('<f', struct.pack('<I', 0x3A800D6C))[0]
print('grow in double', hex_bits(f(scale + 0.1)), 'in float', hex_bits(f(scale + f(0.1))))

# The shadow of a caster `height` above the ground, size 1.6.
size = f(1.6)
for height in [0.0, 500.0, 900.0, 1000.0, -10.0]:
    held = 500.0 if height > 500.0 else height
    model_scale = f(f(1000.0 - height) / 1000.0)
    record_scale = f(f(f(800.0 - held) * size) / 800.0)
    print('height', height, 'model', hex_bits(model_scale), 'record', hex_bits(record_scale))
