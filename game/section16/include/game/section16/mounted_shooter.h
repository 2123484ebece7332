#pragma once
// Kinds 382 and 383, the mounted shooter and its attached part: 382 is fixed at its spawn point,
// mounted upright, upside down or turned a quarter either way; the upright ones face the player;
// with the player within 1000 it arms and fires from its muzzle 50 frames later, every 51 frames.
// 383 lives as its child and destroys itself once it has no parent.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION16_MOUNTED_SHOOTER(F, ALIAS)    \
    F(velm_s16_kind382_spawn, 0x802300D4, 0x170)    \
    F(velm_s16_kind382_state1, 0x802302A8, 0x278)   \
    F(velm_s16_kind382_state10, 0x80230520, 0x48)   \
    F(velm_s16_kind382_behaviour, 0x80230568, 0x54) \
    F(velm_s16_kind383_behaviour, 0x802305D4, 0x38)

VELM_SECTION_FUNCTIONS(section16, VELM_SECTION16_MOUNTED_SHOOTER)

namespace game::section16 {

// Overlay data: the idle and alerted sprite scripts of part slot 2, the attached part's list and the
// shot's.
constexpr std::uint32_t kShooterIdleScript = 0x802319E0;
constexpr std::uint32_t kShooterAlertScript = 0x802319EC;
constexpr std::uint32_t kAttachedPartList = 0x80231A1C;
constexpr std::uint32_t kShooterShotList = 0x80231A2C;

}  // namespace game::section16
