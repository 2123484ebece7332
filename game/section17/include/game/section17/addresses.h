#pragma once
// Where section 17 lives: stage slot C, which the overlays of the stages' objects share.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section17 {

constexpr std::uint32_t kRomAddress = 0x1561E0;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotC;
constexpr std::uint32_t kSize = 0x35A0;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with the leaping swimmer's description list.
constexpr std::uint32_t kCodeEnd = 0x80240570;
// The section's number in the keys of its animation-frame tests.
constexpr std::uint32_t kSectionNumber = 17;

// The part slot whose sprite scripts the overlay's kinds start.
constexpr std::uint32_t kSpriteSlot = 2;
// The sound of the swimmers' leaps and splashes, in sound slot 0.
constexpr std::uint32_t kSplashSound = 236;

}  // namespace game::section17
