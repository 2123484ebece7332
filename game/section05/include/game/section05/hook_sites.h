#pragma once
// Section 5's native hook sites that hand the hook a site key: the guest address of the store that
// follows, by which the native enemy layer knows the value stored there. One line per site: the
// key's name, the key, the hook, and the routine the site lies in.

#include "game/section05/functions.h"

// name, site key, hook, routine
#define VELM_SECTION05_HOOK_SITES(X)                                                                     \
    /* Kinds 264 and 265, f0 the heading, the yaw or the speed to be stored. */                          \
    X(kKind264WanderHeadingSite, 0x8022D880, velm_native_enemy_equation_hook, velm_s5_kind264_state1)    \
    X(kKind264WanderYawSite, 0x8022D884, velm_native_enemy_equation_hook, velm_s5_kind264_state1)        \
    X(kKind264AccelerateSite, 0x8022DA64, velm_native_enemy_equation_hook, velm_s5_kind264_state2)       \
    X(kKind264BrakeSite, 0x8022DAA8, velm_native_enemy_equation_hook, velm_s5_kind264_state2)            \
    X(kKind264SpinSite, 0x8022DC5C, velm_native_enemy_equation_hook, velm_s5_kind264_state10)            \
    X(kKind265TurnSite, 0x8022DF60, velm_native_enemy_equation_hook, velm_s5_kind265_state1)             \
    X(kKind265SpinSite, 0x8022E4F8, velm_native_enemy_equation_hook, velm_s5_kind265_state10)            \
    /* Kind 272, the chain's head: f0 the height, angle, roll or position; f4 on the way home. */        \
    X(kChainDropHeightSite, 0x8022E9E4, velm_native_enemy_equation_hook, velm_s5_kind272_state2)         \
    X(kChainBounceHeightSite, 0x8022EA80, velm_native_enemy_equation_hook, velm_s5_kind272_state2)       \
    X(kChainSettleHeightSite, 0x8022EB1C, velm_native_enemy_equation_hook, velm_s5_kind272_state2)       \
    X(kChainSwingAngleSite, 0x8022EB84, velm_native_enemy_equation_hook, velm_s5_kind272_state2)         \
    X(kChainSwingRollSite, 0x8022EC4C, velm_native_enemy_equation_hook, velm_s5_kind272_state2)          \
    X(kChainSwingXSite, 0x8022ED00, velm_native_enemy_equation_hook, velm_s5_kind272_state2)             \
    X(kChainSwingZSite, 0x8022ED78, velm_native_enemy_equation_hook, velm_s5_kind272_state2)             \
    X(kChainSwingHeightSite, 0x8022EDC4, velm_native_enemy_equation_hook, velm_s5_kind272_state2)        \
    X(kChainRollWrapSite, 0x8022EE14, velm_native_enemy_equation_hook, velm_s5_kind272_state2)           \
    X(kChainReturnFactorSite, 0x8022EE60, velm_native_enemy_equation_hook, velm_s5_kind272_state2)       \
    X(kChainReturnXSite, 0x8022EE98, velm_native_enemy_equation_hook, velm_s5_kind272_state2)            \
    X(kChainReturnHeightSite, 0x8022EEC0, velm_native_enemy_equation_hook, velm_s5_kind272_state2)       \
    X(kChainReturnZSite, 0x8022EEF0, velm_native_enemy_equation_hook, velm_s5_kind272_state2)            \
    X(kChainDownYawSite, 0x8022F0B8, velm_native_enemy_equation_hook, velm_s5_kind272_state10)           \
    /* Kind 316, f0 the heading, yaw, pitch, rotation, pitch speed or scale factor to be stored. */      \
    X(kFlierRiseHeadingSite, 0x8022F870, velm_native_enemy_equation_hook, velm_s5_kind316_state100)      \
    X(kFlierRiseYawSite, 0x8022F874, velm_native_enemy_equation_hook, velm_s5_kind316_state100)          \
    X(kFlierRisePitchSite, 0x8022F8B8, velm_native_enemy_equation_hook, velm_s5_kind316_state100)        \
    X(kFlierRiseRotationSite, 0x8022F8C0, velm_native_enemy_equation_hook, velm_s5_kind316_state100)     \
    X(kFlierRisePitchSpeedSite, 0x8022F8D8, velm_native_enemy_equation_hook, velm_s5_kind316_state100)   \
    X(kFlierDescendHeadingSite, 0x8022FB28, velm_native_enemy_equation_hook, velm_s5_kind316_state101)   \
    X(kFlierClimbHeadingSite, 0x8022FBFC, velm_native_enemy_equation_hook, velm_s5_kind316_state101)     \
    X(kFlierClimbPitchSite, 0x8022FC90, velm_native_enemy_equation_hook, velm_s5_kind316_state101)       \
    X(kFlierDeliverRotationSite, 0x8022FCE8, velm_native_enemy_equation_hook, velm_s5_kind316_state101)  \
    X(kFlierDeliverYawSite, 0x8022FCF4, velm_native_enemy_equation_hook, velm_s5_kind316_state101)       \
    X(kFlierDownHeadingSite, 0x8022FDC4, velm_native_enemy_equation_hook, velm_s5_kind316_state10)       \
    X(kFlierDownYawSite, 0x8022FDD0, velm_native_enemy_equation_hook, velm_s5_kind316_state10)           \
    X(kFlierDownRotationSite, 0x8022FE30, velm_native_enemy_equation_hook, velm_s5_kind316_state10)      \
    X(kFlierDownScaleSite, 0x8022FE9C, velm_native_enemy_equation_hook, velm_s5_kind316_state10)         \
    /* Kind 317, f0 the heading or the yaw to be stored. */                                              \
    X(kCirclerHeadingSite, 0x80230208, velm_native_enemy_equation_hook, velm_s5_kind317_state1)          \
    X(kCirclerYawSite, 0x80230280, velm_native_enemy_equation_hook, velm_s5_kind317_state1)              \
    X(kCirclerDownHeadingSite, 0x8023031C, velm_native_enemy_equation_hook, velm_s5_kind317_state10)     \
    X(kCirclerDownYawSite, 0x80230324, velm_native_enemy_equation_hook, velm_s5_kind317_state10)         \
    /* Kinds 374 to 376: the hover offset stepped down or up by 5, then f2 the height, v0 the probe's */ \
    /* result and the ground height at sp + 24. */                                                       \
    X(kSwarmLowerSite, 0x802305F0, velm_native_enemy_equation_hook, velm_s5_kind374_behaviour)           \
    X(kSwarmRaiseSite, 0x80230610, velm_native_enemy_equation_hook, velm_s5_kind374_behaviour)           \
    X(kSwarmHeightSite, 0x802306C8, velm_native_enemy_equation_hook, velm_s5_kind374_behaviour)

namespace game::section05::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION05_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section05::site
