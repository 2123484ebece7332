#pragma once
// The site keys of the jabs' and the reaching grab's launches, which the launch sites and the
// projectile routine run both tell apart.

#include "game/section03/hook_sites.h"

#include <cstdint>

namespace velm::native_preview::projectile_launch_key {

inline constexpr std::uint32_t kLaunch101 = game::section03::site::kLaunch101Site;
inline constexpr std::uint32_t kLaunch103 = game::section03::site::kLaunch103Site;
inline constexpr std::uint32_t kLaunch105 = game::section03::site::kLaunch105Site;

}  // namespace velm::native_preview::projectile_launch_key
