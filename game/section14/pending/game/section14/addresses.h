#pragma once
// Where section 14 lies on the cartridge, ahead of its translation: the native enemy layer tells its kinds by it.
// The line moves into the section's own addresses.h when the section is translated.

#include <cstdint>

namespace game::section14 {

constexpr std::uint32_t kRomAddress = 0x14FD20;

}  // namespace game::section14
