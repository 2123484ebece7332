#pragma once
// Section 39's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section39/functions.h"

// name, site key, hook, routine
#define VELM_SECTION39_HOOK_SITES(X)                                                                         \
    /* The grower: its scale x, z, y growing, its uniform scale and model scale x, z, y shrinking (f0). */   \
    X(kGrowScaleXSite, 0x8021D954, velm_native_enemy_equation_hook, velm_s39_grower_grow)                    \
    X(kGrowScaleZSite, 0x8021D958, velm_native_enemy_equation_hook, velm_s39_grower_grow)                    \
    X(kGrowScaleYSite, 0x8021D960, velm_native_enemy_equation_hook, velm_s39_grower_grow)                    \
    X(kShrinkUniformSite, 0x8021DA1C, velm_native_enemy_equation_hook, velm_s39_grower_shrink)               \
    X(kShrinkScaleXSite, 0x8021DA48, velm_native_enemy_equation_hook, velm_s39_grower_shrink)                \
    X(kShrinkScaleZSite, 0x8021DA4C, velm_native_enemy_equation_hook, velm_s39_grower_shrink)                \
    X(kShrinkScaleYSite, 0x8021DA54, velm_native_enemy_equation_hook, velm_s39_grower_shrink)                \
    /* The exit's uniform scale shrinking (f0). */                                                           \
    X(kExitShrinkSite, 0x8021DBAC, velm_native_enemy_equation_hook, velm_s39_area_exit_update)               \
    /* The entrance: child 0's scale x, z, y, the creature's height and spin, the turn to yaw 0 (f0). */     \
    X(kEntranceChildScaleXSite, 0x8021E228, velm_native_enemy_equation_hook, velm_s39_creature_entrance)     \
    X(kEntranceChildScaleZSite, 0x8021E22C, velm_native_enemy_equation_hook, velm_s39_creature_entrance)     \
    X(kEntranceChildScaleYSite, 0x8021E230, velm_native_enemy_equation_hook, velm_s39_creature_entrance)     \
    X(kEntranceHeightSite, 0x8021E284, velm_native_enemy_equation_hook, velm_s39_creature_entrance)          \
    X(kEntranceSpinSite, 0x8021E2D0, velm_native_enemy_equation_hook, velm_s39_creature_entrance)            \
    X(kEntranceTurnSite, 0x8021E378, velm_native_enemy_equation_hook, velm_s39_creature_entrance)            \
    /* The charge: the aim's heading, pitch, yaw and model pitch, the dive's speed, the rise's height and */ \
    /* pitch (f0). */                                                                                        \
    X(kAimHeadingSite, 0x8021E4CC, velm_native_enemy_equation_hook, velm_s39_creature_charge)                \
    X(kAimPitchSite, 0x8021E4EC, velm_native_enemy_equation_hook, velm_s39_creature_charge)                  \
    X(kAimYawSite, 0x8021E4F0, velm_native_enemy_equation_hook, velm_s39_creature_charge)                    \
    X(kAimModelPitchSite, 0x8021E508, velm_native_enemy_equation_hook, velm_s39_creature_charge)             \
    X(kDiveSpeedSite, 0x8021E5BC, velm_native_enemy_equation_hook, velm_s39_creature_charge)                 \
    X(kRiseHeightSite, 0x8021E6B8, velm_native_enemy_equation_hook, velm_s39_creature_charge)                \
    X(kRisePitchSite, 0x8021E704, velm_native_enemy_equation_hook, velm_s39_creature_charge)                 \
    /* The knockdown: the shake's height and pitch, the fall's scale x, z, y (f0). */                        \
    X(kShakeHeightSite, 0x8021E954, velm_native_enemy_equation_hook, velm_s39_creature_knockdown)            \
    X(kShakePitchSite, 0x8021E9A8, velm_native_enemy_equation_hook, velm_s39_creature_knockdown)             \
    X(kFallScaleXSite, 0x8021EAD8, velm_native_enemy_equation_hook, velm_s39_creature_knockdown)             \
    X(kFallScaleZSite, 0x8021EADC, velm_native_enemy_equation_hook, velm_s39_creature_knockdown)             \
    X(kFallScaleYSite, 0x8021EAE0, velm_native_enemy_equation_hook, velm_s39_creature_knockdown)             \
    /* The hop: the heading and yaw toward the player, the jump's and the brake's speed (f0). */             \
    X(kHopHeadingSite, 0x8021EC18, velm_native_enemy_equation_hook, velm_s39_creature_hop)                   \
    X(kHopYawSite, 0x8021EC1C, velm_native_enemy_equation_hook, velm_s39_creature_hop)                       \
    X(kJumpSpeedSite, 0x8021ED28, velm_native_enemy_equation_hook, velm_s39_creature_hop)                    \
    X(kBrakeSpeedSite, 0x8021EDF0, velm_native_enemy_equation_hook, velm_s39_creature_hop)                   \
    /* The defeat's shake (f0). */                                                                           \
    X(kDefeatShakeSite, 0x8021EFA8, velm_native_enemy_equation_hook, velm_s39_creature_defeat)

namespace game::section39::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION39_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section39::site
