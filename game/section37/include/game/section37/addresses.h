#pragma once
// Where section 37 lives: stage slot A, with one encounter: the main creature 446, its alternate
// body, missile, growth, back effect and rider, its decoys and its defeat effect (kinds 447 to 453).

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section37 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 37;
constexpr std::uint32_t kRomAddress = 0x10DA30;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotA;
constexpr std::uint32_t kSize = 0x4440;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins: the first description list.
constexpr std::uint32_t kCodeEnd = 0x80221850;

}  // namespace game::section37
