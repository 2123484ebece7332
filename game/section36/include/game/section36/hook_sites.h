#pragma once
// Section 36's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there, or the animation-frame test made there. One
// line per site: the key's name, the key, the hook, and the routine the site lies in.

#include "game/section36/functions.h"

// name, site key, hook, routine
#define VELM_SECTION36_HOOK_SITES(X)                                                                   \
    /* The hopper's growth in the air, its squash, and its dying flattening (f0). */                   \
    X(kHopperGrowXSite, 0x8021D828, velm_native_enemy_equation_hook, velm_s36_hopper_live)             \
    X(kHopperGrowZSite, 0x8021D82C, velm_native_enemy_equation_hook, velm_s36_hopper_live)             \
    X(kHopperGrowYSite, 0x8021D830, velm_native_enemy_equation_hook, velm_s36_hopper_live)             \
    X(kHopperSquashXSite, 0x8021D934, velm_native_enemy_equation_hook, velm_s36_hopper_live)           \
    X(kHopperSquashZSite, 0x8021D93C, velm_native_enemy_equation_hook, velm_s36_hopper_live)           \
    X(kHopperSquashYSite, 0x8021D97C, velm_native_enemy_equation_hook, velm_s36_hopper_live)           \
    X(kHopperFlattenXSite, 0x8021DB18, velm_native_enemy_equation_hook, velm_s36_hopper_dying)         \
    X(kHopperFlattenZSite, 0x8021DB1C, velm_native_enemy_equation_hook, velm_s36_hopper_dying)         \
    X(kHopperStretchYSite, 0x8021DB28, velm_native_enemy_equation_hook, velm_s36_hopper_dying)         \
    /* The swimmer's stroke frame, its turns between strokes, its stroke speed, its displayed */       \
    /* angles, and its dying shrink (f0). */                                                           \
    X(kSwimmerStrokeFrameSite, 0x8021DD9C, velm_native_animation_frame_reached, velm_s36_swimmer_live) \
    X(kSwimmerAimHeadingSite, 0x8021DED0, velm_native_enemy_equation_hook, velm_s36_swimmer_live)      \
    X(kSwimmerLowerHeadingSite, 0x8021DF2C, velm_native_enemy_equation_hook, velm_s36_swimmer_live)    \
    X(kSwimmerLowerPitchSite, 0x8021DF38, velm_native_enemy_equation_hook, velm_s36_swimmer_live)      \
    X(kSwimmerTurnHeadingSite, 0x8021DF6C, velm_native_enemy_equation_hook, velm_s36_swimmer_live)     \
    X(kSwimmerTurnPitchSite, 0x8021DF7C, velm_native_enemy_equation_hook, velm_s36_swimmer_live)       \
    X(kSwimmerStrokeSpeedSite, 0x8021DFC8, velm_native_enemy_equation_hook, velm_s36_swimmer_live)     \
    X(kSwimmerYawSite, 0x8021E168, velm_native_enemy_equation_hook, velm_s36_swimmer_live)             \
    X(kSwimmerPitchSite, 0x8021E184, velm_native_enemy_equation_hook, velm_s36_swimmer_live)           \
    X(kSwimmerRotationXSite, 0x8021E188, velm_native_enemy_equation_hook, velm_s36_swimmer_live)       \
    X(kSwimmerShrinkXSite, 0x8021E260, velm_native_enemy_equation_hook, velm_s36_swimmer_dying)        \
    X(kSwimmerShrinkZSite, 0x8021E264, velm_native_enemy_equation_hook, velm_s36_swimmer_dying)        \
    X(kSwimmerShrinkYSite, 0x8021E26C, velm_native_enemy_equation_hook, velm_s36_swimmer_dying)        \
    /* The charger's growth as it falls, its brake, its aim and slowing, its yaw (f0). */              \
    X(kChargerGrowXSite, 0x8021E418, velm_native_enemy_equation_hook, velm_s36_charger_live)           \
    X(kChargerGrowZSite, 0x8021E41C, velm_native_enemy_equation_hook, velm_s36_charger_live)           \
    X(kChargerGrowYSite, 0x8021E420, velm_native_enemy_equation_hook, velm_s36_charger_live)           \
    X(kChargerBrakeSite, 0x8021E4E0, velm_native_enemy_equation_hook, velm_s36_charger_live)           \
    X(kChargerHeadingSite, 0x8021E554, velm_native_enemy_equation_hook, velm_s36_charger_live)         \
    X(kChargerSlowSite, 0x8021E5C8, velm_native_enemy_equation_hook, velm_s36_charger_live)            \
    X(kChargerYawSite, 0x8021E790, velm_native_enemy_equation_hook, velm_s36_charger_live)             \
    /* The gate's scales as it opens and as it opens again at double size (f0). */                     \
    X(kGateOpenXSite, 0x8021EBCC, velm_native_enemy_equation_hook, velm_s36_remaining_8021EA44)        \
    X(kGateOpenZSite, 0x8021EBD4, velm_native_enemy_equation_hook, velm_s36_remaining_8021EA44)        \
    X(kGateOpenYSite, 0x8021EBD8, velm_native_enemy_equation_hook, velm_s36_remaining_8021EA44)        \
    X(kGateReopenXSite, 0x8021ED24, velm_native_enemy_equation_hook, velm_s36_remaining_8021EA44)      \
    X(kGateReopenZSite, 0x8021ED2C, velm_native_enemy_equation_hook, velm_s36_remaining_8021EA44)      \
    X(kGateReopenYSite, 0x8021ED30, velm_native_enemy_equation_hook, velm_s36_remaining_8021EA44)      \
    /* The seeker's growth and rise, its chase's speed and sinking, its aim, yaw and spin (f0). */     \
    X(kSeekerGrowXSite, 0x8021F130, velm_native_enemy_equation_hook, velm_s36_seeker_behaviour)        \
    X(kSeekerGrowYSite, 0x8021F134, velm_native_enemy_equation_hook, velm_s36_seeker_behaviour)        \
    X(kSeekerGrowZSite, 0x8021F138, velm_native_enemy_equation_hook, velm_s36_seeker_behaviour)        \
    X(kSeekerRiseHeightSite, 0x8021F1D0, velm_native_enemy_equation_hook, velm_s36_seeker_behaviour)   \
    X(kSeekerSpeedSite, 0x8021F250, velm_native_enemy_equation_hook, velm_s36_seeker_behaviour)        \
    X(kSeekerSinkSite, 0x8021F284, velm_native_enemy_equation_hook, velm_s36_seeker_behaviour)         \
    X(kSeekerHeadingSite, 0x8021F2B4, velm_native_enemy_equation_hook, velm_s36_seeker_behaviour)      \
    X(kSeekerYawSite, 0x8021F2DC, velm_native_enemy_equation_hook, velm_s36_seeker_behaviour)          \
    X(kSeekerSpinSite, 0x8021F2EC, velm_native_enemy_equation_hook, velm_s36_seeker_behaviour)         \
    /* The puff's shrinking model and growing scales (f0). */                                          \
    X(kPuffModelScaleSite, 0x8021F5B0, velm_native_enemy_equation_hook, velm_s36_puff_behaviour)       \
    X(kPuffScaleXSite, 0x8021F5CC, velm_native_enemy_equation_hook, velm_s36_puff_behaviour)           \
    X(kPuffScaleZSite, 0x8021F5D0, velm_native_enemy_equation_hook, velm_s36_puff_behaviour)           \
    X(kPuffScaleYSite, 0x8021F5D8, velm_native_enemy_equation_hook, velm_s36_puff_behaviour)           \
    /* The burst's shrink (f0). */                                                                     \
    X(kBurstShrinkXSite, 0x8021F6FC, velm_native_enemy_equation_hook, velm_s36_burst_behaviour)        \
    X(kBurstShrinkYSite, 0x8021F700, velm_native_enemy_equation_hook, velm_s36_burst_behaviour)        \
    X(kBurstShrinkZSite, 0x8021F708, velm_native_enemy_equation_hook, velm_s36_burst_behaviour)        \
    /* The sway's heading and yaw (f0), and the frame of its spit. */                                  \
    X(kSwayHeadingSite, 0x8021FB70, velm_native_enemy_equation_hook, velm_s36_creature_sway)           \
    X(kSwayYawSite, 0x8021FB78, velm_native_enemy_equation_hook, velm_s36_creature_sway)               \
    X(kSwaySpitFrameSite, 0x8021FB88, velm_native_animation_frame_reached, velm_s36_creature_sway)     \
    /* The leap's vertical velocity under its own gravity (f0). */                                     \
    X(kLeapFallSite, 0x8021FDD4, velm_native_enemy_equation_hook, velm_s36_creature_leap)              \
    /* The orbits' x and z (f0), yaw and pitch (f0), per phase. */                                     \
    X(kOrbitAXSite, 0x802201C8, velm_native_enemy_equation_hook, velm_s36_creature_orbit_a)            \
    X(kOrbitAZSite, 0x80220200, velm_native_enemy_equation_hook, velm_s36_creature_orbit_a)            \
    X(kOrbitAYawSite, 0x802205F8, velm_native_enemy_equation_hook, velm_s36_creature_orbit_a)          \
    X(kOrbitAPitchSite, 0x80220634, velm_native_enemy_equation_hook, velm_s36_creature_orbit_a)        \
    X(kOrbitBXSite, 0x80220824, velm_native_enemy_equation_hook, velm_s36_creature_orbit_b)            \
    X(kOrbitBZSite, 0x8022085C, velm_native_enemy_equation_hook, velm_s36_creature_orbit_b)            \
    X(kOrbitBYawSite, 0x80220D78, velm_native_enemy_equation_hook, velm_s36_creature_orbit_b)          \
    X(kOrbitBPitchSite, 0x80220DC4, velm_native_enemy_equation_hook, velm_s36_creature_orbit_b)        \
    X(kOrbitCXSite, 0x80220FC0, velm_native_enemy_equation_hook, velm_s36_creature_orbit_c)            \
    X(kOrbitCZSite, 0x80220FF8, velm_native_enemy_equation_hook, velm_s36_creature_orbit_c)            \
    X(kOrbitCYawSite, 0x802213E8, velm_native_enemy_equation_hook, velm_s36_creature_orbit_c)          \
    X(kOrbitCPitchSite, 0x80221424, velm_native_enemy_equation_hook, velm_s36_creature_orbit_c)        \
    X(kOrbitDXSite, 0x80221564, velm_native_enemy_equation_hook, velm_s36_creature_orbit_d)            \
    X(kOrbitDZSite, 0x8022159C, velm_native_enemy_equation_hook, velm_s36_creature_orbit_d)            \
    X(kOrbitDYawSite, 0x80221AD4, velm_native_enemy_equation_hook, velm_s36_creature_orbit_d)          \
    X(kOrbitDPitchSite, 0x80221B10, velm_native_enemy_equation_hook, velm_s36_creature_orbit_d)        \
    /* The defeat's shudder height and its topple (f0). */                                             \
    X(kDefeatShudderSite, 0x80222190, velm_native_enemy_equation_hook, velm_s36_creature_defeat)       \
    X(kDefeatToppleSite, 0x802223E8, velm_native_enemy_equation_hook, velm_s36_creature_defeat)

namespace game::section36::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION36_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section36::site
