#pragma once
// Section 48's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section48/functions.h"

// name, site key, hook, routine
#define VELM_SECTION48_HOOK_SITES(X)                                                            \
    /* f2 the bobbing height of kinds 550, 551, 553 and 554, and 571. */                        \
    X(kFlagBobberHeightSite, 0x8023D848, velm_native_enemy_equation_hook, velm_s48_8023D788)    \
    X(kBobberHeightSite, 0x8023D9F8, velm_native_enemy_equation_hook, velm_s48_8023D938)        \
    X(kRestingBobberHeightSite, 0x8023DD60, velm_native_enemy_equation_hook, velm_s48_8023DCCC) \
    X(kDeepBobberHeightSite, 0x8023E314, velm_native_enemy_equation_hook, velm_s48_8023E254)

namespace game::section48::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION48_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section48::site
