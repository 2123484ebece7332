#pragma once
// The fields of the game's cutscene camera controller that the cutscene timeline and its equations
// both read.

#include <cstdint>

namespace velm::native_cutscene::controller_word {

inline constexpr std::uint32_t kActive = 52;
inline constexpr std::uint32_t kState = 54;

}  // namespace velm::native_cutscene::controller_word
