#pragma once
// Where section 23 lies on the cartridge, ahead of its translation: the minigame recorder tells its routines by it.
// The line moves into the section's own addresses.h when the section is translated.

#include <cstdint>

namespace game::section23 {

constexpr std::uint32_t kRomAddress = 0x1A4600;

}  // namespace game::section23
