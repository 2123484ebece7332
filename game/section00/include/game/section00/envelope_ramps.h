#pragma once
// The arithmetic of the envelope mixer's exponential ramps: the microcode steps a volume by a
// 16.16 rate every 8 samples, so a ramp is given as its rate, and a ramp cut short continues from
// the volume it reached.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_ENVELOPE_RAMPS(F, ALIAS)                                                        \
    /* f12 volume, f14 target (doubles), sp+16 samples, sp+20 address of the u16 fraction -> v0 the */ \
    /* s16 integer part of the rate. */                                                                \
    F(velm_audio_ramp_rate, 0x8005319C, 0x280)                                                         \
    /* f12 volume, a1 samples, a2 rate integer part, a3 rate fraction -> f0 the volume reached. */     \
    F(velm_audio_ramp_volume, 0x8005341C, 0x84)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_ENVELOPE_RAMPS)

// The names the envelope mixer knows these routines by.
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_envelope_rate, velm_audio_ramp_rate)
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_envelope_volume_at, velm_audio_ramp_volume)
