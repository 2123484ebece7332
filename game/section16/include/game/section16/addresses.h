#pragma once
// Where section 16 lives: stage slot B, which the other slot-B enemy overlays share, and the data
// several of its files read.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section16 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 16;
constexpr std::uint32_t kRomAddress = 0x129A30;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotB;
constexpr std::uint32_t kSize = 0x4800;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kind 325's sprite script.
constexpr std::uint32_t kCodeEnd = 0x80231900;

// The description lists the spawn routines create (overlay data).
constexpr std::uint32_t kKind325List = 0x80231914;
constexpr std::uint32_t kKind512List = 0x80231960;
constexpr std::uint32_t kKind366List = 0x8023197C;
constexpr std::uint32_t kKind367List = 0x80231990;
constexpr std::uint32_t kKind368List = 0x802319A4;
constexpr std::uint32_t kKind382List = 0x802319F8;
constexpr std::uint32_t kKind385List = 0x80231A5C;
constexpr std::uint32_t kKind386List = 0x80231AD0;
constexpr std::uint32_t kKind392List = 0x80231AE4;
constexpr std::uint32_t kKind584List = 0x80231B24;
constexpr std::uint32_t kKind398List = 0x80231B80;

}  // namespace game::section16
