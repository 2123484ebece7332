#pragma once
// Where section 11 lives: stage slot B, which the other slot-B enemy overlays share.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section11 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 11;
constexpr std::uint32_t kRomAddress = 0x142670;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotB;
constexpr std::uint32_t kSize = 0x3050;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kind 318's description list.
constexpr std::uint32_t kCodeEnd = 0x80230490;

// The description lists the group spawn routines create (overlay data).
constexpr std::uint32_t kKind318List = kCodeEnd;
constexpr std::uint32_t kKind319List = 0x802304B0;
constexpr std::uint32_t kKind308List = 0x80230520;
constexpr std::uint32_t kKind309List = game::section03::kSlotBSpecialPrizeList;
constexpr std::uint32_t kKind310List = 0x80230630;

}  // namespace game::section11
