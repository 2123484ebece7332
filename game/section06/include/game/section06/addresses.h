#pragma once
// Where section 6 lives: stage slot C, which the overlays of the stages' objects share.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section06 {

constexpr std::uint32_t kRomAddress = 0x14D4C0;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotC;
constexpr std::uint32_t kSize = 0x2860;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kind 519's description list.
constexpr std::uint32_t kCodeEnd = 0x8023F5F0;

// The part slot whose sprite scripts the overlay's kinds start, and the pitch that moves an object
// straight down.
constexpr std::uint32_t kSpriteSlot = 2;
constexpr float kDownPitch = 90.0f;

}  // namespace game::section06
