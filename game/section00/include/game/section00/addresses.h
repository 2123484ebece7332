#pragma once
// Where section 0 lives.

#include <cstdint>

namespace game::section00 {

constexpr std::uint32_t kRomAddress = 0x1000;
constexpr std::uint32_t kRamAddress = 0x80025C00;
// Code and data up to the start of the overlay area.
constexpr std::uint32_t kSize = 0x8007EA80 - kRamAddress;

}  // namespace game::section00
