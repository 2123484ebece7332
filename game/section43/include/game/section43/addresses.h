#pragma once
// Where section 43 lives: stage slot B, which the other slot-B enemy overlays share, and the data
// several of its files read.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section43 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 43;
constexpr std::uint32_t kRomAddress = 0x12E230;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotB;
constexpr std::uint32_t kSize = 0x1B60;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins.
constexpr std::uint32_t kCodeEnd = 0x8022F0A8;

// The description lists the spawn and state routines create (overlay data).
constexpr std::uint32_t kKind322List = 0x8022F0C4;
constexpr std::uint32_t kKind323List = 0x8022F104;
constexpr std::uint32_t kMouthList = 0x8022F130;
constexpr std::uint32_t kKind395List = 0x8022F178;
constexpr std::uint32_t kCrownList = 0x8022F1A4;
constexpr std::uint32_t kPuffList = 0x8022F1B8;

// The sprite scripts of part slot 2 (overlay data): the wanderer's; the grazer's blink; the vent's
// at creation, when it wakes and after each burst, and during a burst.
constexpr std::uint32_t kWandererScript = 0x8022F0B8;
constexpr std::uint32_t kBlinkScript = 0x8022F0F8;
constexpr std::uint32_t kVentRestScript = 0x8022F154;
constexpr std::uint32_t kVentAwakeScript = 0x8022F160;
constexpr std::uint32_t kVentBurstScript = 0x8022F16C;

// The doubles (overlay data): the wanderer's degrees-to-radians factor, its glide toward the point in
// front of the mouth, its pull into the mouth (also the scale at which it is gone) and the scale it
// loses a frame; the mouth's swell toward 2.0, the scale it settles to and its settling; the scale a
// puff gains a frame, and the part-0 scale it loses a frame after 20 frames (also its end).
constexpr std::uint32_t kWandererRadians = 0x8022F1E0;
constexpr std::uint32_t kGlideFraction = 0x8022F1E8;
constexpr std::uint32_t kSwallowFraction = 0x8022F1F0;
constexpr std::uint32_t kSwallowShrink = 0x8022F1F8;
constexpr std::uint32_t kSwellFraction = 0x8022F200;
constexpr std::uint32_t kSettledScale = 0x8022F208;
constexpr std::uint32_t kSettleFraction = 0x8022F210;
constexpr std::uint32_t kPuffGrowth = 0x8022F218;
constexpr std::uint32_t kPuffFade = 0x8022F220;

}  // namespace game::section43
