#pragma once
// The object update's site keys that several of the preview's families answer at: the per-object
// gate, its three position steps and the end of each object's iteration, by their names in section
// 3's hook-site list. The world's home answers at them itself and hands them to the shared core
// through its tables (`PreviewWorld::object_update_sites`, the enemy home's position sites).

#include "game/section03/hook_sites.h"

#include <cstdint>

namespace velm::native_preview::object_update_site {

inline constexpr std::uint32_t kObjectGate = game::section03::site::kObjectGateSite;
inline constexpr std::uint32_t kMoveX = game::section03::site::kObjectMoveXSite;
inline constexpr std::uint32_t kMoveY = game::section03::site::kObjectMoveYSite;
inline constexpr std::uint32_t kMoveZ = game::section03::site::kObjectMoveZSite;
inline constexpr std::uint32_t kIterationEnd = game::section03::site::kObjectIterationEndSite;

inline bool position_step(std::uint32_t key) { return key == kMoveX || key == kMoveY || key == kMoveZ; }

}  // namespace velm::native_preview::object_update_site
