#pragma once
// Section 15's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section15/functions.h"

// name, site key, hook, routine
#define VELM_SECTION15_HOOK_SITES(X)                                                                  \
    /* Kind 330, f0 the heading, the pitch, the yaw, the tilt or the roll to be stored. */            \
    X(kFlierWanderHeadingSite, 0x8021D960, velm_native_enemy_equation_hook, velm_s15_kind330_wander)  \
    X(kFlierWanderPitchSite, 0x8021D974, velm_native_enemy_equation_hook, velm_s15_kind330_wander)    \
    X(kFlierWanderFoldSite, 0x8021D98C, velm_native_enemy_equation_hook, velm_s15_kind330_wander)     \
    X(kFlierWanderYawSite, 0x8021DB64, velm_native_enemy_equation_hook, velm_s15_kind330_wander)      \
    X(kFlierWanderTiltSite, 0x8021DB7C, velm_native_enemy_equation_hook, velm_s15_kind330_wander)     \
    X(kFlierChaseHeadingSite, 0x8021DD6C, velm_native_enemy_equation_hook, velm_s15_kind330_chase)    \
    X(kFlierChasePitchSite, 0x8021DD80, velm_native_enemy_equation_hook, velm_s15_kind330_chase)      \
    X(kFlierChaseFoldSite, 0x8021DD98, velm_native_enemy_equation_hook, velm_s15_kind330_chase)       \
    X(kFlierChaseTurnSite, 0x8021E070, velm_native_enemy_equation_hook, velm_s15_kind330_chase)       \
    X(kFlierChaseYawSite, 0x8021E094, velm_native_enemy_equation_hook, velm_s15_kind330_chase)        \
    X(kFlierChaseTiltSite, 0x8021E0A8, velm_native_enemy_equation_hook, velm_s15_kind330_chase)       \
    X(kFlierRollSite, 0x8021E210, velm_native_enemy_equation_hook, velm_s15_kind330_flip_fall)        \
    /* Kind 331, f0 the phase, the pitch, the vertical speed, the yaw or the roll to be stored. */    \
    X(kWeaverPhaseSite, 0x8021E660, velm_native_enemy_equation_hook, velm_s15_kind331_weave)          \
    X(kWeaverSineSite, 0x8021E674, velm_native_enemy_equation_hook, velm_s15_kind331_weave)           \
    X(kWeaverSlowPhaseSite, 0x8021E6E0, velm_native_enemy_equation_hook, velm_s15_kind331_weave)      \
    X(kWeaverSlowPitchSite, 0x8021E6E4, velm_native_enemy_equation_hook, velm_s15_kind331_weave)      \
    X(kWeaverSlowRiseSite, 0x8021E704, velm_native_enemy_equation_hook, velm_s15_kind331_weave)       \
    X(kWeaverFastPhaseSite, 0x8021E740, velm_native_enemy_equation_hook, velm_s15_kind331_weave)      \
    X(kWeaverFastPitchSite, 0x8021E744, velm_native_enemy_equation_hook, velm_s15_kind331_weave)      \
    X(kWeaverFastRiseSite, 0x8021E768, velm_native_enemy_equation_hook, velm_s15_kind331_weave)       \
    X(kWeaverPitchWrapSite, 0x8021E800, velm_native_enemy_equation_hook, velm_s15_kind331_weave)      \
    X(kWeaverYawSite, 0x8021E834, velm_native_enemy_equation_hook, velm_s15_kind331_weave)            \
    X(kWeaverTiltSite, 0x8021E83C, velm_native_enemy_equation_hook, velm_s15_kind331_weave)           \
    X(kWeaverRollSite, 0x8021E964, velm_native_enemy_equation_hook, velm_s15_kind331_flip_fall)       \
    /* Kind 332, f0 the speed, the heading, the yaw, the scale or the size value to be stored. */     \
    X(kChargerDriftSlowingSite, 0x8021EB88, velm_native_enemy_equation_hook, velm_s15_kind332_wait)   \
    X(kChargerWakingTurnSite, 0x8021ED50, velm_native_enemy_equation_hook, velm_s15_kind332_charge)   \
    X(kChargerRunTurnSite, 0x8021EE18, velm_native_enemy_equation_hook, velm_s15_kind332_charge)      \
    X(kChargerBrakeSite, 0x8021EEF4, velm_native_enemy_equation_hook, velm_s15_kind332_charge)        \
    X(kChargerKnockSlowingSite, 0x8021EF24, velm_native_enemy_equation_hook, velm_s15_kind332_charge) \
    X(kChargerReaimTurnSite, 0x8021EF7C, velm_native_enemy_equation_hook, velm_s15_kind332_charge)    \
    X(kChargerAccelerateSite, 0x8021EFDC, velm_native_enemy_equation_hook, velm_s15_kind332_charge)   \
    X(kChargerYawSite, 0x8021F120, velm_native_enemy_equation_hook, velm_s15_kind332_charge)          \
    X(kChargerLaunchAimSite, 0x8021F1B4, velm_native_enemy_equation_hook, velm_s15_kind332_launch)    \
    X(kChargerLiftTurnSite, 0x8021F334, velm_native_enemy_equation_hook, velm_s15_kind332_launch)     \
    X(kChargerLaunchYawSite, 0x8021F3BC, velm_native_enemy_equation_hook, velm_s15_kind332_launch)    \
    X(kChargerLaunchBrakeSite, 0x8021F3F0, velm_native_enemy_equation_hook, velm_s15_kind332_launch)  \
    X(kChargerSpinSite, 0x8021F570, velm_native_enemy_equation_hook, velm_s15_kind332_spin_shrink)    \
    X(kChargerShrinkXSite, 0x8021F58C, velm_native_enemy_equation_hook, velm_s15_kind332_spin_shrink) \
    X(kChargerShrinkZSite, 0x8021F590, velm_native_enemy_equation_hook, velm_s15_kind332_spin_shrink) \
    X(kChargerShrinkYSite, 0x8021F594, velm_native_enemy_equation_hook, velm_s15_kind332_spin_shrink) \
    X(kChargerSizeSite, 0x8021F5B4, velm_native_enemy_equation_hook, velm_s15_kind332_spin_shrink)

namespace game::section15::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION15_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section15::site
