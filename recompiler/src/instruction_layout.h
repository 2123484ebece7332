#pragma once

#include <array>
#include <cstdint>

#include "recompiler/instruction_id.h"

namespace mipsgen::detail {

// The operands an instruction shows and, through zero_bits, the fields a valid encoding leaves 0.
enum class Layout : uint8_t {
    NoOperands,
    SyscallCode,
    BreakCode,
    Cop0Operation,
    RdRsRt,
    RdRtRs,
    RdRtSa,
    RdRt,
    Rd,
    Rs,
    RsRt,
    ZeroRsRt,
    JalrRdRs,
    RsRtCode,
    RsImm,
    RtRsSimm,
    RtRsUimm,
    RtUimm,
    RtOffsetBase,
    CacheOpOffsetBase,
    FtOffsetBase,
    RsRtBranch,
    RsBranch,
    RsBranchRtZero,
    Branch,
    Jump,
    RtCop0,
    RtFs,
    RtCop1Control,
    FdFsFt,
    FdFs,
    FsFt,
};

constexpr uint32_t kRsBits = 31u << 21;
constexpr uint32_t kRtBits = 31u << 16;
constexpr uint32_t kRdBits = 31u << 11;
constexpr uint32_t kSaBits = 31u << 6;

// Bits that must be zero for a word to be the instruction of this layout.
constexpr uint32_t zero_bits(Layout layout) {
    switch (layout) {
        case Layout::NoOperands:
            return kRsBits | kRtBits | kRdBits | kSaBits;
        case Layout::Cop0Operation:
            return 0x01FFFFC0;  // bits 6 to 24; bit 25 marks the operation
        case Layout::RdRsRt:
        case Layout::RdRtRs:
            return kSaBits;
        case Layout::RdRtSa:
            return kRsBits;
        case Layout::RdRt:
            return kSaBits;
        case Layout::Rd:
            return kRsBits | kRtBits | kSaBits;
        case Layout::Rs:
            return kRtBits | kRdBits | kSaBits;
        case Layout::RsRt:
        case Layout::ZeroRsRt:
            return kRdBits | kSaBits;
        case Layout::JalrRdRs:
            return kRtBits | kSaBits;
        case Layout::RtUimm:
            return kRsBits;
        case Layout::RsBranchRtZero:
            return kRtBits;
        case Layout::RtCop0:
        case Layout::RtFs:
        case Layout::RtCop1Control:
            return 0x7FF;
        case Layout::FdFs:
            return kRtBits;
        case Layout::FsFt:
            return kSaBits;
        default:
            return 0;
    }
}

enum class Writes : uint8_t { None, Rd, Rt };

struct IdTraits {
    Layout layout;
    Writes writes;
    uint32_t zero_bits;  // of the layout, looked up once per decode
};

inline constexpr std::array<IdTraits, kInstrIdCount> kIdTraits = {{
#define MIPSGEN_ID_TRAITS(name, mnemonic, layout, writes) {Layout::layout, Writes::writes, zero_bits(Layout::layout)},
    MIPSGEN_INSTRUCTIONS(MIPSGEN_ID_TRAITS)
#undef MIPSGEN_ID_TRAITS
}};

inline constexpr const IdTraits& traits(InstrId id) { return kIdTraits[static_cast<std::size_t>(id)]; }

}  // namespace mipsgen::detail
