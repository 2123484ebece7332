#pragma once
// Section 37's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section37/functions.h"

// name, site key, hook, routine
#define VELM_SECTION37_HOOK_SITES(X)                                                                           \
    /* The missile: its speed, its homing heading and yaw, its spin rate and roll (f0). */                     \
    X(kMissileSpeedSite, 0x8021D948, velm_native_enemy_equation_hook, velm_s37_missile_live)                   \
    X(kMissileHomingHeadingSite, 0x8021D98C, velm_native_enemy_equation_hook, velm_s37_missile_live)           \
    X(kMissileHomingYawSite, 0x8021D990, velm_native_enemy_equation_hook, velm_s37_missile_live)               \
    X(kMissileSpinSite, 0x8021DA2C, velm_native_enemy_equation_hook, velm_s37_missile_live)                    \
    X(kMissileRollSite, 0x8021DA54, velm_native_enemy_equation_hook, velm_s37_missile_live)                    \
    /* The growth: its scale x, z, y and part scale growing, its part scale and scale x, z, y */               \
    /* withering, its pitch (f0). */                                                                           \
    X(kGrowthScaleXSite, 0x8021DBC4, velm_native_enemy_equation_hook, velm_s37_growth_grow)                    \
    X(kGrowthScaleZSite, 0x8021DBC8, velm_native_enemy_equation_hook, velm_s37_growth_grow)                    \
    X(kGrowthScaleYSite, 0x8021DBCC, velm_native_enemy_equation_hook, velm_s37_growth_grow)                    \
    X(kGrowthPartScaleSite, 0x8021DC08, velm_native_enemy_equation_hook, velm_s37_growth_grow)                 \
    X(kWitherPartScaleSite, 0x8021DC78, velm_native_enemy_equation_hook, velm_s37_growth_wither)               \
    X(kWitherScaleXSite, 0x8021DCAC, velm_native_enemy_equation_hook, velm_s37_growth_wither)                  \
    X(kWitherScaleZSite, 0x8021DCB0, velm_native_enemy_equation_hook, velm_s37_growth_wither)                  \
    X(kWitherScaleYSite, 0x8021DCB8, velm_native_enemy_equation_hook, velm_s37_growth_wither)                  \
    X(kGrowthPitchSite, 0x8021DEA4, velm_native_enemy_equation_hook, velm_s37_growth_update)                   \
    /* The rider: its growth's scale x, z and y, its vanish's part scale and scale x, z and y (f0). */         \
    X(kRiderGrowScaleXSite, 0x8021E248, velm_native_enemy_equation_hook, velm_s37_rider_drop)                  \
    X(kRiderGrowScaleZSite, 0x8021E24C, velm_native_enemy_equation_hook, velm_s37_rider_drop)                  \
    X(kRiderGrowScaleYSite, 0x8021E254, velm_native_enemy_equation_hook, velm_s37_rider_drop)                  \
    X(kRiderVanishPartScaleSite, 0x8021E544, velm_native_enemy_equation_hook, velm_s37_rider_vanish)           \
    X(kRiderVanishScaleXSite, 0x8021E570, velm_native_enemy_equation_hook, velm_s37_rider_vanish)              \
    X(kRiderVanishScaleZSite, 0x8021E574, velm_native_enemy_equation_hook, velm_s37_rider_vanish)              \
    X(kRiderVanishScaleYSite, 0x8021E57C, velm_native_enemy_equation_hook, velm_s37_rider_vanish)              \
    /* The decoy's sweep: its phase, x-axis angle (f2), phase again and past 90, x-axis angle, x, z */         \
    /* and yaw (f0). */                                                                                        \
    X(kDecoyPhaseSite, 0x8021E73C, velm_native_enemy_equation_hook, velm_s37_decoy_update)                     \
    X(kDecoyTiltSite, 0x8021E7B0, velm_native_enemy_equation_hook, velm_s37_decoy_update)                      \
    X(kDecoyLatePhaseSite, 0x8021E800, velm_native_enemy_equation_hook, velm_s37_decoy_update)                 \
    X(kDecoyPhasePastHalfSite, 0x8021E81C, velm_native_enemy_equation_hook, velm_s37_decoy_update)             \
    X(kDecoyLateTiltSite, 0x8021E8AC, velm_native_enemy_equation_hook, velm_s37_decoy_update)                  \
    X(kDecoyXSite, 0x8021E8EC, velm_native_enemy_equation_hook, velm_s37_decoy_update)                         \
    X(kDecoyZSite, 0x8021E934, velm_native_enemy_equation_hook, velm_s37_decoy_update)                         \
    X(kDecoyYawSite, 0x8021E980, velm_native_enemy_equation_hook, velm_s37_decoy_update)                       \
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
    X(kMissileYawSite, 0x80220124, velm_native_enemy_equation_hook, velm_s37_creature_missile_attack)          \
    /* State 6: the walk's speed and yaw, the rise's height, the swing's angle, x and z, the descent's */      \
    /* spin (the 16-bit count in v0) and height, the yaw spin and the heading (f0). */                         \
    X(kWalkSpeedSite, 0x8022046C, velm_native_enemy_equation_hook, velm_s37_remaining_8022019C)                \
    X(kWalkYawSite, 0x80220474, velm_native_enemy_equation_hook, velm_s37_remaining_8022019C)                  \
    X(kRiseSpinHeightSite, 0x8022051C, velm_native_enemy_equation_hook, velm_s37_remaining_8022019C)           \
    X(kSwingAngleSite, 0x80220680, velm_native_enemy_equation_hook, velm_s37_remaining_8022019C)               \
    X(kSwingXSite, 0x802206A4, velm_native_enemy_equation_hook, velm_s37_remaining_8022019C)                   \
    X(kSwingZSite, 0x802206E0, velm_native_enemy_equation_hook, velm_s37_remaining_8022019C)                   \
    X(kDescentSpinSite, 0x80220704, velm_native_enemy_equation_hook, velm_s37_remaining_8022019C)              \
    X(kDescentHeightSite, 0x80220714, velm_native_enemy_equation_hook, velm_s37_remaining_8022019C)            \
    X(kSwingYawSite, 0x802207A4, velm_native_enemy_equation_hook, velm_s37_remaining_8022019C)                 \
    X(kAlternateBodyHeadingSite, 0x8022091C, velm_native_enemy_equation_hook, velm_s37_remaining_8022019C)     \
    /* State 7: the rise's height and heading, the landing's heading, height and lift, the tilt, the */        \
    /* sweep's phase, x-axis angle (f2), phase again and past 90, x-axis angle, x and z, the tilt back, */     \
    /* the missile attack's heading and the yaw (f0). */                                                       \
    X(kSweepRiseHeightSite, 0x80220B1C, velm_native_enemy_equation_hook, velm_s37_creature_decoy_sweep)        \
    X(kSweepRiseHeadingSite, 0x80220B74, velm_native_enemy_equation_hook, velm_s37_creature_decoy_sweep)       \
    X(kSweepLandHeadingSite, 0x80220CC8, velm_native_enemy_equation_hook, velm_s37_creature_decoy_sweep)       \
    X(kSweepLandHeightSite, 0x80220D64, velm_native_enemy_equation_hook, velm_s37_creature_decoy_sweep)        \
    X(kSweepLandLiftSite, 0x80220D70, velm_native_enemy_equation_hook, velm_s37_creature_decoy_sweep)          \
    X(kSweepTiltSite, 0x80220DE8, velm_native_enemy_equation_hook, velm_s37_creature_decoy_sweep)              \
    X(kSweepPhaseSite, 0x802210C8, velm_native_enemy_equation_hook, velm_s37_creature_decoy_sweep)             \
    X(kSweepTiltFirstHalfSite, 0x8022113C, velm_native_enemy_equation_hook, velm_s37_creature_decoy_sweep)     \
    X(kSweepLatePhaseSite, 0x8022118C, velm_native_enemy_equation_hook, velm_s37_creature_decoy_sweep)         \
    X(kSweepPhasePastHalfSite, 0x802211A8, velm_native_enemy_equation_hook, velm_s37_creature_decoy_sweep)     \
    X(kSweepLateTiltSite, 0x80221238, velm_native_enemy_equation_hook, velm_s37_creature_decoy_sweep)          \
    X(kSweepXSite, 0x80221278, velm_native_enemy_equation_hook, velm_s37_creature_decoy_sweep)                 \
    X(kSweepZSite, 0x802212C0, velm_native_enemy_equation_hook, velm_s37_creature_decoy_sweep)                 \
    X(kSweepTiltBackSite, 0x80221338, velm_native_enemy_equation_hook, velm_s37_creature_decoy_sweep)          \
    X(kSweepMissileHeadingSite, 0x802214AC, velm_native_enemy_equation_hook, velm_s37_creature_decoy_sweep)    \
    X(kSweepYawSite, 0x8022151C, velm_native_enemy_equation_hook, velm_s37_creature_decoy_sweep)

namespace game::section37::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION37_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section37::site
