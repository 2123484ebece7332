#pragma once
// Where section 5 lives: stage slot B, which the other slot-B enemy overlays share, and the data
// of its image several of its files read.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section05 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 5;
constexpr std::uint32_t kRomAddress = 0x12FD90;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotB;
constexpr std::uint32_t kSize = 0x31F0;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kind 264's description list.
constexpr std::uint32_t kCodeEnd = 0x802306F0;

// The description lists the group spawn routines create (overlay data).
constexpr std::uint32_t kKind264List = kCodeEnd;
constexpr std::uint32_t kKind265List = 0x8023070C;
constexpr std::uint32_t kKind272List = 0x8023074C;
constexpr std::uint32_t kKind316List = 0x802307A0;
constexpr std::uint32_t kKind317List = 0x802307E8;
constexpr std::uint32_t kKind374List = 0x8023080C;
constexpr std::uint32_t kKind375List = 0x80230820;
constexpr std::uint32_t kKind376List = 0x80230834;
// The sprite script of the chain head's part 2, which its spawn starts.
constexpr std::uint32_t kKind272Script = 0x80230740;

}  // namespace game::section05
