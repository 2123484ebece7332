#pragma once
// Where section 4 lives: stage slot A, which the overlays of sections 7, 10 and 15 share.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section04 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 4;
constexpr std::uint32_t kRomAddress = 0xCEC60;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotA;
constexpr std::uint32_t kSize = 0x70B0;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kind 341's description list.
constexpr std::uint32_t kCodeEnd = 0x80224430;

// The description lists the group spawn routines create (overlay data).
constexpr std::uint32_t kKind341List = kCodeEnd;
constexpr std::uint32_t kKind342List = 0x80224454;
constexpr std::uint32_t kKind346List = 0x802245E4;
constexpr std::uint32_t kKind347List = 0x80224604;

}  // namespace game::section04
