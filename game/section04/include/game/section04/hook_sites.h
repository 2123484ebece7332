#pragma once
// Section 4's native hook sites that hand the hook a site key: the guest address by which the
// native enemy layer knows the formula stored there. One line per site: the key's name, the key,
// the hook, and the routine the site lies in.

#include "game/section04/functions.h"

// name, site key, hook, routine
#define VELM_SECTION04_HOOK_SITES(X)                                                          \
    /* Kind 343's spin about its roll axis, f0 the angle. */                                  \
    X(kKind343SpinSite, 0x8021EF44, velm_native_enemy_equation_hook, velm_s4_kind343_fly)

namespace game::section04::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION04_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section04::site
