#pragma once
// Where section 30 lives: stage slot A, which the overlays of sections 4, 7, 10 and 15 share, and
// the overlay data several of its files read.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section30 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 30;
constexpr std::uint32_t kRomAddress = 0xD5D10;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotA;
constexpr std::uint32_t kSize = 0x3C00;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins.
constexpr std::uint32_t kCodeEnd = 0x80221128;

// The followers' description list: the leader's odd children and the follower that the charger
// and the bomber bring.
constexpr std::uint32_t kFollowerList = 0x80221240;

}  // namespace game::section30
