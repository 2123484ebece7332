#pragma once
// Where section 6 lies on the cartridge, ahead of its translation: the native enemy layer tells its kinds by it.
// The line moves into the section's own addresses.h when the section is translated.

#include <cstdint>

namespace game::section06 {

constexpr std::uint32_t kRomAddress = 0x14D4C0;

}  // namespace game::section06
