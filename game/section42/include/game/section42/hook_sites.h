#pragma once
// Section 42's native hook sites that hand the hook a site key: the guest address of the store that
// follows, by which the native enemy layer knows the value stored there. One line per site: the
// key's name, the key, the hook, and the routine the site lies in. Every value is in f0.

#include "game/section42/functions.h"

// name, site key, hook, routine
#define VELM_SECTION42_HOOK_SITES(X)                                                                   \
    /* Kind 364: its dash; chasing, its heading turned, its pitch turned and folded, its yaw toward */ \
    /* the player and its slowing after a wall, its heading and speed in the chase, its yaw and x */   \
    /* rotation. */                                                                                    \
    X(kFlierDashSite, 0x8022D938, velm_native_enemy_equation_hook, velm_s42_kind364_state2)            \
    X(kFlierTurnedHeadingSite, 0x8022DA00, velm_native_enemy_equation_hook, velm_s42_kind364_state3)   \
    X(kFlierPitchSite, 0x8022DA14, velm_native_enemy_equation_hook, velm_s42_kind364_state3)           \
    X(kFlierFoldedPitchSite, 0x8022DA2C, velm_native_enemy_equation_hook, velm_s42_kind364_state3)     \
    X(kFlierBouncedYawSite, 0x8022DCB8, velm_native_enemy_equation_hook, velm_s42_kind364_state3)      \
    X(kFlierBouncedSpeedSite, 0x8022DD0C, velm_native_enemy_equation_hook, velm_s42_kind364_state3)    \
    X(kFlierChaseHeadingSite, 0x8022DD44, velm_native_enemy_equation_hook, velm_s42_kind364_state3)    \
    X(kFlierChaseSpeedSite, 0x8022DD5C, velm_native_enemy_equation_hook, velm_s42_kind364_state3)      \
    X(kFlierYawSite, 0x8022DD88, velm_native_enemy_equation_hook, velm_s42_kind364_state3)             \
    X(kFlierRotationSite, 0x8022DDB8, velm_native_enemy_equation_hook, velm_s42_kind364_state3)        \
    /* Kind 365: its dash; chasing, its heading and speed; recoiling, its speed; its yaw. */           \
    X(kWalkerDashSite, 0x8022E1B4, velm_native_enemy_equation_hook, velm_s42_kind365_state2)           \
    X(kWalkerChaseHeadingSite, 0x8022E264, velm_native_enemy_equation_hook, velm_s42_kind365_state3)   \
    X(kWalkerChaseSpeedSite, 0x8022E27C, velm_native_enemy_equation_hook, velm_s42_kind365_state3)     \
    X(kWalkerRecoilSpeedSite, 0x8022E2B4, velm_native_enemy_equation_hook, velm_s42_kind365_state3)    \
    X(kWalkerYawSite, 0x8022E3A0, velm_native_enemy_equation_hook, velm_s42_kind365_state3)            \
    /* Object 525: its yaw stepped toward the orientation chosen. */                                   \
    X(kTurntableYawSite, 0x8022EB1C, velm_native_enemy_equation_hook, velm_s42_kind525_state1)         \
    /* Kind 381: its scale after the step. */                                                          \
    X(kShrinkingScaleSite, 0x8022FCCC, velm_native_enemy_equation_hook, velm_s42_kind381_behaviour)

namespace game::section42::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION42_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section42::site
