#pragma once
// Where section 34 lives: stage slot A, with the first of the twin main creatures (kind 410), its
// companions 411 and 412 and its subordinate kinds 413 to 427.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section34 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 34;
constexpr std::uint32_t kRomAddress = 0xF8A40;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotA;
constexpr std::uint32_t kSize = 0xC0A0;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins.
constexpr std::uint32_t kCodeEnd = 0x80228C9C;

// The creature's kind; its companions and subordinates follow it in the kind numbers.
constexpr std::int16_t kCreatureKind = 410;

}  // namespace game::section34
