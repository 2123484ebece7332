#pragma once
// Where section 8 lies on the cartridge, ahead of its translation: the natives tell its objects by
// it. The line moves into the section's own addresses.h when the section is translated.

#include <cstdint>

namespace game::section08 {

constexpr std::uint32_t kRomAddress = 0x132F80;

}  // namespace game::section08
