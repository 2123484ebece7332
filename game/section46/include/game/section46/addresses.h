#pragma once
// Where section 46 lives: stage slot C, which the overlays of the stages' objects share. Its first
// routines are section 9's code at section 9's addresses, with lists of its own.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section46 {

constexpr std::uint32_t kRomAddress = 0x159780;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotC;
constexpr std::uint32_t kSize = 0x11E0;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with the scenery's description list.
constexpr std::uint32_t kCodeEnd = 0x8023E7F8;

// The flag that shows kinds 541 and 549 and hides the movers; the flag the switch sets.
constexpr std::uint32_t kShowingFlag = 109;
constexpr std::uint32_t kSwitchFlag = 110;

}  // namespace game::section46
