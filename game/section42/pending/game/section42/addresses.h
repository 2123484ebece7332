#pragma once
// Where section 42 lies on the cartridge, ahead of its translation: the native enemy layer tells its kinds by it.
// The line moves into the section's own addresses.h when the section is translated.

#include <cstdint>

namespace game::section42 {

constexpr std::uint32_t kRomAddress = 0x126BA0;

}  // namespace game::section42
