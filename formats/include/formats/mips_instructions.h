#pragma once
// The MIPS instruction words that translated game code hands the native recorder before the
// instructions it mirrors (the instrumented classes: loads, stores, addiu, addu, or, sll, sra, jal,
// jalr and the float arithmetic, conversions and moves): the game's own encoding, built from named fields so a site's word reads
// as its assembly (`mips::sw(t6, mips::low(address), at)`), never as a bare number. Registers are
// the architecture's numbers (the guest ABI names them, runtime/guest_context.h).

#include "formats/bit_field.h"

#include <cstdint>

namespace formats::mips {

// The immediate-format fields of loads and stores.
using Opcode = BitField<26, 6>;
using Base = BitField<21, 5>;
using Rs = Base;
using Rt = BitField<16, 5>;
using Offset = BitField<0, 16>;
using Immediate = Offset;
// The register format's fields (SPECIAL) and the floating-point format's (COP1), which name fs, ft
// and fd by the bit ranges they share with rd, rt and sa.
using Rd = BitField<11, 5>;
using Sa = BitField<6, 5>;
using Funct = BitField<0, 6>;
using Format = BitField<21, 5>;
using Ft = Rt;
using Fs = Rd;
using Fd = Sa;
// The word index of j and jal.
using JumpIndex = BitField<0, 26>;

enum StoreOpcode : std::uint32_t {
    kSb = 0x28,
    kSh = 0x29,
    kSw = 0x2B,
    kSwc1 = 0x39,
    kSdc1 = 0x3D,
};

enum OtherOpcode : std::uint32_t {
    kSpecial = 0x00,
    kJal = 0x03,
    kAddiu = 0x09,
    kCop1 = 0x11,
    kLb = 0x20,
    kLh = 0x21,
    kLw = 0x23,
    kLbu = 0x24,
    kLhu = 0x25,
    kLwc1 = 0x31,
    kLdc1 = 0x35,
};

enum SpecialFunction : std::uint32_t {
    kSll = 0x00,
    kSra = 0x03,
    kJalr = 0x09,
    kAddu = 0x21,
    kOr = 0x25,
};

// COP1's format field: the operand format of an arithmetic word, or the move's direction.
enum FloatFormat : std::uint32_t {
    kMfc1 = 0x00,
    kMtc1 = 0x04,
    kSingle = 0x10,
    kDouble = 0x11,
    kWord = 0x14,
};

enum FloatFunction : std::uint32_t {
    kFloatAdd = 0x00,
    kFloatSub = 0x01,
    kFloatMul = 0x02,
    kFloatDiv = 0x03,
    kFloatSqrt = 0x04,
    kFloatAbs = 0x05,
    kFloatMov = 0x06,
    kFloatNeg = 0x07,
    kTruncW = 0x0D,
    kCvtS = 0x20,
    kCvtD = 0x21,
    kCvtW = 0x24,
};

constexpr std::uint32_t immediate(std::uint32_t opcode, unsigned rt, std::int32_t offset, unsigned base) {
    return Opcode::put(opcode) | Base::put(base) | Rt::put(rt) | Offset::put(static_cast<std::uint32_t>(offset));
}

// Loads and stores: rt (ft for the float forms) to or from offset(base), in the assembler's order.
constexpr std::uint32_t lb(unsigned rt, std::int32_t offset, unsigned base) { return immediate(kLb, rt, offset, base); }
constexpr std::uint32_t lbu(unsigned rt, std::int32_t offset, unsigned base) {
    return immediate(kLbu, rt, offset, base);
}
constexpr std::uint32_t lh(unsigned rt, std::int32_t offset, unsigned base) { return immediate(kLh, rt, offset, base); }
constexpr std::uint32_t lhu(unsigned rt, std::int32_t offset, unsigned base) {
    return immediate(kLhu, rt, offset, base);
}
constexpr std::uint32_t lw(unsigned rt, std::int32_t offset, unsigned base) { return immediate(kLw, rt, offset, base); }
constexpr std::uint32_t lwc1(unsigned ft, std::int32_t offset, unsigned base) {
    return immediate(kLwc1, ft, offset, base);
}
constexpr std::uint32_t ldc1(unsigned ft, std::int32_t offset, unsigned base) {
    return immediate(kLdc1, ft, offset, base);
}
constexpr std::uint32_t sb(unsigned rt, std::int32_t offset, unsigned base) { return immediate(kSb, rt, offset, base); }
constexpr std::uint32_t sh(unsigned rt, std::int32_t offset, unsigned base) { return immediate(kSh, rt, offset, base); }
constexpr std::uint32_t sw(unsigned rt, std::int32_t offset, unsigned base) { return immediate(kSw, rt, offset, base); }
constexpr std::uint32_t swc1(unsigned ft, std::int32_t offset, unsigned base) {
    return immediate(kSwc1, ft, offset, base);
}
constexpr std::uint32_t sdc1(unsigned ft, std::int32_t offset, unsigned base) {
    return immediate(kSdc1, ft, offset, base);
}

// addiu rt, rs, immediate (li rt, immediate with rs zero).
constexpr std::uint32_t addiu(unsigned rt, unsigned rs, std::int32_t value) { return immediate(kAddiu, rt, value, rs); }

constexpr std::uint32_t special(unsigned rd, unsigned rs, unsigned rt, unsigned sa, SpecialFunction function) {
    return Opcode::put(kSpecial) | Rs::put(rs) | Rt::put(rt) | Rd::put(rd) | Sa::put(sa) | Funct::put(function);
}
constexpr std::uint32_t addu(unsigned rd, unsigned rs, unsigned rt) { return special(rd, rs, rt, 0, kAddu); }
constexpr std::uint32_t or_(unsigned rd, unsigned rs, unsigned rt) { return special(rd, rs, rt, 0, kOr); }
// move rd, rs as the game's assembler writes it.
constexpr std::uint32_t move(unsigned rd, unsigned rs) { return addu(rd, rs, 0); }
constexpr std::uint32_t sll(unsigned rd, unsigned rt, unsigned sa) { return special(rd, 0, rt, sa, kSll); }
constexpr std::uint32_t sra(unsigned rd, unsigned rt, unsigned sa) { return special(rd, 0, rt, sa, kSra); }
// jalr rd, rs; the return address goes to ra unless another register is named.
constexpr std::uint32_t jalr(unsigned rs, unsigned rd = 31) { return special(rd, rs, 0, 0, kJalr); }

// jal to a target in the 256 MiB region of the delay slot.
constexpr std::uint32_t jal(std::uint32_t target) { return Opcode::put(kJal) | JumpIndex::put(target >> 2); }

constexpr std::uint32_t cop1(FloatFormat format, unsigned ft, unsigned fs, unsigned fd, FloatFunction function) {
    return Opcode::put(kCop1) | Format::put(format) | Ft::put(ft) | Fs::put(fs) | Fd::put(fd) | Funct::put(function);
}
// The arithmetic of one format: fd = fs op ft, fd = op fs, fd converted from fs.
constexpr std::uint32_t float_op(FloatFormat format, FloatFunction function, unsigned fd, unsigned fs,
                                 unsigned ft = 0) {
    return cop1(format, ft, fs, fd, function);
}
// mtc1 rt, fs and mfc1 rt, fs: the word moves between the general and the float register.
constexpr std::uint32_t mtc1(unsigned rt, unsigned fs) {
    return Opcode::put(kCop1) | Format::put(kMtc1) | Rt::put(rt) | Fs::put(fs);
}
constexpr std::uint32_t mfc1(unsigned rt, unsigned fs) {
    return Opcode::put(kCop1) | Format::put(kMfc1) | Rt::put(rt) | Fs::put(fs);
}

// A global's address split as the game's code reaches it: lui loads the high part, rounded up
// where the low half counts as negative, and the access's offset is the low half, sign-extended.
constexpr std::int32_t low(std::uint32_t address) { return static_cast<std::int16_t>(address & 0xFFFF); }
constexpr std::uint32_t high(std::uint32_t address) { return address - static_cast<std::uint32_t>(low(address)); }

}  // namespace formats::mips
