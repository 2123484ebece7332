#pragma once
// Where section 39 lives: stage slot A, with one encounter: the main creature 472, the parts that
// ride it and the objects of its ending (kinds 473 to 477).

#include "game/section03/spawner.h"

#include <array>
#include <cstdint>

namespace game::section39 {

// The section's number, the high word of its animation-frame test sites.
constexpr std::uint32_t kSectionNumber = 39;
constexpr std::uint32_t kRomAddress = 0x11D570;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotA;
constexpr std::uint32_t kSize = 0x1C50;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends where the overlay's data begins.
constexpr std::uint32_t kCodeEnd = 0x8021F110;

// The part slot in which the section's kinds run their sprite scripts.
constexpr std::uint32_t kPartSlotSprites = 2;

// The section's variables behind its image, which the creature's spawn clears: a word, and the
// count of the creature's beaten parts (16-bit) that the native enemy layer reads.
constexpr std::uint32_t kEncounterWord = 0x8021F320;
constexpr std::uint32_t kBeatenParts = 0x8021F324;
// The variables it names end behind that count.
constexpr std::uint32_t kVariablesEnd = kBeatenParts + 2;

}  // namespace game::section39
