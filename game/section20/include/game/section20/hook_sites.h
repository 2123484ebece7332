#pragma once
// Section 20's native hook sites that hand the hook a site key. The selection screens' updates
// open (flag 0) and close (flag 1) the native minigame recorder's recording of a tick under the
// routine's own address. The routines a minigame's update calls report their whole instruction
// stream through the recording layer (game/minigame_recording.h): their steps' addresses lie in
// order inside each routine, and the recorder keys none of its site tables by a section-20
// address, since the game's code is not at hand for them.

#include "formats/mips_instructions.h"
#include "game/section00/resource_manager.h"
#include "game/section20/addresses.h"
#include "game/section20/functions.h"
#include "runtime/guest_context.h"

#include <cstdint>

namespace game::section20 {
namespace mips = formats::mips;
}  // namespace game::section20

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
