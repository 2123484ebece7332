#pragma once
// Where section 24 lies on the cartridge, ahead of its translation: the minigame recorder tells its routines by it.
// The line moves into the section's own addresses.h when the section is translated.

#include <cstdint>

namespace game::section24 {

constexpr std::uint32_t kRomAddress = 0x1A9E50;

}  // namespace game::section24
