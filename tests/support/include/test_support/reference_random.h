#pragma once
// The game's random generator worked out from its documented step, for the draws a test expects a
// routine to make: the 16-bit state steps to x * 549 - 1, and a draw below n (n > 0) is
// (n * x) >> 16 of the new state.

#include <cstdint>

namespace test_support {

struct ReferenceRandom {
    std::uint16_t state;

    static constexpr std::uint16_t step(std::uint16_t x) { return static_cast<std::uint16_t>(x * 549u - 1u); }
    std::int32_t below(std::int32_t n) {
        state = step(state);
        return static_cast<std::int32_t>((static_cast<std::uint32_t>(n) * state) >> 16);
    }
};

}  // namespace test_support
