#pragma once
// Section 33's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there, or the animation-frame test it answers. One
// line per site: the key's name, the key, the hook, and the routine the site lies in.

#include "game/section33/functions.h"

// name, site key, hook, routine
#define VELM_SECTION33_HOOK_SITES(X)                                                                               \
    /* The creature's turns toward the player: the heading, then the yaw (f0). */                                  \
    X(kWatchHeadingSite, 0x8021DDE0, velm_native_enemy_equation_hook, velm_s33_creature_watch)                     \
    X(kWatchYawSite, 0x8021DDE8, velm_native_enemy_equation_hook, velm_s33_creature_watch)                         \
    X(kShotHeadingSite, 0x8021E168, velm_native_enemy_equation_hook, velm_s33_creature_shot_attack)                \
    X(kShotYawSite, 0x8021E170, velm_native_enemy_equation_hook, velm_s33_creature_shot_attack)                    \
    X(kSpinnerHeadingSite, 0x8021E578, velm_native_enemy_equation_hook, velm_s33_creature_spinner_attack)          \
    X(kSpinnerYawSite, 0x8021E580, velm_native_enemy_equation_hook, velm_s33_creature_spinner_attack)              \
    X(kFallerHeadingSite, 0x8021E79C, velm_native_enemy_equation_hook, velm_s33_creature_faller_attack)            \
    X(kFallerYawSite, 0x8021E7A0, velm_native_enemy_equation_hook, velm_s33_creature_faller_attack)                \
    /* The attacks' release frames of part 0's animation. */                                                       \
    X(kShotReleaseFrameSite, 0x8021E210, velm_native_animation_frame_reached, velm_s33_creature_shot_attack)       \
    X(kSideReleaseFrameSite, 0x8021E36C, velm_native_animation_frame_reached, velm_s33_creature_side_attack)       \
    X(kSpinnerReleaseFrameSite, 0x8021E590, velm_native_animation_frame_reached, velm_s33_creature_spinner_attack) \
    X(kFanReleaseFrameSite, 0x8021E9F8, velm_native_animation_frame_reached, velm_s33_creature_fan_attack)         \
    /* The guard's growth (scale y, x), its pulse value and its model scale y, x, x again (f0). */                 \
    X(kGuardGrowScaleYSite, 0x8021EF2C, velm_native_enemy_equation_hook, velm_s33_guard_grow)                      \
    X(kGuardGrowScaleXSite, 0x8021EF30, velm_native_enemy_equation_hook, velm_s33_guard_grow)                      \
    X(kGuardPulseValueSite, 0x8021F080, velm_native_enemy_equation_hook, velm_s33_guard_pulse)                     \
    X(kGuardPulseScaleYSite, 0x8021F0B8, velm_native_enemy_equation_hook, velm_s33_guard_pulse)                    \
    X(kGuardPulseScaleXSite, 0x8021F0BC, velm_native_enemy_equation_hook, velm_s33_guard_pulse)                    \
    X(kGuardPulseScaleXAgainSite, 0x8021F0D0, velm_native_enemy_equation_hook, velm_s33_guard_pulse)               \
    /* The faller's scale value: its shrink at the creature and below the ground, its growth back (f0). */         \
    X(kFallerShrinkSite, 0x8021F5F4, velm_native_enemy_equation_hook, velm_s33_faller_start)                       \
    X(kFallerSinkSite, 0x8021F850, velm_native_enemy_equation_hook, velm_s33_faller_drop)                          \
    X(kFallerGrowSite, 0x8021FD50, velm_native_enemy_equation_hook, velm_s33_faller_return)                        \
    /* The spinner's stretch while held, its scale value while roaming and its spin (f0). */                       \
    X(kSpinnerStretchSite, 0x802200C4, velm_native_enemy_equation_hook, velm_s33_spinner_attached)                 \
    X(kSpinnerShrinkSite, 0x802202D0, velm_native_enemy_equation_hook, velm_s33_spinner_roam)                      \
    X(kSpinnerSpinSite, 0x802203E8, velm_native_enemy_equation_hook, velm_s33_spinner_update)                      \
    /* The trail segment: its scale, x and z from its history and its leader, spin and height (f0). */             \
    X(kTrailScaleSite, 0x8022058C, velm_native_enemy_equation_hook, velm_s33_trail_follow)                         \
    X(kTrailXSite, 0x802205B4, velm_native_enemy_equation_hook, velm_s33_trail_follow)                             \
    X(kTrailXShiftSite, 0x802205C0, velm_native_enemy_equation_hook, velm_s33_trail_follow)                        \
    X(kTrailXNewestSite, 0x802205D0, velm_native_enemy_equation_hook, velm_s33_trail_follow)                       \
    X(kTrailZSite, 0x802205D4, velm_native_enemy_equation_hook, velm_s33_trail_follow)                             \
    X(kTrailZShiftSite, 0x802205E0, velm_native_enemy_equation_hook, velm_s33_trail_follow)                        \
    X(kTrailZNewestSite, 0x802205EC, velm_native_enemy_equation_hook, velm_s33_trail_follow)                       \
    X(kTrailSpinSite, 0x80220600, velm_native_enemy_equation_hook, velm_s33_trail_follow)                          \
    X(kTrailHeightSite, 0x8022060C, velm_native_enemy_equation_hook, velm_s33_trail_follow)                        \
    /* The fan shot's scale x, z, y easing toward its target (f0). */                                              \
    X(kFanShotScaleXSite, 0x802207F0, velm_native_enemy_equation_hook, velm_s33_fan_shot_fly)                      \
    X(kFanShotScaleZSite, 0x802207F4, velm_native_enemy_equation_hook, velm_s33_fan_shot_fly)                      \
    X(kFanShotScaleYSite, 0x802207FC, velm_native_enemy_equation_hook, velm_s33_fan_shot_fly)                      \
    /* The ending object's shake frame of part 0's animation. */                                                   \
    X(kEndingShakeFrameSite, 0x80220990, velm_native_animation_frame_reached, velm_s33_ending_play)

namespace game::section33::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION33_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section33::site
