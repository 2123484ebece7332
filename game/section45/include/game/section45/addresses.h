#pragma once
// Where section 45 lives: stage slot C.

#include <cstdint>

namespace game::section45 {

constexpr std::uint32_t kRomAddress = 0x153180;
constexpr std::uint32_t kRamAddress = 0x8023D6D0;
constexpr std::uint32_t kSize = 0x1910;
// The code ends where the overlay's data begins, with kind 501's description list.
constexpr std::uint32_t kCodeEnd = 0x8023EF20;

}  // namespace game::section45
