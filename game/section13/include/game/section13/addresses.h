#pragma once
// Where section 13 lives: stage slot B, which the other slot-B enemy overlays share, and the data
// several of its files read.

#include "game/section03/object_creation.h"
#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section13 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 13;
constexpr std::uint32_t kRomAddress = 0x125180;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotB;
constexpr std::uint32_t kSize = 0x1A20;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kind 326's description list.
constexpr std::uint32_t kCodeEnd = 0x8022EFF0;

// The description lists the spawn and state routines create (overlay data).
constexpr std::uint32_t kKind326List = kCodeEnd;
constexpr std::uint32_t kKind327List = 0x8022F010;
constexpr std::uint32_t kStraightShotList = 0x8022F024;
constexpr std::uint32_t kHeldShotList = 0x8022F040;
constexpr std::uint32_t kKind493List = 0x8022F05C;
constexpr std::uint32_t kKind494List = 0x8022F070;
// The item the launcher carries: the world's pickup of kind 118.
constexpr std::uint32_t kCarriedItemList = game::section03::kPickup118List;

// The doubles of the section (overlay data): kind 326's shrink fraction; kind 327's down state
// (effect threshold, effect scale factor, end threshold, shrink step); kind 328's growth step and
// approach fraction; kind 329's growth step; objects 493 and 494's shrink steps and end thresholds.
constexpr std::uint32_t kTrapShrinkFraction = 0x8022F090;
constexpr std::uint32_t kLauncherEffectThreshold = 0x8022F098;
constexpr std::uint32_t kLauncherEffectScale = 0x8022F0A0;
constexpr std::uint32_t kLauncherEndThreshold = 0x8022F0A8;
constexpr std::uint32_t kLauncherShrinkStep = 0x8022F0B0;
constexpr std::uint32_t kStraightShotGrowth = 0x8022F0B8;
constexpr std::uint32_t kStraightShotApproach = 0x8022F0C0;
constexpr std::uint32_t kHeldShotGrowth = 0x8022F0C8;
constexpr std::uint32_t kKind493ShrinkStep = 0x8022F0D0;
constexpr std::uint32_t kKind493End = 0x8022F0D8;
constexpr std::uint32_t kKind494ShrinkStep = 0x8022F0E0;
constexpr std::uint32_t kKind494End = 0x8022F0E8;

// The event flags: 27 and 28 mark objects 493 and 494 gone; 29 the carrier launcher down; while 30
// is set, the carried item is not brought back.
constexpr std::uint32_t kKind493GoneFlag = 27;
constexpr std::uint32_t kKind494GoneFlag = 28;
constexpr std::uint32_t kCarrierDownFlag = 29;
constexpr std::uint32_t kItemTakenFlag = 30;

}  // namespace game::section13
