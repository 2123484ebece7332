#!/usr/bin/env python3
# The FPS meter's steps in double precision, as the meter takes them: the interval in seconds is the
# nanosecond count divided by 1e9, the rate the frames over it, and every sample after the first
# 0.75 x rate + 0.25 x the previous value. Prints the bit patterns pc_menu_window_test.cpp expects.
import struct

def bits(x):
    return struct.unpack('<Q', struct.pack('<d', x))[0]

# (nanoseconds since the previous sample, frames presented in between)
samples = [(600_000_000, 37), (550_000_000, 33), (700_000_000, 100)]
value = None
for nanoseconds, frames in samples:
    rate = frames / (nanoseconds / 1e9)
    value = rate if value is None else 0.75 * rate + 0.25 * value
    print(f'0x{bits(value):016X}  {value!r}  "FPS {value:.1f}"')
