#pragma once
// The synthesizer's one-time creation: the output filter, the aux and main buses, the reverb, the
// physical voices with their filter chains and the pool of parameter updates, all from the heap
// the sound configuration names.

#include "game/function_table.h"
#include "game/section00/synth_records.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_SYNTH_CREATE(F, ALIAS)                        \
    /* a0 audio globals record, a1 synthesizer configuration. */     \
    F(velm_audio_init, 0x8004C460, 0x7C)                             \
    /* a0 synthesizer, a1 synthesizer configuration. */              \
    F(velm_audio_synth_create, 0x8004C4DC, 0x488)                    \
    /* a0 synthesizer configuration. */                              \
    F(velm_audio_config_reverb, 0x8004D0F0, 0x40)                    \
    /* a0 filter, a1 pull handler, a2 parameter handler, a3 type. */ \
    F(velm_audio_filter_init, 0x800534A0, 0x20)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SYNTH_CREATE)

namespace game::section00 {

// The effect the synthesizer is always created with, and the reverb preset it loads.
constexpr std::uint8_t kReverbEffectType = 6;
constexpr std::uint32_t kCreationReverbPreset = 0x800770F8;
// The most samples one pass of the frame pulls.
constexpr std::int32_t kPassLength = 160;

}  // namespace game::section00
