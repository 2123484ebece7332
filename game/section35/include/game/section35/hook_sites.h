#pragma once
// Section 35's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section35/functions.h"

// name, site key, hook, routine
#define VELM_SECTION35_HOOK_SITES(X)                                                                     \
    /* The particle's steering, its yaw and two rotations, its shrink (f0). */                           \
    X(kSprayHeadingSite, 0x8021D8D0, velm_native_enemy_equation_hook, velm_s35_spray_fly)                \
    X(kSprayPitchSite, 0x8021D900, velm_native_enemy_equation_hook, velm_s35_spray_fly)                  \
    X(kSprayYawSite, 0x8021D928, velm_native_enemy_equation_hook, velm_s35_spray_fly)                    \
    X(kSprayRotationXSite, 0x8021D934, velm_native_enemy_equation_hook, velm_s35_spray_fly)              \
    X(kSpraySpinSite, 0x8021D944, velm_native_enemy_equation_hook, velm_s35_spray_fly)                   \
    X(kSprayScaleSite, 0x8021DA40, velm_native_enemy_equation_hook, velm_s35_spray_fly)                  \
    /* The shot's weave and its growth (f0). */                                                          \
    X(kShotHeadingSite, 0x8021DCE0, velm_native_enemy_equation_hook, velm_s35_shot_fly)                  \
    X(kShotScaleXSite, 0x8021DD18, velm_native_enemy_equation_hook, velm_s35_shot_fly)                   \
    X(kShotScaleZSite, 0x8021DD1C, velm_native_enemy_equation_hook, velm_s35_shot_fly)                   \
    X(kShotScaleYSite, 0x8021DD20, velm_native_enemy_equation_hook, velm_s35_shot_fly)                   \
    /* The risers' heights (f0). */                                                                      \
    X(kRiserRiseHeightSite, 0x8021DF20, velm_native_enemy_equation_hook, velm_s35_riser_rise)            \
    X(kRiserSinkHeightSite, 0x8021E020, velm_native_enemy_equation_hook, velm_s35_riser_sink)            \
    /* The marker's bob (its height in f2, its amplitude), its leap's fall and shrink (f0). */           \
    X(kMarkerBobHeightSite, 0x8021E354, velm_native_enemy_equation_hook, velm_s35_marker_bob)            \
    X(kMarkerBobAmplitudeSite, 0x8021E384, velm_native_enemy_equation_hook, velm_s35_marker_bob)         \
    X(kMarkerLeapFallSite, 0x8021E418, velm_native_enemy_equation_hook, velm_s35_marker_leap)            \
    X(kMarkerLeapScaleSite, 0x8021E464, velm_native_enemy_equation_hook, velm_s35_marker_leap)           \
    /* The remains' shrinks (f0). */                                                                     \
    X(kRemainsScaleXSite, 0x8021E61C, velm_native_enemy_equation_hook, velm_s35_remains_update)          \
    X(kRemainsScaleZSite, 0x8021E620, velm_native_enemy_equation_hook, velm_s35_remains_update)          \
    X(kRemainsScaleYSite, 0x8021E624, velm_native_enemy_equation_hook, velm_s35_remains_update)          \
    X(kRemainsFactorSite, 0x8021E67C, velm_native_enemy_equation_hook, velm_s35_remains_update)          \
    /* The creature: the approach's and the charge's speeds (f0). */                                     \
    X(kApproachSpeedSite, 0x8021F0F4, velm_native_enemy_equation_hook, velm_s35_creature_approach)       \
    X(kChargeSpeedSite, 0x8021F244, velm_native_enemy_equation_hook, velm_s35_creature_charge)           \
    /* The riser attack's turns and yaw, the hops' turn, the marker jump's turn (f0). */                 \
    X(kRiserAttackYawSite, 0x8021F8F4, velm_native_enemy_equation_hook, velm_s35_remaining_8021F7D0)     \
    X(kRiserAttackHeadingSite, 0x8021F99C, velm_native_enemy_equation_hook, velm_s35_remaining_8021F7D0) \
    X(kRiserAttackFacingSite, 0x8021FD10, velm_native_enemy_equation_hook, velm_s35_remaining_8021F7D0)  \
    X(kHopTurnSite, 0x802200F0, velm_native_enemy_equation_hook, velm_s35_remaining_8021FD28)            \
    X(kMarkerJumpTurnSite, 0x80220870, velm_native_enemy_equation_hook, velm_s35_remaining_80220654)

namespace game::section35::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION35_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section35::site
