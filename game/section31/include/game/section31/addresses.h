#pragma once
// Where section 31 lives: stage slot A, which the overlays of sections 4, 7, 10, 15 and 30 share.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section31 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 31;
constexpr std::uint32_t kRomAddress = 0xD9910;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotA;
constexpr std::uint32_t kSize = 0x6330;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends one word before the overlay's data, which begins with kind 277's description list.
constexpr std::uint32_t kCodeEnd = 0x8022376C;

}  // namespace game::section31
