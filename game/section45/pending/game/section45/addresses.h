#pragma once
// Where section 45 lies on the cartridge, ahead of its translation: the native enemy layer tells its kinds by it.
// The line moves into the section's own addresses.h when the section is translated.

#include <cstdint>

namespace game::section45 {

constexpr std::uint32_t kRomAddress = 0x153180;

}  // namespace game::section45
