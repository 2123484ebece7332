#include "recompiler/encoder.h"

#include <array>
#include <utility>

#include "instruction_layout.h"
#include "opcode_maps.h"

namespace mipsgen {
namespace {

using namespace detail;

// The bits that select the instruction, and the bits among them that are fixed.
struct Encoding {
    uint32_t base = 0;
    uint32_t fixed = 0;
};

constexpr uint32_t kCop0 = 0x10u << 26;
constexpr uint32_t kCop1 = 0x11u << 26;
constexpr uint32_t kMajorBits = 0xFC000000u;
constexpr uint32_t kFunctionBits = 63u;

consteval std::array<Encoding, kInstrIdCount> build_encodings() {
    std::array<Encoding, kInstrIdCount> encodings{};
    auto put = [&](InstrId id, uint32_t base, uint32_t fixed) {
        if (id != X && encodings[static_cast<std::size_t>(id)].fixed == 0)
            encodings[static_cast<std::size_t>(id)] = {base, fixed};
    };
    put(Nop, 0, 0xFFFFFFFFu);
    put(B, 4u << 26, kMajorBits | kRsBits | kRtBits);
    put(Negu, 0x23, kMajorBits | kRsBits | kFunctionBits);
    for (uint32_t opcode = 0; opcode < 64; ++opcode)
        put(kOpcode[opcode], opcode << 26, kMajorBits);
    for (uint32_t function = 0; function < 64; ++function)
        put(kSpecial[function], function, kMajorBits | kFunctionBits);
    for (uint32_t rt = 0; rt < 32; ++rt)
        put(kRegimm[rt], 1u << 26 | rt << 16, kMajorBits | kRtBits);

    constexpr uint32_t kFormatBits = kMajorBits | kRsBits;
    constexpr std::pair<InstrId, uint32_t> kCop0Moves[] = {{Mfc0, 0}, {Dmfc0, 1}, {Mtc0, 4}, {Dmtc0, 5}};
    for (auto [id, format] : kCop0Moves)
        put(id, kCop0 | format << 21, kFormatBits);
    constexpr std::pair<InstrId, uint32_t> kCop0Operations[] = {
        {Tlbr, 1}, {Tlbwi, 2}, {Tlbwr, 6}, {Tlbp, 8}, {Eret, 24}};
    for (auto [id, function] : kCop0Operations)
        put(id, kCop0 | 16u << 21 | function, kFormatBits | kFunctionBits);
    constexpr std::pair<InstrId, uint32_t> kCop1Moves[] = {{Mfc1, 0}, {Dmfc1, 1}, {Cfc1, 2},
                                                           {Mtc1, 4}, {Dmtc1, 5}, {Ctc1, 6}};
    for (auto [id, format] : kCop1Moves)
        put(id, kCop1 | format << 21, kFormatBits);
    for (uint32_t condition = 0; condition < kCop1Branches.size(); ++condition)
        put(kCop1Branches[condition], kCop1 | 8u << 21 | condition << 16, kFormatBits | kRtBits);

    constexpr uint32_t kArithmetic = kFormatBits | kFunctionBits;
    for (uint32_t function = 0; function < 16; ++function) {
        put(kSingleArithmetic[function], kCop1 | 0x10u << 21 | function, kArithmetic);
        put(kDoubleArithmetic[function], kCop1 | 0x11u << 21 | function, kArithmetic);
        put(kSingleCompare[function], kCop1 | 0x10u << 21 | (0x30 + function), kArithmetic);
        put(kDoubleCompare[function], kCop1 | 0x11u << 21 | (0x30 + function), kArithmetic);
    }
    constexpr uint32_t kSourceFormats[4] = {0x10, 0x11, 0x14, 0x15};
    for (uint32_t source = 0; source < 4; ++source) {
        for (uint32_t destination = 0; destination < 4; ++destination) {
            put(kFloatConversions[source][destination],
                kCop1 | kSourceFormats[source] << 21 | kFloatConversionFunctions[destination], kArithmetic);
        }
    }
    return encodings;
}

constexpr std::array<Encoding, kInstrIdCount> kEncodings = build_encodings();

uint32_t registers(const InstructionFields& f) {
    return (static_cast<uint32_t>(f.rs) & 31) << 21 | (static_cast<uint32_t>(f.rt) & 31) << 16;
}

uint32_t operand_bits(Layout layout, const InstructionFields& f) {
    switch (layout) {
        case Layout::SyscallCode:
        case Layout::BreakCode:
            return (f.immediate & 0xFFFFF) << 6;
        case Layout::RsRtCode:
            return registers(f) | (f.immediate & 0x3FF) << 6;
        case Layout::Jump:
            return f.immediate & 0x03FFFFFF;
        case Layout::RsImm:
        case Layout::RtRsSimm:
        case Layout::RtRsUimm:
        case Layout::RtUimm:
        case Layout::RtOffsetBase:
        case Layout::CacheOpOffsetBase:
        case Layout::FtOffsetBase:
        case Layout::RsRtBranch:
        case Layout::RsBranch:
        case Layout::RsBranchRtZero:
        case Layout::Branch:
            return registers(f) | (f.immediate & 0xFFFF);
        default:
            return registers(f) | (static_cast<uint32_t>(f.rd) & 31) << 11 | (static_cast<uint32_t>(f.sa) & 31) << 6;
    }
}

}  // namespace

uint32_t encode(InstrId id, const InstructionFields& fields) {
    if (id == Unknown)
        return 0;
    const Encoding& encoding = kEncodings[static_cast<std::size_t>(id)];
    const IdTraits& id_traits = traits(id);
    return encoding.base | (operand_bits(id_traits.layout, fields) & ~encoding.fixed & ~id_traits.zero_bits);
}

uint32_t encode_jump(InstrId id, uint32_t target) { return encode(id, {.immediate = target >> 2}); }

uint32_t encode_branch(InstrId id, int rs, int rt, uint32_t vram, uint32_t target) {
    const uint32_t offset = (target - (vram + 4)) >> 2;
    return encode(id, {.rs = rs, .rt = rt, .immediate = offset});
}

}  // namespace mipsgen
