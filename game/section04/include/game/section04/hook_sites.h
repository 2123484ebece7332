#pragma once
// Section 4's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section04/functions.h"

// name, site key, hook, routine
#define VELM_SECTION04_HOOK_SITES(X)                                                               \
    /* Kind 341, f0 the speed or the height to be stored. */                                       \
    X(kChargerPushSlowingSite, 0x8021D85C, velm_native_enemy_equation_hook, velm_s4_kind341_hover) \
    X(kChargerBobHeightSite, 0x8021DA28, velm_native_enemy_equation_hook, velm_s4_kind341_hover)   \
    X(kChargerSettleSite, 0x8021DAC4, velm_native_enemy_equation_hook, velm_s4_kind341_hover)      \
    X(kChargerRecoilSite, 0x8021DC9C, velm_native_enemy_equation_hook, velm_s4_kind341_charge)     \
    X(kChargerBackOffSite, 0x8021E030, velm_native_enemy_equation_hook, velm_s4_kind341_lunge)     \
    /* Kind 342, f0 the height or the speed to be stored. */                                       \
    X(kThrowerAsleepHeightSite, 0x8021E584, velm_native_enemy_equation_hook, velm_s4_kind342_hover) \
    X(kThrowerWakingHeightSite, 0x8021E624, velm_native_enemy_equation_hook, velm_s4_kind342_hover) \
    X(kThrowerApproachSlowingSite, 0x8021E970, velm_native_enemy_equation_hook, velm_s4_demo_8021E644) \
    X(kThrowerThrowFrameSite, 0x8021E794, velm_native_animation_frame_reached, velm_s4_demo_8021E644) \
    X(kThrowerGiveUpSlowingSite, 0x8021EA44, velm_native_enemy_equation_hook, velm_s4_demo_8021E644) \
    /* Kinds 346 and 347, f0 the heading, the yaw or the turn to be stored. */                     \
    X(kPacerTurnBackHeadingSite, 0x80223054, velm_native_enemy_equation_hook, velm_s4_kind346_turn_back) \
    X(kPacerTurnBackYawSite, 0x80223058, velm_native_enemy_equation_hook, velm_s4_kind346_turn_back) \
    X(kPacerAimHeadingSite, 0x802231D4, velm_native_enemy_equation_hook, velm_s4_kind346_shoot) \
    X(kPacerAimYawSite, 0x802231DC, velm_native_enemy_equation_hook, velm_s4_kind346_shoot) \
    X(kPacerFireFrameSite, 0x802232AC, velm_native_animation_frame_reached, velm_s4_kind346_shoot) \
    X(kPacerLookHeadingSite, 0x802235B4, velm_native_enemy_equation_hook, velm_s4_kind346_look_around) \
    X(kPacerLookYawSite, 0x802235CC, velm_native_enemy_equation_hook, velm_s4_kind346_look_around) \
    X(kWandererTurnRateSite, 0x80223BB8, velm_native_enemy_equation_hook, velm_s4_kind347_u_turn) \
    X(kWandererTurnedSite, 0x80223BD4, velm_native_enemy_equation_hook, velm_s4_kind347_u_turn) \
    X(kWandererUTurnHeadingSite, 0x80223BE8, velm_native_enemy_equation_hook, velm_s4_kind347_u_turn) \
    X(kWandererUTurnYawSite, 0x80223BF0, velm_native_enemy_equation_hook, velm_s4_kind347_u_turn) \
    X(kWandererScanHeadingSite, 0x80223D3C, velm_native_enemy_equation_hook, velm_s4_kind347_scan) \
    X(kWandererScanYawSite, 0x80223D44, velm_native_enemy_equation_hook, velm_s4_kind347_scan) \
    X(kWandererSpinHeadingSite, 0x80224258, velm_native_enemy_equation_hook, velm_s4_kind347_hit_spin) \
    X(kWandererSpinYawSite, 0x8022425C, velm_native_enemy_equation_hook, velm_s4_kind347_hit_spin) \
    /* Kind 343's spin about its roll axis, f0 the angle. */                                       \
    X(kKind343SpinSite, 0x8021EF44, velm_native_enemy_equation_hook, velm_s4_kind343_fly)

namespace game::section04::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION04_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section04::site
