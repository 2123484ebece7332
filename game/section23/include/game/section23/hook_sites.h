#pragma once
// Section 23's native hook sites that hand the hook a site key: the UPDATE process opens (flag 0)
// and closes (flag 1) the native minigame recorder's recording of a tick under its own address.
// The routines it reaches report their whole instruction stream through the recording layer
// (game/minigame_recording.h), their steps laid out in order inside each routine.

#include "game/section23/addresses.h"
#include "game/section23/functions.h"

#include <cstdint>

// name, site key, hook, routine
#define VELM_SECTION23_HOOK_SITES(X) \
    X(kUpdateTick, fn::velm_s23_mini_801C7CA4, velm_native_minigame_recording_boundary, velm_s23_mini_801C7CA4)

namespace game::section23::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION23_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE

// The float stores whose value the native minigame recorder keeps within the store's own limits
// between ticks (its table of store bounds names them by these addresses): the zoom's lowered
// distance (at least 1300) and pitch (at least 30), the end glide's view-point x (at least 0) and
// the player's moved lane position (within -250..250), a throw's three grown scale values (at
// most 1) and an advancing target's x (at least 80).
inline constexpr std::uint32_t kZoomDistanceStore = 0x801C4C18;
inline constexpr std::uint32_t kZoomPitchStore = 0x801C4C48;
inline constexpr std::uint32_t kGlideViewXStore = 0x801C7DC0;
inline constexpr std::uint32_t kLaneStore = 0x801C68E0;
inline constexpr std::uint32_t kThrownScaleStores = 0x801C54B4;  // x, then y and z behind it
inline constexpr std::uint32_t kTargetXStore = 0x801C5EE4;
}  // namespace game::section23::site
