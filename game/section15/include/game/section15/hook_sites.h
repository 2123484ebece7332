#pragma once
// Section 15's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section15/functions.h"

// name, site key, hook, routine
#define VELM_SECTION15_HOOK_SITES(X)                                                                 \
    /* Kind 330, f0 the heading, the pitch, the yaw, the tilt or the roll to be stored. */           \
    X(kFlierWanderHeadingSite, 0x8021D960, velm_native_enemy_equation_hook, velm_s15_kind330_wander) \
    X(kFlierWanderPitchSite, 0x8021D974, velm_native_enemy_equation_hook, velm_s15_kind330_wander)   \
    X(kFlierWanderFoldSite, 0x8021D98C, velm_native_enemy_equation_hook, velm_s15_kind330_wander)    \
    X(kFlierWanderYawSite, 0x8021DB64, velm_native_enemy_equation_hook, velm_s15_kind330_wander)     \
    X(kFlierWanderTiltSite, 0x8021DB7C, velm_native_enemy_equation_hook, velm_s15_kind330_wander)    \
    X(kFlierChaseHeadingSite, 0x8021DD6C, velm_native_enemy_equation_hook, velm_s15_kind330_chase)   \
    X(kFlierChasePitchSite, 0x8021DD80, velm_native_enemy_equation_hook, velm_s15_kind330_chase)     \
    X(kFlierChaseFoldSite, 0x8021DD98, velm_native_enemy_equation_hook, velm_s15_kind330_chase)      \
    X(kFlierChaseTurnSite, 0x8021E070, velm_native_enemy_equation_hook, velm_s15_kind330_chase)      \
    X(kFlierChaseYawSite, 0x8021E094, velm_native_enemy_equation_hook, velm_s15_kind330_chase)       \
    X(kFlierChaseTiltSite, 0x8021E0A8, velm_native_enemy_equation_hook, velm_s15_kind330_chase)      \
    X(kFlierRollSite, 0x8021E210, velm_native_enemy_equation_hook, velm_s15_kind330_flip_fall)

namespace game::section15::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION15_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section15::site
