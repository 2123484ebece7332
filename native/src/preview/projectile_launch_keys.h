#pragma once
// The site keys of the jabs' and the reaching grab's launches, which the launch sites and the
// projectile routine run both tell apart.

#include <cstdint>

namespace velm::native_preview::projectile_launch_key {

inline constexpr std::uint32_t kLaunch101 = 0x801CFA80;
inline constexpr std::uint32_t kLaunch103 = 0x801D0074;
inline constexpr std::uint32_t kLaunch105 = 0x801D0594;

}  // namespace velm::native_preview::projectile_launch_key
