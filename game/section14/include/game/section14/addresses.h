#pragma once
// Where section 14 lives: stage slot C, which the overlays of the stages' objects share. The stage
// set-up loads it beside section 13 in slot B.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section14 {

constexpr std::uint32_t kRomAddress = 0x14FD20;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotC;
constexpr std::uint32_t kSize = 0xF40;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with the column's first description list.
constexpr std::uint32_t kCodeEnd = 0x8023E500;

// The flag whose setting opens the stage's way out: the exit and the spare objects are made only
// while it is set.
constexpr std::uint32_t kWayOutFlag = 120;
// The flag that, once set, keeps the way out closed.
constexpr std::uint32_t kWayOutClosedFlag = 31;

}  // namespace game::section14
