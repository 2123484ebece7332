#pragma once
// A voice's resampler: it pulls as many decoded samples as its pitch ratio asks for and has the
// microcode resample them to the output count; at unity pitch it only moves them.

#include "game/function_table.h"
#include "game/section00/synth_records.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_RESAMPLER(F, ALIAS)                                                          \
    /* a0 resampler, a1 heap. */                                                                    \
    F(velm_audio_resample_new, 0x80051A44, 0x8C)                                                    \
    /* a0 resampler, a1 work offset address, a2 samples, a3 chunk time, sp+16 commands -> v0 the */ \
    /* commands' end. */                                                                            \
    F(velm_audio_resample_filter_pull, 0x80053630, 0x1EC)                                           \
    /* a0 resampler, a1 parameter type, a2 value -> v0 0. */                                        \
    F(velm_audio_resample_filter_param, 0x8005381C, 0xC4)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_RESAMPLER)

// The name the synthesizer's creation knows the set-up by.
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_resample_filter_create, velm_audio_resample_new)
