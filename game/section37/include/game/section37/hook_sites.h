#pragma once
// Section 37's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section37/functions.h"

// name, site key, hook, routine
#define VELM_SECTION37_HOOK_SITES(X)                                                                           \
    /* The defeat effect: its growth, its shrinks of scale x and of the part scale, scale z and y, its */      \
    /* spin rate, its yaw and x-axis angle (f0). */                                                            \
    X(kDefeatEffectGrowSite, 0x8021EAC4, velm_native_enemy_equation_hook, velm_s37_defeat_effect_update)       \
    X(kDefeatEffectShrinkSite, 0x8021EAF0, velm_native_enemy_equation_hook, velm_s37_defeat_effect_update)     \
    X(kDefeatEffectPartShrinkSite, 0x8021EB18, velm_native_enemy_equation_hook, velm_s37_defeat_effect_update) \
    X(kDefeatEffectScaleZSite, 0x8021EB7C, velm_native_enemy_equation_hook, velm_s37_defeat_effect_update)     \
    X(kDefeatEffectScaleYSite, 0x8021EB80, velm_native_enemy_equation_hook, velm_s37_defeat_effect_update)     \
    X(kDefeatEffectSpinSite, 0x8021EBB4, velm_native_enemy_equation_hook, velm_s37_defeat_effect_update)       \
    X(kDefeatEffectYawSite, 0x8021EBE8, velm_native_enemy_equation_hook, velm_s37_defeat_effect_update)        \
    X(kDefeatEffectPitchSite, 0x8021EBFC, velm_native_enemy_equation_hook, velm_s37_defeat_effect_update)      \
    /* State 2: the rise's height, the cruise's braking, the sink's height, the charge's speed, the */         \
    /* braking and height of the second rise, the heading and yaw toward the player (f0). */                   \
    X(kRiseHeightSite, 0x8021F1D8, velm_native_enemy_equation_hook, velm_s37_remaining_8021F084)               \
    X(kCruiseBrakeSite, 0x8021F2BC, velm_native_enemy_equation_hook, velm_s37_remaining_8021F084)              \
    X(kSinkHeightSite, 0x8021F4C0, velm_native_enemy_equation_hook, velm_s37_remaining_8021F084)               \
    X(kChargeSpeedSite, 0x8021F5C4, velm_native_enemy_equation_hook, velm_s37_remaining_8021F084)              \
    X(kRiseAgainBrakeSite, 0x8021F688, velm_native_enemy_equation_hook, velm_s37_remaining_8021F084)           \
    X(kRiseAgainHeightSite, 0x8021F714, velm_native_enemy_equation_hook, velm_s37_remaining_8021F084)          \
    X(kChargeHeadingSite, 0x8021F7FC, velm_native_enemy_equation_hook, velm_s37_remaining_8021F084)            \
    X(kChargeYawSite, 0x8021F800, velm_native_enemy_equation_hook, velm_s37_remaining_8021F084)                \
    /* The spin: its turn rate up and down (the 16-bit count in v0), its heading and yaw (f0). */              \
    X(kSpinRateUpSite, 0x8021FA20, velm_native_enemy_equation_hook, velm_s37_creature_spin)                    \
    X(kSpinRateDownSite, 0x8021FA78, velm_native_enemy_equation_hook, velm_s37_creature_spin)                  \
    X(kSpinHeadingSite, 0x8021FB74, velm_native_enemy_equation_hook, velm_s37_creature_spin)                   \
    X(kSpinYawSite, 0x8021FB78, velm_native_enemy_equation_hook, velm_s37_creature_spin)                       \
    /* State 4: the hop's height, the landing's braking and height, the heading and yaw (f0). */               \
    X(kHopHeightSite, 0x8021FCF0, velm_native_enemy_equation_hook, velm_s37_remaining_8021FB90)                \
    X(kHopBrakeSite, 0x8021FE18, velm_native_enemy_equation_hook, velm_s37_remaining_8021FB90)                 \
    X(kHopLandHeightSite, 0x8021FEC0, velm_native_enemy_equation_hook, velm_s37_remaining_8021FB90)            \
    X(kHopHeadingSite, 0x8021FF30, velm_native_enemy_equation_hook, velm_s37_remaining_8021FB90)               \
    X(kHopYawSite, 0x8021FFA8, velm_native_enemy_equation_hook, velm_s37_remaining_8021FB90)                   \
    /* The missile attack's heading and yaw toward the player (f0). */                                         \
    X(kMissileHeadingSite, 0x8022011C, velm_native_enemy_equation_hook, velm_s37_creature_missile_attack)      \
    X(kMissileYawSite, 0x80220124, velm_native_enemy_equation_hook, velm_s37_creature_missile_attack)

namespace game::section37::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION37_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section37::site
