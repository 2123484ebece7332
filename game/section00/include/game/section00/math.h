#pragma once
// The game's single-precision sine, cosine and square root, and the shared routine that answers 0.

#include "game/function_table.h"
#include "runtime/guest_call.h"

#include <cmath>
#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_MATH(F, ALIAS)     \
    F(velm_sqrtf, 0x80055BC0, 0x10)       \
    F(velm_cosf, 0x80055BD0, 0x4D0)       \
    F(velm_sinf, 0x80057A80, 0x2E0)       \
    F(velm_return_zero, 0x800511D0, 0x10) \
    ALIAS(velm_return_zero, 0x80058A00, 0x154)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_MATH)

namespace game::section00 {

// The read-only constants of one of the two polynomials, by guest address.
struct TrigConstants {
    std::uint32_t c1, c2, c3, c4;
    std::uint32_t reciprocal_pi, pi_high, pi_low;
    std::uint32_t large_argument_result;
};

constexpr TrigConstants kSineConstants{0x8007E7C8, 0x8007E7D0, 0x8007E7D8, 0x8007E7E0,
                                       0x8007E7E8, 0x8007E7F0, 0x8007E7F8, 0x8007E800};
constexpr std::uint32_t kSineRoundUp = 0x8007E808;
constexpr std::uint32_t kSineRoundDown = 0x8007E810;

constexpr TrigConstants kCosineConstants{0x8007E6C8, 0x8007E6D0, 0x8007E6D8, 0x8007E6E0,
                                         0x8007E6E8, 0x8007E6F0, 0x8007E6F8, 0x8007E700};
constexpr std::uint32_t kCosineRound = 0x8007E708;
constexpr std::uint32_t kCosineQuotientOffset = 0x8007E710;

constexpr std::uint32_t kTrigNanResult = 0x8007E880;

// The square root the game's code takes with the processor's instruction: a NaN root it takes again
// through the library routine, which gives the same value.
inline float hardware_sqrt(std::uint8_t* rdram, guest_context* ctx, float v) {
    const float root = std::sqrt(v);
    return std::isnan(root) ? GuestCall{rdram, ctx}.f12(v).call(velm_sqrtf).f0() : root;
}

}  // namespace game::section00
