#pragma once
// A voice's envelope mixer: it applies the voice's queued parameter updates at their sample times,
// cutting the chunk into sub-frames, and has the microcode ramp the volumes and mix the voice into
// the dry and wet buffers.

#include "game/function_table.h"
#include "game/section00/synth_records.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_ENVELOPE_MIXER(F, ALIAS)                                                          \
    /* a0 envelope mixer, a1 heap. */                                                                    \
    F(velm_audio_envelope_filter_create, 0x800518DC, 0xB8)                                               \
    /* a0 envelope mixer, a1 work offset address, a2 samples, a3 chunk time, sp+16 commands -> v0 the */ \
    /* commands' end. */                                                                                 \
    F(velm_audio_envelope_filter_pull, 0x800527F0, 0x500)                                                \
    /* a0 envelope mixer, a1 parameter type, a2 value -> v0 0. */                                        \
    F(velm_audio_envelope_filter_param, 0x80052CF0, 0xD4)                                                \
    /* a0 envelope mixer, a1 input position address, a2 output position address, a3 samples, sp+16 */    \
    /* chunk time, sp+20 commands -> v0 the commands' end. */                                            \
    F(velm_audio_envelope_subframe, 0x80052DC4, 0x3D8)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_ENVELOPE_MIXER)

namespace game::section00 {

// 128 signed Q15 gains of the game's data, indexed by pan (left p, right 127 - p) and by effect mix
// (dry m, wet 127 - m).
constexpr std::uint32_t kPanGainTable = 0x800774C0;
constexpr std::int32_t kPanSteps = 127;

}  // namespace game::section00
