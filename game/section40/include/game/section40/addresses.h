#pragma once
// Where section 40 lives: stage slot B, which the other slot-B enemy overlays share, and the data
// several of its files read.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section40 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 40;
constexpr std::uint32_t kRomAddress = 0x11F1C0;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotB;
constexpr std::uint32_t kSize = 0x20C0;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kind 290's description list.
constexpr std::uint32_t kCodeEnd = 0x8022F610;

// The description lists the spawn and state routines create (overlay data).
constexpr std::uint32_t kKind290List = kCodeEnd;
constexpr std::uint32_t kKind291List = 0x8022F62C;
constexpr std::uint32_t kBallList = 0x8022F650;
constexpr std::uint32_t kKind321List = 0x8022F6E8;
constexpr std::uint32_t kKind579List = 0x8022F720;

// The sprite scripts of kind 321's part slots 2, 3 and 4: while it chases, and while it circles.
constexpr std::uint32_t kChaseScript2 = 0x8022F6A0;
constexpr std::uint32_t kChaseScript3 = 0x8022F6C4;
constexpr std::uint32_t kChaseScript4 = 0x8022F6DC;
constexpr std::uint32_t kCircleScript2 = 0x8022F6AC;
constexpr std::uint32_t kCircleScript3 = 0x8022F6B8;
constexpr std::uint32_t kCircleScript4 = 0x8022F6D0;

// The doubles (overlay data): kind 291's threshold fraction of its hit points, its sway's
// degrees-to-radians factor, the ball scale it releases at, its fall's angular acceleration, the
// height its fall gains per degree, the scale it is removed below and the scale it loses a frame;
// the scale a held ball gains a frame; kind 321's pulse degrees-to-radians factor.
constexpr std::uint32_t kThresholdFraction = 0x8022F740;
constexpr std::uint32_t kSwayRadians = 0x8022F748;
constexpr std::uint32_t kReleaseScale = 0x8022F750;
constexpr std::uint32_t kFallAcceleration = 0x8022F758;
constexpr std::uint32_t kFallLift = 0x8022F760;
constexpr std::uint32_t kShrinkEnd = 0x8022F768;
constexpr std::uint32_t kShrinkStep = 0x8022F770;
constexpr std::uint32_t kBallGrowth = 0x8022F778;
constexpr std::uint32_t kPulseRadians = 0x8022F780;

}  // namespace game::section40
