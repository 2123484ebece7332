#pragma once
// Section 4's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section04/functions.h"

// name, site key, hook, routine
#define VELM_SECTION04_HOOK_SITES(X)                                                                     \
    /* Kind 341, f0 the speed or the height to be stored. */                                             \
    X(kChargerPushSlowingSite, 0x8021D85C, velm_native_enemy_equation_hook, velm_s4_kind341_hover)       \
    X(kChargerBobHeightSite, 0x8021DA28, velm_native_enemy_equation_hook, velm_s4_kind341_hover)         \
    X(kChargerSettleSite, 0x8021DAC4, velm_native_enemy_equation_hook, velm_s4_kind341_hover)            \
    X(kChargerRecoilSite, 0x8021DC9C, velm_native_enemy_equation_hook, velm_s4_kind341_charge)           \
    X(kChargerBackOffSite, 0x8021E030, velm_native_enemy_equation_hook, velm_s4_kind341_lunge)           \
    /* Kind 342, f0 the height or the speed to be stored. */                                             \
    X(kThrowerAsleepHeightSite, 0x8021E584, velm_native_enemy_equation_hook, velm_s4_kind342_hover)      \
    X(kThrowerWakingHeightSite, 0x8021E624, velm_native_enemy_equation_hook, velm_s4_kind342_hover)      \
    X(kThrowerApproachSlowingSite, 0x8021E970, velm_native_enemy_equation_hook, velm_s4_demo_8021E644)   \
    X(kThrowerThrowFrameSite, 0x8021E794, velm_native_animation_frame_reached, velm_s4_demo_8021E644)    \
    X(kThrowerGiveUpSlowingSite, 0x8021EA44, velm_native_enemy_equation_hook, velm_s4_demo_8021E644)     \
    /* Kinds 266 and 267, f0 the speed to be stored. */                                                  \
    X(kKind266WatchSlowingSite, 0x8021F2EC, velm_native_enemy_equation_hook, velm_s4_kind266_watch)      \
    X(kKind266LandedSlowingSite, 0x8021F5B4, velm_native_enemy_equation_hook, velm_s4_kind266_hop)       \
    X(kKind266PushSlowingSite, 0x8021F720, velm_native_enemy_equation_hook, velm_s4_kind266_hop)         \
    X(kKind266SlideSite, 0x8021FACC, velm_native_enemy_equation_hook, velm_s4_kind266_knocked_away)      \
    X(kKind267WatchSlowingSite, 0x8021FD24, velm_native_enemy_equation_hook, velm_s4_kind267_watch)      \
    X(kKind267LandedSlowingSite, 0x8021FFE0, velm_native_enemy_equation_hook, velm_s4_kind267_hop)       \
    X(kKind267PushSlowingSite, 0x8022012C, velm_native_enemy_equation_hook, velm_s4_kind267_hop)         \
    X(kKind267ReleaseSite, 0x802205B4, velm_native_enemy_animation_at_start, velm_s4_kind267_throw)      \
    X(kKind267SlideSite, 0x80220818, velm_native_enemy_equation_hook, velm_s4_kind267_knocked_away)      \
    /* Kinds 297 and 298, f0 the value to be stored. */                                                  \
    X(kKind297BobSite, 0x802219B8, velm_native_enemy_equation_hook, velm_s4_demo_80221898)               \
    X(kKind297HeightSite, 0x80221A08, velm_native_enemy_equation_hook, velm_s4_demo_80221898)            \
    X(kKind297PushSlowingSite, 0x80220F10, velm_native_enemy_equation_hook, velm_s4_kind297_idle)        \
    X(kKind297ReleaseFrameSite, 0x80221400, velm_native_animation_frame_reached, velm_s4_kind297_attack) \
    X(kKind297SpinYawSite, 0x8022167C, velm_native_enemy_equation_hook, velm_s4_kind297_defeated_spin)   \
    X(kKind297ShrinkXSite, 0x80221690, velm_native_enemy_equation_hook, velm_s4_kind297_defeated_spin)   \
    X(kKind297ShrinkZSite, 0x80221694, velm_native_enemy_equation_hook, velm_s4_kind297_defeated_spin)   \
    X(kKind297ShrinkYSite, 0x8022169C, velm_native_enemy_equation_hook, velm_s4_kind297_defeated_spin)   \
    X(kKind297ClimbSite, 0x80221824, velm_native_enemy_equation_hook, velm_s4_kind297_knocked_away)      \
    X(kKind297ClimbYawSite, 0x80221838, velm_native_enemy_equation_hook, velm_s4_kind297_knocked_away)   \
    X(kKind298ReleaseFrameSite, 0x80222008, velm_native_animation_frame_reached, velm_s4_kind298_attack) \
    X(kKind298SpinYawSite, 0x802221C8, velm_native_enemy_equation_hook, velm_s4_kind298_defeated_spin)   \
    X(kKind298ShrinkXSite, 0x802221DC, velm_native_enemy_equation_hook, velm_s4_kind298_defeated_spin)   \
    X(kKind298ShrinkZSite, 0x802221E0, velm_native_enemy_equation_hook, velm_s4_kind298_defeated_spin)   \
    X(kKind298ShrinkYSite, 0x802221E8, velm_native_enemy_equation_hook, velm_s4_kind298_defeated_spin)   \
    X(kKind298ClimbSite, 0x80222370, velm_native_enemy_equation_hook, velm_s4_kind298_knocked_away)      \
    X(kKind298ClimbYawSite, 0x80222384, velm_native_enemy_equation_hook, velm_s4_kind298_knocked_away)   \
    /* Kind 299, f0 the scale, the heading or the pitch to be stored. */                                 \
    X(kProjectileGrowXSite, 0x8022268C, velm_native_enemy_equation_hook, velm_s4_kind299_flight)         \
    X(kProjectileGrowZSite, 0x80222690, velm_native_enemy_equation_hook, velm_s4_kind299_flight)         \
    X(kProjectileGrowYSite, 0x80222694, velm_native_enemy_equation_hook, velm_s4_kind299_flight)         \
    X(kProjectileGrowPartSite, 0x802226E0, velm_native_enemy_equation_hook, velm_s4_kind299_flight)      \
    X(kProjectileWeaveHeadingSite, 0x80222918, velm_native_enemy_equation_hook, velm_s4_kind299_flight)  \
    X(kProjectileWeavePitchSite, 0x80222980, velm_native_enemy_equation_hook, velm_s4_kind299_flight)    \
    /* Kinds 346 and 347, f0 the heading, the yaw or the turn to be stored. */                           \
    X(kPacerTurnBackHeadingSite, 0x80223054, velm_native_enemy_equation_hook, velm_s4_kind346_turn_back) \
    X(kPacerTurnBackYawSite, 0x80223058, velm_native_enemy_equation_hook, velm_s4_kind346_turn_back)     \
    X(kPacerAimHeadingSite, 0x802231D4, velm_native_enemy_equation_hook, velm_s4_kind346_shoot)          \
    X(kPacerAimYawSite, 0x802231DC, velm_native_enemy_equation_hook, velm_s4_kind346_shoot)              \
    X(kPacerFireFrameSite, 0x802232AC, velm_native_animation_frame_reached, velm_s4_kind346_shoot)       \
    X(kPacerLookHeadingSite, 0x802235B4, velm_native_enemy_equation_hook, velm_s4_kind346_look_around)   \
    X(kPacerLookYawSite, 0x802235CC, velm_native_enemy_equation_hook, velm_s4_kind346_look_around)       \
    X(kWandererTurnRateSite, 0x80223BB8, velm_native_enemy_equation_hook, velm_s4_kind347_u_turn)        \
    X(kWandererTurnedSite, 0x80223BD4, velm_native_enemy_equation_hook, velm_s4_kind347_u_turn)          \
    X(kWandererUTurnHeadingSite, 0x80223BE8, velm_native_enemy_equation_hook, velm_s4_kind347_u_turn)    \
    X(kWandererUTurnYawSite, 0x80223BF0, velm_native_enemy_equation_hook, velm_s4_kind347_u_turn)        \
    X(kWandererScanHeadingSite, 0x80223D3C, velm_native_enemy_equation_hook, velm_s4_kind347_scan)       \
    X(kWandererScanYawSite, 0x80223D44, velm_native_enemy_equation_hook, velm_s4_kind347_scan)           \
    X(kWandererSpinHeadingSite, 0x80224258, velm_native_enemy_equation_hook, velm_s4_kind347_hit_spin)   \
    X(kWandererSpinYawSite, 0x8022425C, velm_native_enemy_equation_hook, velm_s4_kind347_hit_spin)       \
    /* Kind 343's spin about its roll axis, f0 the angle. */                                             \
    X(kKind343SpinSite, 0x8021EF44, velm_native_enemy_equation_hook, velm_s4_kind343_fly)

namespace game::section04::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION04_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section04::site
