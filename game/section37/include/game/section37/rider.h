#pragma once
// Kind 451, the rider the creature drops onto its back at its entrance: it grows, falls onto the
// creature and lets it go on once it stands there at full size, rides it, and shrinks away once
// beaten. And kind 447, the alternate body that follows the creature whole while it has it.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION37_RIDER(F, ALIAS)            \
    F(velm_s37_alt_body_update, 0x8021D6E0, 0x88) \
    F(velm_s37_rider_drop, 0x8021E164, 0x220)     \
    F(velm_s37_rider_ride, 0x8021E384, 0x130)     \
    F(velm_s37_rider_vanish, 0x8021E4B4, 0xE8)    \
    F(velm_s37_rider_update, 0x8021E59C, 0x80)

VELM_SECTION_FUNCTIONS(section37, VELM_SECTION37_RIDER)

namespace game::section37 {

// Doubles: the rider's growth target and fraction and the scale from which it falls; its vanish's
// limit (also the fraction its scale approaches its target by), step and scale target.
constexpr std::uint32_t kRiderGrowTarget = 0x802219B8;
constexpr std::uint32_t kRiderGrowFraction = 0x802219C0;
constexpr std::uint32_t kRiderFallScale = 0x802219C8;
constexpr std::uint32_t kRiderVanishLimit = 0x802219D0;
constexpr std::uint32_t kRiderVanishStep = 0x802219D8;
constexpr std::uint32_t kRiderVanishTarget = 0x802219E0;

}  // namespace game::section37
