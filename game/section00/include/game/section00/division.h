#pragma once
// The C library's 32- and 64-bit division with remainder, the 64-bit division helpers compiled
// game code calls, and the float to 64-bit integer conversion.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_DIVISION(F, ALIAS)       \
    F(velm_ldiv, 0x80061DD0, 0x84)              \
    F(velm_lldiv, 0x80061E54, 0x13C)            \
    F(velm_u64_divide, 0x800623D0, 0x20)        \
    F(velm_u64_remainder, 0x800623F0, 0x40)     \
    F(velm_s64_divide, 0x80062260, 0x170)       \
    F(velm_u64_divrem_wide, 0x80062098, 0xFC)   \
    F(velm_u64_divrem_narrow, 0x80062194, 0xCC) \
    F(velm_float_to_int64, 0x80062430, 0x1F0)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_DIVISION)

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

// The records velm_ldiv and velm_lldiv fill at a0: the quotient, then the remainder.
template <typename Word>
struct velm_div_record : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 2 * sizeof(Word);
    GuestField<Word> quotient{this, 0};
    GuestField<Word> remainder{this, sizeof(Word)};
};

// The routines' arithmetic, shared with the print engine.
LdivResult ldiv32(std::int32_t numerator, std::int32_t denominator);
U64DivRem u64_divrem(std::uint64_t dividend, std::uint64_t divisor);
std::int64_t s64_divide(std::int64_t dividend, std::int64_t divisor);
LldivResult lldiv64(std::int64_t numerator, std::int64_t denominator);

}  // namespace game::section00
