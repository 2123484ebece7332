#pragma once
// Where section 25 lies on the cartridge, ahead of its translation: the minigame recorder tells its routines by it.
// The line moves into the section's own addresses.h when the section is translated.

#include <cstdint>

namespace game::section25 {

constexpr std::uint32_t kRomAddress = 0x1B0B90;

}  // namespace game::section25
