#pragma once
// Kind 341, the hovering creature that sleeps bobbing above the floor, wakes when the player comes
// within 1000, charges at speed 20 turning at most 10 degrees a tick, and lunges and backs off
// while the player stays within 400.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION04_HOVER_CHARGER(F, ALIAS)   \
    F(velm_s4_kind341_hover, 0x8021D7B8, 0x330)  \
    F(velm_s4_kind341_charge, 0x8021DAE8, 0x338) \
    F(velm_s4_kind341_lunge, 0x8021DE20, 0x39C)  \
    F(velm_s4_kind341_behaviour, 0x8021E29C, 0x98)

VELM_SECTION_FUNCTIONS(section04, VELM_SECTION04_HOVER_CHARGER)

namespace game::section04 {

constexpr std::int32_t kChargerHover = 1;
constexpr std::int32_t kChargerCharge = 2;
constexpr std::int32_t kChargerLunge = 3;
// Overlay doubles: the bob phase's degrees as the sine's argument, and the share of the way to
// the floor the waking tick settles.
constexpr std::uint32_t kChargerBobFactor = 0x80224630;
constexpr std::uint32_t kChargerSettleFactor = 0x80224638;

}  // namespace game::section04
