#pragma once
// Where section 19 lives: stage slot C, which the overlays of the stages' objects share. The stage
// set-up loads it beside section 18 in slot B.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section19 {

constexpr std::uint32_t kRomAddress = 0x154A90;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotC;
constexpr std::uint32_t kSize = 0x1750;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kind 505's description list.
constexpr std::uint32_t kCodeEnd = 0x8023ECC0;

// The two flags the targets set; with both set the shuttle, the turning object and the hidden
// object come to life.
constexpr std::uint32_t kFirstTargetFlag = 65;
constexpr std::uint32_t kSecondTargetFlag = 66;

}  // namespace game::section19
