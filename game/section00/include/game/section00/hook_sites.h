#pragma once
// Section 0's native hook sites that hand the hook a site key: the guest address by which the hook
// tells its sites apart. One line per site: the key's name, the key, the hook, and the routine the
// site lies in. A site key is unique for its hook and lies inside its routine's MIPS code
// (tests/section00).

#include "game/section00/frame_build.h"
#include "game/section00/game_heap.h"

#include <cstdint>

// name, site key, hook, routine
#define VELM_SECTION00_HOOK_SITES(X)                                                 \
    /* The start of a game step, after the controllers are read. */                  \
    X(kStepStartSite, 0x80030850, velm_native_model_animation_hook, velm_main_step)  \
    /* The first step of the heap region set-up: a0 region start, a1 region size. */ \
    X(kHeapRegionSite, fn::velm_heap_region_init, velm_native_model_animation_hook, velm_heap_region_init)

namespace game::section00::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION00_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section00::site
