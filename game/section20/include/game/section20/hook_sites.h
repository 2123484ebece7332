#pragma once
// Section 20's native hook sites that hand the hook a site key: the selection screens' updates,
// which open (flag 0) and close (flag 1) the native minigame recorder's recording of a tick under
// the routine's own address. One line per site: the key's name, the key, the hook, and the
// routine the site lies in.

#include "game/section20/functions.h"

#include <cstdint>

// name, site key, hook, routine
#define VELM_SECTION20_HOOK_SITES(X)                                                                         \
    X(kPlayerCountTick, fn::velm_mode35_update, velm_native_minigame_recording_boundary, velm_mode35_update) \
    X(kCharacterTick, fn::velm_mode36_update, velm_native_minigame_recording_boundary, velm_mode36_update)   \
    X(kSelectionTick, fn::velm_mode37_update, velm_native_minigame_recording_boundary, velm_mode37_update)

namespace game::section20::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION20_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section20::site
