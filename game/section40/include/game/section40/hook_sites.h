#pragma once
// Section 40's native hook sites that hand the hook a site key: the guest address of the store that
// follows, by which the native enemy layer knows the value stored there. One line per site: the
// key's name, the key, the hook, and the routine the site lies in. Every value is in f0.

#include "game/section40/functions.h"

// name, site key, hook, routine
#define VELM_SECTION40_HOOK_SITES(X)                                                                \
    /* Kind 290 hovering: its heading toward the player, its bob's pitch and its yaw. */            \
    X(kSentinelHeadingSite, 0x8022D910, velm_native_enemy_equation_hook, velm_s40_kind290_state1)   \
    X(kSentinelPitchSite, 0x8022D928, velm_native_enemy_equation_hook, velm_s40_kind290_state1)     \
    X(kSentinelYawSite, 0x8022D950, velm_native_enemy_equation_hook, velm_s40_kind290_state1)       \
    /* Kind 291 rising: its heading toward the player and its yaw. */                               \
    X(kRiseHeadingSite, 0x8022DD4C, velm_native_enemy_equation_hook, velm_s40_kind291_state1)       \
    X(kRiseYawSite, 0x8022DD54, velm_native_enemy_equation_hook, velm_s40_kind291_state1)           \
    /* Kind 291 aiming and charging. */                                                             \
    X(kAimHeadingSite, 0x8022DEC8, velm_native_enemy_equation_hook, velm_s40_kind291_state2)        \
    X(kSwayHeadingSite, 0x8022E018, velm_native_enemy_equation_hook, velm_s40_kind291_state2)       \
    X(kChargeSpeedSite, 0x8022E02C, velm_native_enemy_equation_hook, velm_s40_kind291_state2)       \
    X(kChargeYawSite, 0x8022E1D0, velm_native_enemy_equation_hook, velm_s40_kind291_state2)         \
    /* Kind 291 launching balls. */                                                                 \
    X(kWindUpSpeedSite, 0x8022E2DC, velm_native_enemy_equation_hook, velm_s40_kind291_state3)       \
    X(kLaunchAimHeadingSite, 0x8022E34C, velm_native_enemy_equation_hook, velm_s40_kind291_state3)  \
    X(kLaunchHoldHeadingSite, 0x8022E430, velm_native_enemy_equation_hook, velm_s40_kind291_state3) \
    X(kBackOffSpeedSite, 0x8022E460, velm_native_enemy_equation_hook, velm_s40_kind291_state3)      \
    X(kRecoilSpeedSite, 0x8022E4B8, velm_native_enemy_equation_hook, velm_s40_kind291_state3)       \
    X(kLaunchYawSite, 0x8022E6DC, velm_native_enemy_equation_hook, velm_s40_kind291_state3)         \
    /* Kind 291 falling over: its tipping speed, its tilt, its lift and its shrink. */              \
    X(kTipSpeedSite, 0x8022E7E8, velm_native_enemy_equation_hook, velm_s40_kind291_state10)         \
    X(kTipTiltSite, 0x8022E808, velm_native_enemy_equation_hook, velm_s40_kind291_state10)          \
    X(kTipLiftSite, 0x8022E834, velm_native_enemy_equation_hook, velm_s40_kind291_state10)          \
    X(kFallShrinkSite, 0x8022E8E4, velm_native_enemy_equation_hook, velm_s40_kind291_state10)       \
    /* Kind 292 held: its scale grown, x, then z and y the same. */                                 \
    X(kBallScaleXSite, 0x8022EBC8, velm_native_enemy_equation_hook, velm_s40_kind292_state1)        \
    X(kBallScaleZSite, 0x8022EBCC, velm_native_enemy_equation_hook, velm_s40_kind292_state1)        \
    X(kBallScaleYSite, 0x8022EBD4, velm_native_enemy_equation_hook, velm_s40_kind292_state1)        \
    /* Kind 321 circling and chasing. */                                                            \
    X(kCircleHeadingSite, 0x8022EFCC, velm_native_enemy_equation_hook, velm_s40_kind321_state1)     \
    X(kChaseHeadingSite, 0x8022F238, velm_native_enemy_equation_hook, velm_s40_kind321_state2)      \
    X(kPulseSpeedSite, 0x8022F29C, velm_native_enemy_equation_hook, velm_s40_kind321_state2)        \
    X(kCoastSpeedSite, 0x8022F2CC, velm_native_enemy_equation_hook, velm_s40_kind321_state2)

namespace game::section40::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION40_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section40::site
