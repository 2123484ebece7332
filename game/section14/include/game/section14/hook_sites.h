#pragma once
// Section 14's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section14/functions.h"

// name, site key, hook, routine
#define VELM_SECTION14_HOOK_SITES(X)                                                   \
    /* Kind 522, f0 its height along the quarter sine. */                              \
    X(kRiseHeightSite, 0x8023D784, velm_native_enemy_equation_hook, velm_s14_8023D6E0) \
    /* Kind 523: f0 its turn about z; f0 its scale x, copied to z and y. */            \
    X(kTurnSite, 0x8023D884, velm_native_enemy_equation_hook, velm_s14_8023D7D0)       \
    X(kGrowScaleXSite, 0x8023D8C8, velm_native_enemy_equation_hook, velm_s14_8023D7D0) \
    X(kGrowScaleZSite, 0x8023D8CC, velm_native_enemy_equation_hook, velm_s14_8023D7D0) \
    X(kGrowScaleYSite, 0x8023D8D4, velm_native_enemy_equation_hook, velm_s14_8023D7D0) \
    /* Kind 520: f0 its pulse's scale; f0 its growth's scale. */                       \
    X(kPulseScaleSite, 0x8023DDDC, velm_native_enemy_equation_hook, velm_s14_8023DCA4) \
    X(kGrowthScaleSite, 0x8023DE88, velm_native_enemy_equation_hook, velm_s14_8023DE04)

namespace game::section14::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION14_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section14::site
