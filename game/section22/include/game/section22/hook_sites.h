#pragma once
// Section 22's native hook sites that hand the hook a site key: the UPDATE process opens (flag 0)
// and closes (flag 1) the native minigame recorder's recording of a tick under its own address.
// The routines it reaches report their whole instruction stream through the recording layer
// (game/minigame_recording.h), their steps laid out in order inside each routine.

#include "game/section22/addresses.h"
#include "game/section22/functions.h"

#include <cstdint>

// name, site key, hook, routine
#define VELM_SECTION22_HOOK_SITES(X) \
    X(kUpdateTick, fn::velm_s22_mini_801C7CBC, velm_native_minigame_recording_boundary, velm_s22_mini_801C7CBC)

namespace game::section22::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION22_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE

// The float stores the native minigame recorder treats by their addresses: the camera yaws it
// turns towards the player (the follow camera's from behind the player, the pull-in's from its
// front), and the stores it keeps within their limits between ticks: the swing's four (within
// -40..40), the zoom's distance (at least 300) and pitch (at least 10), the pull-in's distance (at
// most 300), the drive's climbing lag (at most 40) and the coast's (at least 0).
inline constexpr std::uint32_t kFollowYawStore = 0x801C530C;
inline constexpr std::uint32_t kPullInYawStore = 0x801C5494;
inline constexpr std::uint32_t kSwingFallStore = 0x801C4688;
inline constexpr std::uint32_t kSwingRiseStore = 0x801C46B4;
inline constexpr std::uint32_t kSwingFallOutStore = 0x801C46E0;
inline constexpr std::uint32_t kSwingRiseOutStore = 0x801C470C;
inline constexpr std::uint32_t kZoomDistanceStore = 0x801C5150;
inline constexpr std::uint32_t kZoomPitchStore = 0x801C5154;
inline constexpr std::uint32_t kPullInDistanceStore = 0x801C54A0;
inline constexpr std::uint32_t kDriveLagStore = 0x801C6AA8;
inline constexpr std::uint32_t kCoastLagStore = 0x801C6B74;
}  // namespace game::section22::site
