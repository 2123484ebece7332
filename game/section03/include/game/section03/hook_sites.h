#pragma once
// Section 3's native hook sites that hand the hook a site key: the guest address by which the
// hook tells its sites apart. One line per site: the key's name, the key, the hook, and the routine
// the site lies in. A site key is unique for its hook and lies inside its routine's MIPS code
// (tests/section03); where the game has an order of sites, the list keeps it.

#include "game/section03/functions.h"
#include "game/section03/player_state_hook_sites.h"

#include <cstdint>

// name, site key, hook, routine
#define VELM_SECTION03_HOOK_SITES(X)                                                                   \
    /* The world's main update. */                                                                     \
    X(kMainUpdatePreview, 0x801BB080, velm_native_preview_hook, velm_world_main_update)                \
    /* The object update, in the order it meets them. Entry, spawn context reset, per-object gate. */  \
    X(kObjectsUpdateEntrySite, fn::velm_objects_update, velm_native_preview_hook, velm_objects_update) \
    X(kSpawnContextResetSite, 0x801E8C08, velm_native_preview_hook, velm_objects_update)               \
    X(kObjectGateSite, 0x801E8C9C, velm_native_preview_hook, velm_objects_update)                      \
    /* f0 the fade level (double). */                                                                  \
    X(kObjectGrowStepSite, 0x801E8CB0, velm_native_preview_hook, velm_objects_update)                  \
    X(kObjectGrowEndSite, 0x801E8CD4, velm_native_preview_hook, velm_objects_update)                   \
    X(kObjectShrinkStepSite, 0x801E8CE8, velm_native_preview_hook, velm_objects_update)                \
    /* After the kind's per-frame routine: nonzero leaves the loop. */                                 \
    X(kObjectRoutineExitSite, 0x801E8D88, velm_native_preview_hook, velm_objects_update)               \
    /* f0 the position component, f2 the velocity component; f0 + f2 is stored when handled. */        \
    X(kObjectMoveXSite, 0x801E8E00, velm_native_preview_hook, velm_objects_update)                     \
    X(kObjectMoveYSite, 0x801E8E10, velm_native_preview_hook, velm_objects_update)                     \
    X(kObjectMoveZSite, 0x801E8E20, velm_native_preview_hook, velm_objects_update)                     \
    X(kObjectIterationEndSite, 0x801E8E7C, velm_native_preview_hook, velm_objects_update)              \
    VELM_SECTION03_PLAYER_STATE_HOOK_SITES(X)

namespace game::section03::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION03_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section03::site
