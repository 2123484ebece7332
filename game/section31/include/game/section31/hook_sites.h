#pragma once
// Section 31's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section31/functions.h"

// name, site key, hook, routine
#define VELM_SECTION31_HOOK_SITES(X)                                                                 \
    /* Kinds 277 and 279, f0 the speed, the heading or the scale to be stored. */                    \
    X(kBiterSlowSite, 0x8021D89C, velm_native_enemy_equation_hook, velm_s31_k277_wander)             \
    X(kBiterTurnSite, 0x8021D914, velm_native_enemy_equation_hook, velm_s31_k277_wander)             \
    X(kBiterSpeedUpSite, 0x8021D950, velm_native_enemy_equation_hook, velm_s31_k277_wander)          \
    X(kBiterLungeSlowSite, 0x8021DC80, velm_native_enemy_equation_hook, velm_s31_k277_lunge)         \
    X(kBiterBackOffSite, 0x8021E1B4, velm_native_enemy_equation_hook, velm_s31_k277_pursue)          \
    X(kBiterShrinkXSite, 0x8021E264, velm_native_enemy_equation_hook, velm_s31_k277_shrink_death)    \
    X(kBiterShrinkZSite, 0x8021E268, velm_native_enemy_equation_hook, velm_s31_k277_shrink_death)    \
    X(kBiterShrinkYSite, 0x8021E270, velm_native_enemy_equation_hook, velm_s31_k277_shrink_death)    \
    /* Kind 278, f0 the speed, the pitch or the scale to be stored. */                               \
    X(kStraferSlowSite, 0x8021E518, velm_native_enemy_equation_hook, velm_s31_k278_drift)            \
    X(kStraferPitchSite, 0x8021E5DC, velm_native_enemy_equation_hook, velm_s31_k278_drift)           \
    X(kStraferSpeedUpSite, 0x8021E618, velm_native_enemy_equation_hook, velm_s31_k278_drift)         \
    X(kStraferRecoilSite, 0x8021ECAC, velm_native_enemy_equation_hook, velm_s31_k278_strafe)         \
    X(kStraferPursueRecoilSite, 0x8021F290, velm_native_enemy_equation_hook, velm_s31_k278_pursue)   \
    X(kStraferShrinkXSite, 0x8021F420, velm_native_enemy_equation_hook, velm_s31_k278_shrink_death)  \
    X(kStraferShrinkZSite, 0x8021F424, velm_native_enemy_equation_hook, velm_s31_k278_shrink_death)  \
    X(kStraferShrinkYSite, 0x8021F42C, velm_native_enemy_equation_hook, velm_s31_k278_shrink_death)  \
    /* Kinds 269 and 270, f0 the bob phase, the rotation, the heading, the speed or the yaw. */      \
    X(kHopperBobSite, 0x8021FDD8, velm_native_enemy_equation_hook, velm_s31_k269_hover)              \
    X(kHopperRockSite, 0x80220324, velm_native_enemy_equation_hook, velm_s31_k269_wobble_death)      \
    X(kCirclerBobSite, 0x802205E8, velm_native_enemy_equation_hook, velm_s31_k270_hover)             \
    X(kCirclerTurnSite, 0x802207E4, velm_native_enemy_equation_hook, velm_s31_k270_circle)           \
    X(kCirclerSpeedSite, 0x80220874, velm_native_enemy_equation_hook, velm_s31_k270_circle)          \
    X(kCirclerSpinSite, 0x80220A14, velm_native_enemy_equation_hook, velm_s31_k270_circle)           \
    X(kCirclerRockSite, 0x80220B5C, velm_native_enemy_equation_hook, velm_s31_k270_wobble_death)     \
    /* Kind 271, f0 the heading, the yaw, the speed, the tilt or the scale to be stored. */          \
    X(kDiverTurnSite, 0x80220E90, velm_native_enemy_equation_hook, velm_s31_k271_spiral)             \
    X(kDiverSpinSite, 0x80220EA8, velm_native_enemy_equation_hook, velm_s31_k271_spiral)             \
    X(kDiverSpinDownSite, 0x80221048, velm_native_enemy_equation_hook, velm_s31_k271_dive)           \
    X(kDiverDiveSite, 0x802211BC, velm_native_enemy_equation_hook, velm_s31_k271_dive)               \
    X(kDiverBackOffSpinSite, 0x8022131C, velm_native_enemy_equation_hook, velm_s31_k271_dive)        \
    X(kDiverTiltSite, 0x80221324, velm_native_enemy_equation_hook, velm_s31_k271_dive)               \
    X(kDiverBackOffSite, 0x8022134C, velm_native_enemy_equation_hook, velm_s31_k271_dive)            \
    X(kDiverClimbSite, 0x80221404, velm_native_enemy_equation_hook, velm_s31_k271_dive)              \
    X(kDiverClimbSpinSite, 0x80221440, velm_native_enemy_equation_hook, velm_s31_k271_dive)          \
    X(kDiverDeathSpinSite, 0x802215B0, velm_native_enemy_equation_hook, velm_s31_k271_spin_death)    \
    X(kDiverSquashXSite, 0x80221624, velm_native_enemy_equation_hook, velm_s31_k271_spin_death)      \
    X(kDiverSquashZSite, 0x80221628, velm_native_enemy_equation_hook, velm_s31_k271_spin_death)      \
    X(kDiverStretchYSite, 0x80221634, velm_native_enemy_equation_hook, velm_s31_k271_spin_death)     \
    /* Kind 281, f0 the size, the heading, the yaw, the speed or the scale to be stored. */          \
    X(kChargerGrowSite, 0x802218D4, velm_native_enemy_equation_hook, velm_s31_k281_roam)             \
    X(kChargerTurnSite, 0x80221CEC, velm_native_enemy_equation_hook, velm_s31_k281_turn)             \
    X(kChargerTurnYawSite, 0x80221CF0, velm_native_enemy_equation_hook, velm_s31_k281_turn)          \
    X(kChargerShrinkSite, 0x80221EC4, velm_native_enemy_equation_hook, velm_s31_k281_charge)         \
    X(kChargerAimSite, 0x80221F80, velm_native_enemy_equation_hook, velm_s31_k281_charge)            \
    X(kChargerAimYawSite, 0x80221F88, velm_native_enemy_equation_hook, velm_s31_k281_charge)         \
    X(kChargerDashSite, 0x80222040, velm_native_enemy_equation_hook, velm_s31_k281_charge)           \
    X(kChargerFlattenSite, 0x80222440, velm_native_enemy_equation_hook, velm_s31_k281_flatten_death) \
    /* Kind 282, f0 the turn, the heading, the yaw or the height to be stored. */                    \
    X(kGliderTurnMadeSite, 0x80222724, velm_native_enemy_equation_hook, velm_s31_k282_look_around)   \
    X(kGliderTurnSite, 0x80222750, velm_native_enemy_equation_hook, velm_s31_k282_look_around)       \
    X(kGliderLookYawSite, 0x80222874, velm_native_enemy_equation_hook, velm_s31_k282_look_around)    \
    X(kGliderRiseAimSite, 0x80222B50, velm_native_enemy_equation_hook, velm_s31_remaining_80222A7C)  \
    X(kGliderRiseYawSite, 0x80222B54, velm_native_enemy_equation_hook, velm_s31_remaining_80222A7C)  \
    X(kGliderGlideAimSite, 0x80222D18, velm_native_enemy_equation_hook, velm_s31_remaining_80222A7C) \
    X(kGliderGlideYawSite, 0x80222D20, velm_native_enemy_equation_hook, velm_s31_remaining_80222A7C) \
    X(kGliderFlyUpSite, 0x8022367C, velm_native_enemy_equation_hook, velm_s31_k282_fly_death)        \
    X(kGliderFlySpinSite, 0x8022368C, velm_native_enemy_equation_hook, velm_s31_k282_fly_death)      \
    /* Kind 279, f0 the scale to be stored. */                                                       \
    X(kEmergeRiseSite, 0x8021F680, velm_native_enemy_equation_hook, velm_s31_k279_emerge)            \
    X(kEmergeSettleSite, 0x8021F6EC, velm_native_enemy_equation_hook, velm_s31_k279_emerge)

namespace game::section31::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION31_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section31::site
