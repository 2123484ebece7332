#pragma once
// Where section 10 lives: stage slot A, which the overlays of sections 4, 7 and 15 share.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section10 {

constexpr std::uint32_t kRomAddress = 0xEBAC0;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotA;
constexpr std::uint32_t kSize = 0x22F0;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kind 312's description list.
constexpr std::uint32_t kCodeEnd = 0x8021F860;

}  // namespace game::section10
