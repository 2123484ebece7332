#pragma once
// Section 36's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there, or the animation-frame test made there. One
// line per site: the key's name, the key, the hook, and the routine the site lies in.

#include "game/section36/functions.h"

// name, site key, hook, routine
#define VELM_SECTION36_HOOK_SITES(X)                                                               \
    /* The sway's heading and yaw (f0), and the frame of its spit. */                              \
    X(kSwayHeadingSite, 0x8021FB70, velm_native_enemy_equation_hook, velm_s36_creature_sway)       \
    X(kSwayYawSite, 0x8021FB78, velm_native_enemy_equation_hook, velm_s36_creature_sway)           \
    X(kSwaySpitFrameSite, 0x8021FB88, velm_native_animation_frame_reached, velm_s36_creature_sway) \
    /* The leap's vertical velocity under its own gravity (f0). */                                 \
    X(kLeapFallSite, 0x8021FDD4, velm_native_enemy_equation_hook, velm_s36_creature_leap)          \
    /* The orbits' x and z (f0), yaw and pitch (f0), per phase. */                                 \
    X(kOrbitAXSite, 0x802201C8, velm_native_enemy_equation_hook, velm_s36_creature_orbit_a)        \
    X(kOrbitAZSite, 0x80220200, velm_native_enemy_equation_hook, velm_s36_creature_orbit_a)        \
    X(kOrbitAYawSite, 0x802205F8, velm_native_enemy_equation_hook, velm_s36_creature_orbit_a)      \
    X(kOrbitAPitchSite, 0x80220634, velm_native_enemy_equation_hook, velm_s36_creature_orbit_a)    \
    X(kOrbitBXSite, 0x80220824, velm_native_enemy_equation_hook, velm_s36_creature_orbit_b)        \
    X(kOrbitBZSite, 0x8022085C, velm_native_enemy_equation_hook, velm_s36_creature_orbit_b)        \
    X(kOrbitBYawSite, 0x80220D78, velm_native_enemy_equation_hook, velm_s36_creature_orbit_b)      \
    X(kOrbitBPitchSite, 0x80220DC4, velm_native_enemy_equation_hook, velm_s36_creature_orbit_b)    \
    X(kOrbitCXSite, 0x80220FC0, velm_native_enemy_equation_hook, velm_s36_creature_orbit_c)        \
    X(kOrbitCZSite, 0x80220FF8, velm_native_enemy_equation_hook, velm_s36_creature_orbit_c)        \
    X(kOrbitCYawSite, 0x802213E8, velm_native_enemy_equation_hook, velm_s36_creature_orbit_c)      \
    X(kOrbitCPitchSite, 0x80221424, velm_native_enemy_equation_hook, velm_s36_creature_orbit_c)    \
    X(kOrbitDXSite, 0x80221564, velm_native_enemy_equation_hook, velm_s36_creature_orbit_d)        \
    X(kOrbitDZSite, 0x8022159C, velm_native_enemy_equation_hook, velm_s36_creature_orbit_d)        \
    X(kOrbitDYawSite, 0x80221AD4, velm_native_enemy_equation_hook, velm_s36_creature_orbit_d)      \
    X(kOrbitDPitchSite, 0x80221B10, velm_native_enemy_equation_hook, velm_s36_creature_orbit_d)    \
    /* The defeat's shudder height and its topple (f0). */                                         \
    X(kDefeatShudderSite, 0x80222190, velm_native_enemy_equation_hook, velm_s36_creature_defeat)   \
    X(kDefeatToppleSite, 0x802223E8, velm_native_enemy_equation_hook, velm_s36_creature_defeat)

namespace game::section36::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION36_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section36::site
