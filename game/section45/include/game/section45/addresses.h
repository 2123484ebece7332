#pragma once
// Where section 45 lives: stage slot C, which the overlays of the stages' objects share.

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section45 {

constexpr std::uint32_t kRomAddress = 0x153180;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotC;
constexpr std::uint32_t kSize = 0x1910;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins, with kind 501's description list.
constexpr std::uint32_t kCodeEnd = 0x8023EF20;

// A door's states: idle (open or closed by its open flag), opening and closing.
constexpr std::int32_t kDoorIdle = 1;
constexpr std::int32_t kDoorOpening = 2;
constexpr std::int32_t kDoorClosing = 3;

// Every door opens for a player within this distance; the sound of a door that starts to move.
constexpr float kDoorOpenReach = 400.0f;
constexpr std::uint32_t kDoorSound = 252;

}  // namespace game::section45
