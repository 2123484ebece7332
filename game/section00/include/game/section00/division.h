#pragma once
// The C library's 32- and 64-bit division with remainder, the 64-bit division helpers compiled
// game code calls, and the float to 64-bit integer conversion.

#include "runtime/guest_context.h"

#include <cstdint>

void velm_ldiv(std::uint8_t* rdram, guest_context* ctx);
void velm_lldiv(std::uint8_t* rdram, guest_context* ctx);
void velm_u64_divide(std::uint8_t* rdram, guest_context* ctx);
void velm_u64_remainder(std::uint8_t* rdram, guest_context* ctx);
void velm_s64_divide(std::uint8_t* rdram, guest_context* ctx);
void velm_u64_divrem_wide(std::uint8_t* rdram, guest_context* ctx);
void velm_u64_divrem_narrow(std::uint8_t* rdram, guest_context* ctx);
void velm_float_to_int64(std::uint8_t* rdram, guest_context* ctx);

namespace game::section00 {

// Trap sites: a zero divisor or a 32-bit quotient overflow ends the program there with a guest
// break, checked before any division.
constexpr std::uint32_t kLdivZeroTrap = 0x80061DDC;
constexpr std::uint32_t kLdivOverflowTrap = 0x80061DF4;
constexpr std::uint32_t kDivremNarrowZeroTrap = 0x800621A0;

struct LdivResult {
    std::int32_t quotient;
    std::int32_t remainder;
};
struct U64DivRem {
    std::uint64_t quotient;
    std::uint64_t remainder;
};
struct LldivResult {
    std::int64_t quotient;
    std::int64_t remainder;
};

// The routines' arithmetic, shared with the print engine.
LdivResult ldiv32(std::int32_t numerator, std::int32_t denominator);
U64DivRem u64_divrem(std::uint64_t dividend, std::uint64_t divisor);
std::int64_t s64_divide(std::int64_t dividend, std::int64_t divisor);
LldivResult lldiv64(std::int64_t numerator, std::int64_t denominator);

}  // namespace game::section00
