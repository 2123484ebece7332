#pragma once
// Kind 332, the charger that waits invulnerable until the player comes within 400, charges while
// the player is farther, and close by raises its two riders (kind 333) and lets them fly.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Its spawn
// routine is a group spawn (shared_routines.h).
#define VELM_SECTION15_LAUNCHING_CHARGER(F, ALIAS)     \
    F(velm_s15_kind332_wait, 0x8021EAF8, 0x210)        \
    F(velm_s15_kind332_charge, 0x8021ED08, 0x430)      \
    F(velm_s15_kind332_launch, 0x8021F138, 0x344)      \
    F(velm_s15_kind332_spin_shrink, 0x8021F47C, 0x154) \
    F(velm_s15_kind332_behaviour, 0x8021F5D0, 0x98)

VELM_SECTION_FUNCTIONS(section15, VELM_SECTION15_LAUNCHING_CHARGER)

namespace game::section15 {

enum ChargerState : std::int32_t { kChargerWait = 1, kChargerCharge = 2, kChargerLaunch = 3 };

// Overlay data: the riders' description list, and the doubles of the defeat's last scale, its
// scale step and its size-value step a tick.
constexpr std::uint32_t kKind332RiderList = 0x80223ADC;
constexpr std::uint32_t kKind332LastScale = 0x80223C18;
constexpr std::uint32_t kKind332ShrinkStep = 0x80223C20;
constexpr std::uint32_t kKind332SizeStep = 0x80223C28;

}  // namespace game::section15
