#pragma once
// Where section 38 lives: stage slot A, with the second of the twin main creatures (kind 454), its
// companions 455 and 456 and its subordinate kinds 457 to 471.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section38 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 38;
constexpr std::uint32_t kRomAddress = 0x111E70;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotA;
constexpr std::uint32_t kSize = 0xB700;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins.
constexpr std::uint32_t kCodeEnd = 0x802283A0;

// The creature's kind; its companions and subordinates follow it in the kind numbers.
constexpr std::int16_t kCreatureKind = 454;

}  // namespace game::section38
