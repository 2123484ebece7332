#pragma once
// The last filter of the tree, which interleaves the mixed channels and has the microcode store
// them at the frame's output, and the length of the next audio frame.

#include "game/function_table.h"
#include "game/section00/synth_records.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_SAVE_FILTER(F, ALIAS)                                                          \
    /* a0 samples still queued for output -> v0 samples to synthesize next. */                        \
    F(velm_audio_frame_samples, 0x8004E674, 0x8C)                                                     \
    /* a0 save filter. */                                                                             \
    F(velm_audio_save_new, 0x80051B88, 0x48)                                                          \
    /* a0 save filter, a1 work offset address, a2 samples, a3 chunk time, sp+16 commands -> v0 the */ \
    /* commands' end. */                                                                              \
    F(velm_audio_save_filter_pull, 0x80054480, 0xA8)                                                  \
    /* a0 save filter, a1 parameter type, a2 value -> v0 0. */                                        \
    F(velm_audio_save_filter_param, 0x80054528, 0x84)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SAVE_FILTER)

// The names the audio manager and the synthesizer's creation know these routines by.
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_frame_sample_count, velm_audio_frame_samples)
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_save_filter_create, velm_audio_save_new)

namespace game::section00 {

// The audio frame's length words, kept by the audio manager's set-up.
constexpr std::uint32_t kAudioFrameLength = 0x80080140;
constexpr std::uint32_t kAudioFrameMinimum = 0x80080144;
constexpr std::uint32_t kAudioFrameExtra = 0x8008014C;

}  // namespace game::section00
