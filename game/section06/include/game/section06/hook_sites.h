#pragma once
// Section 6's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section06/functions.h"

// name, site key, hook, routine
#define VELM_SECTION06_HOOK_SITES(X)                                                             \
    /* Kind 79, f0 the scale growing in or shrinking away, f2 the scale x copied to the size. */ \
    X(kGrowScaleXSite, 0x8023DA50, velm_native_enemy_equation_hook, velm_s6_8023D9B0)            \
    X(kGrowScaleZSite, 0x8023DA58, velm_native_enemy_equation_hook, velm_s6_8023D9B0)            \
    X(kGrowScaleYSite, 0x8023DA5C, velm_native_enemy_equation_hook, velm_s6_8023D9B0)            \
    X(kGrowSizeSite, 0x8023DA68, velm_native_enemy_equation_hook, velm_s6_8023D9B0)              \
    X(kShrinkScaleXSite, 0x8023DC60, velm_native_enemy_equation_hook, velm_s6_8023D9B0)          \
    X(kShrinkScaleZSite, 0x8023DC68, velm_native_enemy_equation_hook, velm_s6_8023D9B0)          \
    X(kShrinkScaleYSite, 0x8023DC6C, velm_native_enemy_equation_hook, velm_s6_8023D9B0)          \
    X(kShrinkSizeSite, 0x8023DC70, velm_native_enemy_equation_hook, velm_s6_8023D9B0)            \
    /* Kind 513, f0 its yaw turned 10 degrees. */                                                \
    X(kTurnYawSite, 0x8023DE64, velm_native_enemy_equation_hook, velm_s6_8023DE34)               \
    /* Kind 490, f2 the lift's height 725 - 475 cos of its phase. */                             \
    X(kLiftHeightSite, 0x8023E640, velm_native_enemy_equation_hook, velm_s6_8023E5A4)            \
    /* Kinds 562 and 563, f0 the hub's z angle turned 2 degrees. */                              \
    X(kHubTurnSite, 0x8023ECCC, velm_native_enemy_equation_hook, velm_s6_8023ECA0)               \
    /* Kind 576, f2 its height swinging about its middle. */                                     \
    X(kSwingHeightSite, 0x8023F588, velm_native_enemy_equation_hook, velm_s6_8023F490)

namespace game::section06::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION06_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section06::site
