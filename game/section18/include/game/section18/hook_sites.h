#pragma once
// Section 18's native hook sites that hand the hook a site key: the native enemy layer's equation
// sites, each right before a float store of the motion it may take as a term. One line per site:
// the key's name, the key, the hook, and the routine the site lies in.

#include "game/section18/functions.h"

#include <cstdint>

// name, site key, hook, routine
#define VELM_SECTION18_HOOK_SITES(X)                                                                \
    /* The turn back of the five-frame conversations: the yaw turned by the step. */                \
    X(kStandingTurnBackSite, 0x8022DDA0, velm_native_enemy_equation_hook, velm_s18_8022DB4C)        \
    X(kGiverTurnBackSite, 0x8022E6BC, velm_native_enemy_equation_hook, velm_s18_8022E474)           \
    X(kTableTurnBackSite, 0x8022F1A0, velm_native_enemy_equation_hook, velm_s18_8022EF4C)           \
    X(kTableWalkerTurnBackSite, 0x8022FC08, velm_native_enemy_equation_hook, velm_s18_8022F9C0)     \
    X(kHiddenTurnBackSite, 0x8023215C, velm_native_enemy_equation_hook, velm_s18_80231F18)          \
    /* The turn back over the closing animation. */                                                 \
    X(kGreeterTurnBackSite, 0x80230400, velm_native_enemy_equation_hook, velm_s18_8023018C)         \
    X(kAnimatedWalkerTurnBackSite, 0x80230AE0, velm_native_enemy_equation_hook, velm_s18_802308B4)  \
    X(kJumperTurnBackSite, 0x80231688, velm_native_enemy_equation_hook, velm_s18_802313E0)          \
    /* The pauses' turn about: the heading, then the yaw. */                                        \
    X(kGiverPauseHeadingSite, 0x8022E430, velm_native_enemy_equation_hook, velm_s18_8022E35C)       \
    X(kGiverPauseYawSite, 0x8022E434, velm_native_enemy_equation_hook, velm_s18_8022E35C)           \
    X(kTableWalkerPauseHeadingSite, 0x8022F97C, velm_native_enemy_equation_hook, velm_s18_8022F8A8) \
    X(kTableWalkerPauseYawSite, 0x8022F980, velm_native_enemy_equation_hook, velm_s18_8022F8A8)     \
    /* The flyers' circle: x, z, the yaw along the circle, the bobbing height. */                   \
    X(kFlyerXSite, 0x80231080, velm_native_enemy_equation_hook, velm_s18_80230F48)                  \
    X(kFlyerZSite, 0x802310C0, velm_native_enemy_equation_hook, velm_s18_80230F48)                  \
    X(kFlyerYawSite, 0x802310F0, velm_native_enemy_equation_hook, velm_s18_80230F48)                \
    X(kFlyerHeightSite, 0x80231168, velm_native_enemy_equation_hook, velm_s18_80230F48)             \
    /* Kind 46's jump height. */                                                                    \
    X(kJumpHeightSite, 0x80231974, velm_native_enemy_equation_hook, velm_s18_802317BC)              \
    /* Kind 69 leaving: its heading turned, and its yaw. */                                         \
    X(kLeavingHeadingSite, 0x802325F0, velm_native_enemy_equation_hook, velm_s18_80232558)          \
    X(kLeavingYawSite, 0x8023267C, velm_native_enemy_equation_hook, velm_s18_80232558)

namespace game::section18::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION18_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section18::site
