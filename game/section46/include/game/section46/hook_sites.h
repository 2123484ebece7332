#pragma once
// Section 46's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section46/functions.h"

// name, site key, hook, routine
#define VELM_SECTION46_HOOK_SITES(X)                                                  \
    /* Kind 556: f2 its x swayed. */                                                  \
    X(kPieceSwaySite, 0x8023E184, velm_native_enemy_equation_hook, velm_s46_8023DFF4) \
    /* Kind 558: f2 its x and its z along the swing. */                               \
    X(kSwingXSite, 0x8023E74C, velm_native_enemy_equation_hook, velm_s46_8023E5E8)    \
    X(kSwingZSite, 0x8023E78C, velm_native_enemy_equation_hook, velm_s46_8023E5E8)

namespace game::section46::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION46_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section46::site
