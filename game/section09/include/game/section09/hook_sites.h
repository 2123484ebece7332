#pragma once
// Section 9's native hook sites that hand the hook a site key: the gameplay preview's sites of the
// examinable object's turning, each a step it may take over, and the exit's countdown, whose store
// the native enemy layer knows by its address. One line per site: the key's name, the key, the
// hook, and the routine the site lies in.

#include "game/section09/functions.h"

// name, site key, hook, routine
#define VELM_SECTION09_HOOK_SITES(X)                                                  \
    X(kExaminedFaceSite, 0x8023DE6C, velm_native_preview_hook, velm_s9_8023DE08)      \
    X(kExaminedPendingSite, 0x8023DE90, velm_native_preview_hook, velm_s9_8023DE08)   \
    X(kExaminedTurnWaySite, 0x8023DEC4, velm_native_preview_hook, velm_s9_8023DE08)   \
    X(kExaminedTurnSite, 0x8023DEE4, velm_native_preview_hook, velm_s9_8023DE08)      \
    X(kExaminedTurnStoreSite, 0x8023DF04, velm_native_preview_hook, velm_s9_8023DE08) \
    X(kExaminedTurnEndSite, 0x8023DF28, velm_native_preview_hook, velm_s9_8023DE08)   \
    /* Kind 590, f0 its countdown lowered by 1. */                                    \
    X(kExitCountdownSite, 0x8023E138, velm_native_enemy_equation_hook, velm_s9_8023E0B8)

namespace game::section09::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION09_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section09::site
