#pragma once
// Section 12's plates and what they work. The touch plate, kind 489, sinks 20 units at the player's
// touch and starts the riser of its group (kind 497 for group 1, kind 498 for any other); the riser
// rises, stays up while the player is near and comes down once the player has gone, and the plate
// rises back when it sees its riser down. A trigger slides kind 499 away for good (event flag 22);
// kind 500 stays until the event flag its spawn point names is set. The risers and the slider
// gain a second model once event flag 20 is set.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION12_PLATES_AND_RISERS(F, ALIAS) \
    F(velm_s12_8023DCB0, 0x8023DCB0, 0xC4)         \
    F(velm_s12_8023DD84, 0x8023DD84, 0xBC)         \
    F(velm_s12_8023DE40, 0x8023DE40, 0x120)        \
    F(velm_s12_8023DF60, 0x8023DF60, 0xE0)         \
    F(velm_s12_8023E040, 0x8023E040, 0xC4)         \
    F(velm_s12_8023E114, 0x8023E114, 0xBC)         \
    F(velm_s12_8023E1D0, 0x8023E1D0, 0x160)        \
    F(velm_s12_8023E330, 0x8023E330, 0xE0)         \
    F(velm_s12_8023E410, 0x8023E410, 0xC8)         \
    F(velm_s12_8023E56C, 0x8023E56C, 0xA0)         \
    F(velm_s12_8023E60C, 0x8023E60C, 0xF8)         \
    F(velm_s12_8023E704, 0x8023E704, 0x94)         \
    F(velm_s12_8023E798, 0x8023E798, 0x8C)         \
    F(velm_s12_8023E824, 0x8023E824, 0x90)         \
    F(velm_s12_8023E8C4, 0x8023E8C4, 0xE4)         \
    F(velm_s12_8023E9A8, 0x8023E9A8, 0xB4)         \
    F(velm_s12_8023EA5C, 0x8023EA5C, 0xB4)         \
    F(velm_s12_8023EB18, 0x8023EB18, 0x64)

VELM_SECTION_FUNCTIONS(section12, VELM_SECTION12_PLATES_AND_RISERS)

namespace game::section12 {

constexpr std::int16_t kPlateKind = 489;
constexpr std::int16_t kGroupOneRiserKind = 497;
constexpr std::int16_t kGroupTwoRiserKind = 498;
// States: the riser rising and up, the plate rising back, the slider sliding.
constexpr std::int32_t kRiserRising = 2;
constexpr std::int32_t kRiserUp = 3;
constexpr std::int32_t kPlateRising = 3;
constexpr std::int32_t kSliding = 100;
// The flag that gives the risers and the slider their second model, and the slider's flag.
constexpr std::uint32_t kSecondModelFlag = 20;
constexpr std::uint32_t kSlidAwayFlag = 22;
// The sound slot and effect of the risers' and the slider's motion.
constexpr std::uint32_t kMotionSoundSlot = 2;
constexpr std::uint32_t kMotionSound = 237;

// Overlay data: the description lists of kinds 497, 498, 489, 499 and 500.
constexpr std::uint32_t kGroupOneRiserList = 0x8023FAB0;
constexpr std::uint32_t kGroupTwoRiserList = 0x8023FAC8;
constexpr std::uint32_t kPlateList = 0x8023FAE0;
constexpr std::uint32_t kSliderList = 0x8023FAF4;
constexpr std::uint32_t kFlagObjectList = 0x8023FB0C;

}  // namespace game::section12
