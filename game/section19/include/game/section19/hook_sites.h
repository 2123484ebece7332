#pragma once
// Section 19's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section19/functions.h"

// name, site key, hook, routine
#define VELM_SECTION19_HOOK_SITES(X)                                                          \
    /* Kind 565: f0 its turn about z. */                                                      \
    X(kTurnSite, 0x8023DE30, velm_native_enemy_equation_hook, velm_s19_8023DDF4)              \
    /* Kind 66: f0 its heading turning home; f0 its speed braking; f0 its heading home. */    \
    X(kGuardTurnSite, 0x8023E18C, velm_native_enemy_equation_hook, velm_s19_8023E0F0)         \
    X(kBrakeSpeedSite, 0x8023E420, velm_native_enemy_equation_hook, velm_s19_8023E394)        \
    X(kHomeTurnSite, 0x8023E5C0, velm_native_enemy_equation_hook, velm_s19_8023E4C8)          \
    /* Kind 66 defeated: f4 its scale x, copied to z; f2 its scale y; f0 its part's scale. */ \
    X(kGuardStretchXSite, 0x8023E780, velm_native_enemy_equation_hook, velm_s19_8023E68C)     \
    X(kGuardStretchZSite, 0x8023E784, velm_native_enemy_equation_hook, velm_s19_8023E68C)     \
    X(kGuardStretchYSite, 0x8023E788, velm_native_enemy_equation_hook, velm_s19_8023E68C)     \
    X(kGuardShrinkSite, 0x8023E7A8, velm_native_enemy_equation_hook, velm_s19_8023E68C)       \
    /* Kind 67 defeated: the same four stores. */                                             \
    X(kWatcherStretchXSite, 0x8023EBC4, velm_native_enemy_equation_hook, velm_s19_8023EADC)   \
    X(kWatcherStretchZSite, 0x8023EBC8, velm_native_enemy_equation_hook, velm_s19_8023EADC)   \
    X(kWatcherStretchYSite, 0x8023EBCC, velm_native_enemy_equation_hook, velm_s19_8023EADC)   \
    X(kWatcherShrinkSite, 0x8023EBEC, velm_native_enemy_equation_hook, velm_s19_8023EADC)

namespace game::section19::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION19_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section19::site
