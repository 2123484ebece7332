#pragma once
// Where section 9 lives: stage slot C, which the overlays of the stages' objects share.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section09 {

constexpr std::uint32_t kRomAddress = 0x15E440;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotC;
constexpr std::uint32_t kSize = 0xC00;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with the scenery's description list.
constexpr std::uint32_t kCodeEnd = 0x8023E1E0;

}  // namespace game::section09
