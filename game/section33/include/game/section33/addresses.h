#pragma once
// Where section 33 lives: stage slot A, with one encounter: the main creature 399 with its guard,
// shots, fallers, spinners and their trails, its companion, ending object and decoration (kinds
// 400 to 409).

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section33 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 33;
constexpr std::uint32_t kRomAddress = 0xF5200;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotA;
constexpr std::uint32_t kSize = 0x3840;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins.
constexpr std::uint32_t kCodeEnd = 0x80220BE8;

// The work word (counter +0x44) in which the creature tells a shot or faller it creates its place:
// a fan shot's index in its volley, a faller's number.
constexpr std::uint32_t kToldIndexWord = 8;

// The section's variable behind its image (`velm_s33_beaten_flag`, 16-bit): 1 once the creature's
// hit points are gone; its watch state then starts the finish.
constexpr std::uint32_t kBeatenFlag = 0x80220F10;
// The variables it names end behind that halfword.
constexpr std::uint32_t kVariablesEnd = kBeatenFlag + 2;

}  // namespace game::section33
