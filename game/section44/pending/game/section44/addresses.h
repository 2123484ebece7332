#pragma once
// Where section 44 lies on the cartridge, ahead of its translation: the natives tell its objects by
// it. The line moves into the section's own addresses.h when the section is translated.

#include <cstdint>

namespace game::section44 {

constexpr std::uint32_t kRomAddress = 0x1398A0;

}  // namespace game::section44
