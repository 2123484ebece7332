#pragma once
// The burst where a hit target of the three special kinds ends (slots 90-99): the model with its
// animation and a sprite animation over sixteen images, at the target, played once and released
// in the tick its model's animation ends.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_BURSTS(F, ALIAS)        \
    /* a0 target slot. */                      \
    F(velm_s24_spawn_burst, 0x801C40B4, 0x20C) \
    /* a0 burst slot. */                       \
    F(velm_s24_burst_step, 0x801C42C0, 0x7C)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_BURSTS)
// The update process names the step by the slots it runs over.
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_update_objects_90, velm_s24_burst_step)

namespace game::section24 {

constexpr std::uint32_t kFirstBurst = 90;
constexpr std::uint32_t kBurstEnd = 100;
// The burst's model and animation items (ROM table 0); its 16 image items (s32, ROM table 0) and
// its sprite script, the section's data.
constexpr std::int32_t kBurstModelItem = 1269;
constexpr std::int32_t kBurstAnimationItem = 1270;
constexpr std::uint32_t kBurstImageItems = 0x801C9D8C;
constexpr std::uint32_t kBurstImageCount = 16;
constexpr std::uint32_t kBurstSpriteScript = 0x801C9D80;
// A burst of a multiple of 31 stands this much above the target, which stands on the ground.
constexpr float kBurstLift = 70.0f;
constexpr float kBurstScale = 3.0f;

}  // namespace game::section24
