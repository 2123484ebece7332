#pragma once
// The player's homing shot and the puff it leaves: the shot flies at a fixed speed, weaves up and
// down about its base pitch, and while its tick counter is in range turns a step a tick toward the
// nearest world object ahead; a wall, a contact or its range ends it in a puff or the world's spark.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Each is a
// projectile kind's per-frame routine: a0 record, a1 work block.
#define VELM_SECTION03_PROJECTILE_HOMING_SHOT(F, ALIAS) \
    F(velm_projectile_update_87, 0x801CC7F4, 0x100)     \
    F(velm_projectile_update_86, 0x801CCAAC, 0x3A0)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PROJECTILE_HOMING_SHOT)

namespace game::section03 {

// The doubles of the module's data these routines read: the weave's degree-to-radian factor, and
// the puff's growth coefficient, fade threshold and shrink coefficient (also its release threshold).
constexpr std::uint32_t kHomingWeaveRadians = 0x80210858;
constexpr std::uint32_t kPuffGrowth = 0x80210840;
constexpr std::uint32_t kPuffFadeThreshold = 0x80210848;
constexpr std::uint32_t kPuffShrink = 0x80210850;

}  // namespace game::section03
