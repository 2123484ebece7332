#pragma once
// The object update's site keys that several of the preview's families answer at: the per-object
// gate, its three position steps and the end of each object's iteration. Section 3's hook-site list holds the same
// keys for the game's side; the native library cannot see that list's generated function table.

#include <cstdint>

namespace velm::native_preview::object_update_site {

inline constexpr std::uint32_t kObjectGate = 0x801E8C9C;
inline constexpr std::uint32_t kMoveX = 0x801E8E00;
inline constexpr std::uint32_t kMoveY = 0x801E8E10;
inline constexpr std::uint32_t kMoveZ = 0x801E8E20;
inline constexpr std::uint32_t kIterationEnd = 0x801E8E7C;

inline bool position_step(std::uint32_t key) { return key == kMoveX || key == kMoveY || key == kMoveZ; }

}  // namespace velm::native_preview::object_update_site
