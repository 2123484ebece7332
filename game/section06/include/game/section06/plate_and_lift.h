#pragma once
// Section 6's touch plate, kind 491, which sinks 20 units at the player's first touch and then
// starts the first kind-490 object, a lift whose height follows 725 - 475 cos of an angle that
// advances 3 degrees a tick, resting 51 ticks at height 250 each time the angle returns to 0.
// The plate's contact also serves section 12's kind 489.

#include "game/function_table.h"
#include "game/stage_overlays/shared_stage_objects.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION06_PLATE_AND_LIFT(F, ALIAS)                              \
    F(velm_s6_8023E514, 0x8023E514, 0x80)                                    \
    F(velm_s6_8023E5A4, 0x8023E5A4, 0x11C)                                   \
    F(velm_s6_8023E6C0, 0x8023E6C0, 0x54)                                    \
    F(velm_s6_8023E714, 0x8023E714, 0xB4)                                    \
    /* The plate's contact, shared with section 12 (game/stage_overlays). */ \
    F(velm_s6_8023E7C8, 0x8023E7C8, 0x94)                                    \
    F(velm_s6_8023E864, 0x8023E864, 0xE8)                                    \
    F(velm_s6_8023E94C, 0x8023E94C, 0x54)

VELM_SECTION_FUNCTIONS(section06, VELM_SECTION06_PLATE_AND_LIFT)

namespace game::section06 {

using game::stage_overlays::kPlateSinking;

constexpr std::int16_t kLiftKind = 490;
constexpr std::int32_t kLiftRunning = 100;

// Overlay data: the lift's and the plate's description lists and the double that turns the lift's
// phase into the cosine's argument.
constexpr std::uint32_t kKind490List = 0x8023F7D0;
constexpr std::uint32_t kKind491List = 0x8023F7E4;
constexpr std::uint32_t kLiftAngleFactor = 0x8023FF18;

}  // namespace game::section06
