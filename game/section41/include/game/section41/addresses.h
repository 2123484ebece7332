#pragma once
// Where section 41 lives: stage slot B, which the other slot-B enemy overlays share, and the data
// several of its files read.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section41 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 41;
constexpr std::uint32_t kRomAddress = 0x121280;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotB;
constexpr std::uint32_t kSize = 0x3F00;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kind 274's description list.
constexpr std::uint32_t kCodeEnd = 0x80231380;

// The description lists the spawn and state routines create (overlay data).
constexpr std::uint32_t kKind274List = kCodeEnd;
constexpr std::uint32_t kKind275List = 0x8023139C;
constexpr std::uint32_t kShotList = 0x802313D8;
constexpr std::uint32_t kKind511List = 0x802313FC;
constexpr std::uint32_t kPopUpChildList = 0x80231410;
constexpr std::uint32_t kKind539List = 0x80231458;
constexpr std::uint32_t kKind370List = 0x80231490;
constexpr std::uint32_t kHopperList = 0x802314B4;
constexpr std::uint32_t kKind372List = 0x802314D8;
constexpr std::uint32_t kSegmentList = 0x802314E8;
constexpr std::uint32_t kKind580List = 0x802314FC;
constexpr std::uint32_t kKind581List = 0x80231510;

// The sprite scripts of part slot 2 (overlay data): the shot's, kind 539's and the hopper's.
constexpr std::uint32_t kShotScript = 0x802313CC;
constexpr std::uint32_t kKind539Script = 0x8023144C;
constexpr std::uint32_t kHopperScript = 0x802314A8;

// The two jump tables (overlay data): kind 275's states and the sub-states of its state 3.
constexpr std::uint32_t kKind275AimTable = 0x80231560;
constexpr std::uint32_t kKind275StateTable = 0x80231580;

// The doubles of the rolling kinds (overlay data): kind 274's first drop, bounce and slope factors;
// kind 275's first drop, bounce, stop-to-shoot and first-landing factors.
constexpr std::uint32_t kChaserDropFactor = 0x80231530;
constexpr std::uint32_t kChaserBounceFactor = 0x80231538;
constexpr std::uint32_t kChaserSlopeFactor = 0x80231540;
constexpr std::uint32_t kShooterDropFactor = 0x80231548;
constexpr std::uint32_t kShooterBounceFactor = 0x80231550;
constexpr std::uint32_t kShooterStopFactor = 0x80231558;
constexpr std::uint32_t kShooterLandingFactor = 0x80231578;
// The doubles of the stage objects: kind 539's target scale and blend, kind 581's step and end.
constexpr std::uint32_t kStruckTargetScale = 0x802315A8;
constexpr std::uint32_t kStruckBlend = 0x802315B0;
constexpr std::uint32_t kVanishStep = 0x802315B8;
constexpr std::uint32_t kVanishEnd = 0x802315C0;

}  // namespace game::section41
