#pragma once
// What a player's voice is given each frame: its wave, envelope level, volume and pan, pitch with
// glide, vibrato and trill, the automatic pan sweep and the expression and bend streams.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_SEQUENCER_VOICE(F, ALIAS)                                   \
    /* a0 player, a1 voice index. */                                               \
    F(velm_seq_voice_start, 0x8004A0A0, 0xC4)                                      \
    /* a0 player, a1 voice index. */                                               \
    F(velm_seq_voice_volume, 0x8004A164, 0x24C)                                    \
    /* a0 player, a1 voice index, a2 pitch offset in note steps (its f32 bits). */ \
    F(velm_seq_voice_pitch, 0x8004A3B0, 0x20C)                                     \
    /* a0 player. */                                                               \
    F(velm_seq_note_gate, 0x8004A5BC, 0xE0)                                        \
    F(velm_seq_envelope_step, 0x8004A69C, 0x35C)                                   \
    F(velm_seq_pan_sweep_reset, 0x8004A9F8, 0x50)                                  \
    F(velm_seq_pan_sweep_step, 0x8004AA48, 0x16C)                                  \
    /* a0 player -> f0 trill offset in note steps. */                              \
    F(velm_seq_trill_step, 0x8004ABB4, 0xC0)                                       \
    /* a0 player -> f0 vibrato offset in note steps. */                            \
    F(velm_seq_vibrato_step, 0x8004AC74, 0xB4)                                     \
    /* a0 player. */                                                               \
    F(velm_seq_volume_stream_step, 0x8004AD28, 0x170)                              \
    F(velm_seq_pitch_stream_step, 0x8004AE98, 0x1EC)                               \
    /* f12 scaled pitch -> f0 frequency ratio. */                                  \
    F(velm_seq_pitch_ratio, 0x8004B084, 0x260)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SEQUENCER_VOICE)

namespace game::section00 {

// Game data the pitch routines read (f64 each).
constexpr std::uint32_t kPitchScale = 0x8007E308;
constexpr std::uint32_t kPitchRatioLimit = 0x8007E310;
constexpr std::uint32_t kBendCentreLong = 0x8007E318;
constexpr std::uint32_t kBendCentreShort = 0x8007E320;
// The coefficients of the ratio's polynomial above 0 (c1, c0, c2..c6) and below (d1, d0, d2..d6,
// then the numerator).
constexpr std::uint32_t kRatioRising = 0x8007E328;
constexpr std::uint32_t kRatioFalling = 0x8007E360;
constexpr std::uint32_t kRatioFallingNumerator = 0x8007E398;

}  // namespace game::section00
