#pragma once
// The short-lived effects: a burst where a thrown object ends (slots 90-99) and a hit effect where
// a target is hit (slots 120-129). Each plays its model's animation once and is released when it
// ends.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_EFFECTS(F, ALIAS)            \
    /* a0 thrown-object slot. */                    \
    F(velm_s23_spawn_burst, 0x801C4C58, 0x1F8)      \
    /* a0 target slot. */                           \
    F(velm_s23_spawn_hit_effect, 0x801C5660, 0x150) \
    /* a0 effect slot. */                           \
    F(velm_s23_burst_step, 0x801C4E50, 0x7C)        \
    /* a0 effect slot. */                           \
    F(velm_s23_hit_effect_step, 0x801C57B0, 0x70)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_EFFECTS)

namespace game::section23 {

// The burst's model and animation items (ROM table 0); its 16 image items (s32, ROM table 0) and
// its sprite script, the section's data.
constexpr std::int32_t kBurstModelItem = 1269;
constexpr std::int32_t kBurstAnimationItem = 1270;
constexpr std::uint32_t kBurstImageItems = 0x801C8414;
constexpr std::uint32_t kBurstImageCount = 16;
constexpr std::uint32_t kBurstSpriteScript = 0x801C8408;

}  // namespace game::section23
