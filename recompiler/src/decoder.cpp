#include <array>

#include "instruction_layout.h"
#include "opcode_maps.h"
#include "recompiler/instruction.h"

namespace mipsgen {
namespace {

using namespace detail;

// A conversion from the source format (S, D, W, L) by its function code.
InstrId float_conversion(uint32_t format, uint32_t function) {
    for (uint32_t destination = 0; destination < 4; ++destination) {
        if (kFloatConversionFunctions[destination] == function)
            return kFloatConversions[format][destination];
    }
    return X;
}

InstrId decode_cop1_arithmetic(uint32_t word) {
    const uint32_t format = (word >> 21) & 31;
    const uint32_t function = word & 63;
    const bool single = format == 0x10;
    const bool is_double = format == 0x11;
    if (single || is_double) {
        if (function < 16)
            return (single ? kSingleArithmetic : kDoubleArithmetic)[function];
        if (function >= 0x30)
            return (single ? kSingleCompare : kDoubleCompare)[function - 0x30];
        return float_conversion(single ? 0 : 1, function);
    }
    if (format == 0x14)
        return float_conversion(2, function);
    if (format == 0x15)
        return float_conversion(3, function);
    return X;
}

InstrId decode_cop1(uint32_t word) {
    switch ((word >> 21) & 31) {
        case 0:
            return Mfc1;
        case 1:
            return Dmfc1;
        case 2:
            return Cfc1;
        case 4:
            return Mtc1;
        case 5:
            return Dmtc1;
        case 6:
            return Ctc1;
        case 8: {
            const uint32_t condition = (word >> 16) & 31;
            return condition < 4 ? kCop1Branches[condition] : X;
        }
        default:
            return decode_cop1_arithmetic(word);
    }
}

InstrId decode_cop0(uint32_t word) {
    switch ((word >> 21) & 31) {
        case 0:
            return Mfc0;
        case 1:
            return Dmfc0;
        case 4:
            return Mtc0;
        case 5:
            return Dmtc0;
        case 16:
            switch (word & 63) {
                case 1:
                    return Tlbr;
                case 2:
                    return Tlbwi;
                case 6:
                    return Tlbwr;
                case 8:
                    return Tlbp;
                case 24:
                    return Eret;
                default:
                    return X;
            }
        default:
            return X;
    }
}

InstrId decode_id(uint32_t word) {
    switch (word >> 26) {
        case 0:
            return kSpecial[word & 63];
        case 1:
            return kRegimm[(word >> 16) & 31];
        case 0x10:
            return decode_cop0(word);
        case 0x11:
            return decode_cop1(word);
        default:
            return kOpcode[word >> 26];
    }
}

// The three pseudo forms the recompiler's tables name.
InstrId apply_pseudo_forms(InstrId id, uint32_t word) {
    const uint32_t rs = (word >> 21) & 31;
    const uint32_t rt = (word >> 16) & 31;
    if (id == Sll && word == 0)
        return Nop;
    if (id == Beq && rs == 0 && rt == 0)
        return B;
    if (id == Subu && rs == 0)
        return Negu;
    return id;
}

}  // namespace

Instruction decode(uint32_t word, uint32_t vram) {
    InstrId id = decode_id(word);
    if ((word & detail::traits(id).zero_bits) != 0)
        id = Unknown;
    return Instruction(word, vram, apply_pseudo_forms(id, word));
}

}  // namespace mipsgen
