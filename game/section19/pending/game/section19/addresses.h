#pragma once
// Where section 19 lies on the cartridge, ahead of its translation: the native enemy layer tells its kinds by it.
// The line moves into the section's own addresses.h when the section is translated.

#include <cstdint>

namespace game::section19 {

constexpr std::uint32_t kRomAddress = 0x154A90;

}  // namespace game::section19
