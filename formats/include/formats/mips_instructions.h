#pragma once
// The MIPS instruction words that translated game code hands the native recorder before the
// instructions it mirrors: the game's own encoding, built from named fields so a site's word reads
// as its assembly (`mips::sw(t6, mips::low(address), at)`), never as a bare number. Registers are
// the architecture's numbers (the guest ABI names them, runtime/guest_context.h).

#include "formats/bit_field.h"

#include <cstdint>

namespace formats::mips {

// The immediate-format fields of loads and stores.
using Opcode = BitField<26, 6>;
using Base = BitField<21, 5>;
using Rt = BitField<16, 5>;
using Offset = BitField<0, 16>;
// The coprocessor instructions' format (in the base field's place) and the function code.
using Format = BitField<21, 5>;
using Function = BitField<0, 6>;

constexpr std::uint32_t kCop1 = 0x11;
constexpr std::uint32_t kFormatSingle = 16, kFormatDouble = 17;

enum StoreOpcode : std::uint32_t {
    kSb = 0x28,
    kSh = 0x29,
    kSw = 0x2B,
    kSwc1 = 0x39,
};

constexpr std::uint32_t immediate(StoreOpcode opcode, unsigned rt, std::int32_t offset, unsigned base) {
    return Opcode::put(opcode) | Base::put(base) | Rt::put(rt) | Offset::put(static_cast<std::uint32_t>(offset));
}

// Stores: rt (ft for swc1) to offset(base), in the assembler's operand order.
constexpr std::uint32_t sb(unsigned rt, std::int32_t offset, unsigned base) { return immediate(kSb, rt, offset, base); }
constexpr std::uint32_t sh(unsigned rt, std::int32_t offset, unsigned base) { return immediate(kSh, rt, offset, base); }
constexpr std::uint32_t sw(unsigned rt, std::int32_t offset, unsigned base) { return immediate(kSw, rt, offset, base); }
constexpr std::uint32_t swc1(unsigned ft, std::int32_t offset, unsigned base) {
    return immediate(kSwc1, ft, offset, base);
}

// A global's address split as the game's code reaches it: lui loads the high part, rounded up
// where the low half counts as negative, and the access's offset is the low half, sign-extended.
constexpr std::int32_t low(std::uint32_t address) { return static_cast<std::int16_t>(address & 0xFFFF); }
constexpr std::uint32_t high(std::uint32_t address) { return address - static_cast<std::uint32_t>(low(address)); }

}  // namespace formats::mips
