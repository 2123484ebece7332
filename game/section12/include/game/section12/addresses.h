#pragma once
// Where section 12 lives: stage slot C, which the overlays of the stages' objects share.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section12 {

constexpr std::uint32_t kRomAddress = 0x150C60;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotC;
constexpr std::uint32_t kSize = 0x2520;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kind 355's sprite script.
constexpr std::uint32_t kCodeEnd = 0x8023F9F0;

// The part slot whose sprite scripts the overlay's kinds start.
constexpr std::uint32_t kSpriteSlot = 2;

}  // namespace game::section12
