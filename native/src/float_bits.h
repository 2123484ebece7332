#pragma once
// A float's bits as the guest word that holds it, for the native programs' bit-for-bit comparisons
// with what the game stored.

#include <bit>
#include <cstdint>

namespace velm {

inline std::uint32_t float_bits(float x) { return std::bit_cast<std::uint32_t>(x); }

}  // namespace velm
