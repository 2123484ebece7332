#!/usr/bin/env python3
"""Expected figures of sound_end_to_end_test.cpp, worked from the sound system's arithmetic as its
steps are written and from the synthetic game data the test plants: the resampler's pitch step of
the song's note and the frequency it plays, the left and right dry volumes the envelope mixer hands
the microcode while the note is held, and the sample times of the sequencer's calls. Run it and
compare its output with the constants of the test."""
import math
import struct


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def trunc(x):
    return int(x)


# The planted game data.
OUTPUT_RATE = 22050
TONE_FREQUENCY = 400.0
PITCH_SCALE = 1.0 / 12.0  # the double the pitch is scaled by before the ratio polynomial
LN2 = math.log(2.0)
RATIO_TERMS = [LN2, 1.0, LN2 ** 2 / 2, LN2 ** 3 / 6, LN2 ** 4 / 24, LN2 ** 5 / 120, LN2 ** 6 / 720]
PAN_TABLE = [int(math.floor(32767.0 * math.cos(math.pi / 2 * i / 127.0) + 0.5)) for i in range(128)]
FRAME_US = 16666  # 1e6 / 60, truncated
US_PER_SECOND, ROUNDING = 1000000.0, 0.5
MUSIC_MASTER = 0x7000

# The song: note 60 on a sound whose key byte is 48 + 7 - 60 and whose fine tuning is 0, velocity
# 127, envelope peak and sustain 127, player volume and expression at their reset values, pan
# command operand 40, reverb send 64 over a base of 0.
NOTE, KEY_BYTE, FINE = 60, (48 + 7 - 60) & 0xFF, 0
VELOCITY, LEVEL, EXPRESSION, PLAYER_VOLUME = 127, 127, 127, 128
PAN_OPERAND, REVERB_SEND, REVERB_BASE = 40, 64, 0


def signed_byte(b):
    b &= 0xFF
    return b - 256 if b >= 128 else b


def pitch_ratio(x):
    """The sequencer's ratio polynomial for x > 0: powers in single precision, terms and sum in
    double, the result rounded to single."""
    x2 = f32(x * x)
    x3 = f32(x * x2)
    x4 = f32(x2 * x2)
    x5 = f32(f32(x2 * x2) * x)
    x6 = f32(f32(x2 * x2) * x2)
    c = RATIO_TERMS
    return f32(c[0] * x + c[1] + c[2] * x2 + c[3] * x3 + c[4] * x4 + c[5] * x5 + c[6] * x6)


def pitch_step():
    # Bank preparation: fine / divisor + (key - 48) as a signed byte, as a float.
    tuning = f32(f32(FINE) / 100.0 + signed_byte(KEY_BYTE - 48))
    pitch = f32(f32(NOTE) + tuning)
    ratio = pitch_ratio(f32(pitch * PITCH_SCALE))
    # The resampler quantises the ratio to 1.15 fixed point.
    return trunc(f32(ratio * 32768.0))


def dry_volumes():
    v = (EXPRESSION * LEVEL * VELOCITY * PLAYER_VOLUME) >> 13
    v = min(v, 0x7FFF)
    v = (v * MUSIC_MASTER) // 0x8000
    volume = (v * v) >> 15
    pan = ((128 * (PAN_OPERAND // 2)) >> 7) & 0x7F
    left = (volume * PAN_TABLE[pan]) >> 15
    right = (volume * PAN_TABLE[127 - pan]) >> 15
    mix = (REVERB_BASE + ((REVERB_SEND * (128 - REVERB_BASE)) >> 7)) & 0xFF
    dry = PAN_TABLE[mix]

    def vmulf(a, b):
        return max(-32768, min(32767, (2 * a * b + 0x8000) >> 16))

    return v, volume, pan, left, right, vmulf(left, dry), vmulf(right, dry)


def resample_coefficient(phase, tap):
    """The synthetic microcode data's four-tap kernel (tests/audio_rsp/synthetic_microcode.cpp)."""
    t = phase * 512
    if tap == 0:
        return -(t // 16)
    if tap == 1:
        return 30000 - (t * 30000) // 32768
    if tap == 2:
        return (t * 30000) // 32768 + 1000
    return -((32768 - t) // 20)


def resampler_gain():
    """The gain of the resampler's kernel for the recorded tone (omega per input sample), averaged
    over its 64 phases: each phase serves the fractions of its sixty-fourth of the step, so its
    delay is taken at the middle of that range. The taps lie at -1, 0, 1 and 2 input samples."""
    omega = 2 * math.pi * TONE_FREQUENCY / OUTPUT_RATE
    total = 0j
    for phase in range(64):
        delay = (phase + 0.5) / 64
        total += sum(resample_coefficient(phase, k) / 32768 * complex(math.cos(omega * (k - 1 - delay)),
                                                                       math.sin(omega * (k - 1 - delay)))
                     for k in range(4))
    return abs(total / 64)


def call_samples():
    # Microseconds to samples, in single precision for the product.
    return trunc(f32(f32(OUTPUT_RATE) * f32(FRAME_US)) / US_PER_SECOND + ROUNDING)


def ramp_samples():
    return call_samples() & ~15


if __name__ == '__main__':
    p = pitch_step()
    print(f'pitch step {p} (0x{p:04X}): {TONE_FREQUENCY * p / 32768:.9f} Hz, '
          f'one step {TONE_FREQUENCY / 32768:.9f} Hz')
    v, volume, pan, left, right, dry_left, dry_right = dry_volumes()
    print(f'voice volume {v}, squared {volume}, pan {pan}: targets {left} / {right}, '
          f'dry volumes {dry_left} / {dry_right}')
    gain = resampler_gain()
    print(f'resampler gain {gain:.6f}: levels {12000 * gain * dry_left / 32768:.3f} / '
          f'{12000 * gain * dry_right / 32768:.3f}')
    print(f'samples per sequencer call {call_samples()}, volume ramp {ramp_samples()}')
    print(f'48 calls: {48 * call_samples()} samples, 16 calls: {16 * call_samples()} samples')
