#pragma once
// Where section 48 lives: stage slot C, which the overlays of the stages' objects share.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section48 {

constexpr std::uint32_t kRomAddress = 0x15D430;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotC;
constexpr std::uint32_t kSize = 0x1010;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends with the movers' switches' behaviour; the overlay's data begins a word later, with
// kind 550's description list.
constexpr std::uint32_t kCodeEnd = 0x8023E51C;

// The state a flag or a switch sets going.
constexpr std::int32_t kStarted = 100;

}  // namespace game::section48
