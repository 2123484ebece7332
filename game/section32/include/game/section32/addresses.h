#pragma once
// Where section 32 lives: stage slot A, which the overlays of sections 4, 7, 10, 15, 30 and 31
// share.

#include "game/section03/spawner.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace game::section32 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 32;
constexpr std::uint32_t kRomAddress = 0xDFC40;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotA;
constexpr std::uint32_t kSize = 0x5840;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kind 287's description list.
constexpr std::uint32_t kCodeEnd = 0x80222CC0;

// Description lists several kinds create: kind 287's and kind 283's, which kind 293's burst
// creates too (overlay data).
constexpr std::uint32_t kKind287List = kCodeEnd;
constexpr std::uint32_t kKind283List = 0x80222D40;

// Kind 293's work counter at +0x42: its spawn point's parameter, which picks the second group its
// burst creates.
constexpr std::size_t kBurstGroupParameter = 7;

}  // namespace game::section32
