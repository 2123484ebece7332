#pragma once
// Where section 7 lives: stage slot A, which the overlays of sections 4, 10 and 15 share.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section07 {

constexpr std::uint32_t kRomAddress = 0xEDDB0;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotA;
constexpr std::uint32_t kSize = 0x7450;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with the first of kind 359's path tables.
constexpr std::uint32_t kCodeEnd = 0x802240C0;

// The description lists the group spawn routines create (overlay data).
constexpr std::uint32_t kKind360List = 0x80224314;
constexpr std::uint32_t kKind362List = 0x802243D4;

}  // namespace game::section07
