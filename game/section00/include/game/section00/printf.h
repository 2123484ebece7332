#pragma once
// The C library's formatted-print engine: the driver, the conversion dispatch and the integer and
// float conversions, which share one field record on the driver's guest stack.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_PRINTF(F, ALIAS)      \
    F(velm_print_format, 0x8005F9D0, 0x580)  \
    F(velm_lib_8005FF50, 0x8005FF50, 0xA60)  \
    F(velm_print_integer, 0x800610D0, 0x250) \
    F(velm_print_float, 0x80061320, 0x44C)   \
    F(velm_float_unscale, 0x8006176C, 0x98)  \
    F(velm_print_float_field, 0x80061804, 0x5CC)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_PRINTF)

namespace game::section00 {

// One conversion of the print engine, a local of the driver on the guest stack.
struct velm_print_field : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 56;
    GuestField<std::uint64_t> value{this, 0};  // a 64-bit integer or a double
    GuestField<std::uint32_t> text{this, 8};
    GuestField<std::int32_t> prefix_len{this, 12};
    GuestField<std::int32_t> lead_zeros{this, 16};
    GuestField<std::int32_t> run1_len{this, 20};
    GuestField<std::int32_t> run1_zeros{this, 24};
    GuestField<std::int32_t> run2_len{this, 28};
    GuestField<std::int32_t> run2_zeros{this, 32};
    GuestField<std::int32_t> precision{this, 36};  // -1: none given
    GuestField<std::int32_t> width{this, 40};
    GuestField<std::int32_t> count{this, 44};
    GuestField<std::int32_t> flags{this, 48};
    GuestField<std::uint8_t> qualifier{this, 52};
};

constexpr std::int32_t kPrintFlagSpace = 1;
constexpr std::int32_t kPrintFlagPlus = 2;
constexpr std::int32_t kPrintFlagLeft = 4;
constexpr std::int32_t kPrintFlagAlternate = 8;
constexpr std::int32_t kPrintFlagZero = 16;

// The game's texts and tables of the engine.
constexpr std::uint32_t kPrintFlagChars = 0x8007E890;
constexpr std::uint32_t kPrintFlagBits = 0x8007E898;
constexpr std::uint32_t kPrintQualifierChars = 0x8007E8B0;
constexpr std::uint32_t kPrintSpaces = 0x800789B0;
constexpr std::uint32_t kPrintZeros = 0x800789D4;
constexpr std::uint32_t kPrintLowerDigits = 0x80078B10;
constexpr std::uint32_t kPrintUpperDigits = 0x80078B24;
constexpr std::uint32_t kPrintNanText = 0x8007EB58;
constexpr std::uint32_t kPrintInfinityText = 0x8007EB5C;
constexpr std::uint32_t kPrintPowersOfTen = 0x8007EA10;
constexpr std::uint32_t kPrintOne = 0x8007EA60;
constexpr std::uint32_t kPrintChunkScale = 0x8007EA68;
constexpr std::uint32_t kPrintNoDigitText = 0x8007EA70;

}  // namespace game::section00
