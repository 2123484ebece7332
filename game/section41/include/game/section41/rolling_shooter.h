#pragma once
// Kinds 275 and 276, the rolling shooter and its shot: 275 waits and rolls after the player as the
// rolling chaser does, stops within 400, uncurls, turns and fires a fan of three shots, rolls back,
// then aims again or curls up and charges; it is guarded except from its uncurling until it curls
// again. 276 flies straight along the shooter's yaw, pitched toward the player by at most 20
// degrees, until its first contact, wall or ground.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION41_ROLLING_SHOOTER(F, ALIAS)      \
    F(velm_s41_kind275_state1, 0x8022DF70, 0xEC)      \
    F(velm_s41_kind275_state2, 0x8022E05C, 0x664)     \
    /* State 3, the aim and the volley. */            \
    F(velm_s41_remaining_8022E6C0, 0x8022E6C0, 0x788) \
    F(velm_s41_kind275_state4, 0x8022EE48, 0x3CC)     \
    F(velm_s41_kind275_state10, 0x8022F214, 0x100)    \
    /* The behaviour routine of kind 275. */          \
    F(velm_s41_remaining_8022F314, 0x8022F314, 0x8C)  \
    F(velm_s41_kind276_state1, 0x8022F420, 0x224)     \
    F(velm_s41_kind276_behaviour, 0x8022F67C, 0x54)

VELM_SECTION_FUNCTIONS(section41, VELM_SECTION41_ROLLING_SHOOTER)

namespace game::section41 {

constexpr std::int32_t kShooterWaiting = 1;
constexpr std::int32_t kShooterRolling = 2;
constexpr std::int32_t kShooterAiming = 3;
constexpr std::int32_t kShooterCharging = 4;
// The sub-states of the aiming state, work +0x34.
enum ShooterAimStep : std::int16_t {
    kUncurling = 0,
    kAimTurning = 1,
    kFiring = 2,
    kRecoiling = 3,
    kCurling = 4,
};
// The sub-states of the charging state, work +0x34.
enum ShooterChargeStep : std::int16_t { kSpinningUp = 0, kCharge = 1, kStruck = 2, kHoppingBack = 3 };
// The part-0 animation frame at which the volley leaves, and the pc of its test.
constexpr float kVolleyFrame = 18.0f;
constexpr std::uint32_t kVolleyFrameTest = 0x8022E9B0;

}  // namespace game::section41
