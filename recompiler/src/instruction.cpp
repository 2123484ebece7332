#include "recompiler/instruction.h"

#include <array>

#include "instruction_layout.h"

namespace mipsgen {
namespace {

using detail::Layout;
using detail::traits;
using detail::Writes;

constexpr std::array<std::string_view, kInstrIdCount> kMnemonics = {
#define MIPSGEN_ID_MNEMONIC(name, mnemonic, layout, writes) mnemonic,
    MIPSGEN_INSTRUCTIONS(MIPSGEN_ID_MNEMONIC)
#undef MIPSGEN_ID_MNEMONIC
};

}  // namespace

std::string_view mnemonic(InstrId id) {
    const auto index = static_cast<std::size_t>(id);
    return index < kMnemonics.size() ? kMnemonics[index] : kMnemonics[0];
}

bool Instruction::writes_rd() const { return traits(id_).writes == Writes::Rd; }

bool Instruction::writes_rt() const { return traits(id_).writes == Writes::Rt; }

bool Instruction::is_branch() const {
    switch (traits(id_).layout) {
        case Layout::RsRtBranch:
        case Layout::RsBranch:
        case Layout::RsBranchRtZero:
        case Layout::Branch:
            return true;
        default:
            return false;
    }
}

bool Instruction::is_jump() const { return traits(id_).layout == Layout::Jump; }

uint32_t Instruction::target() const {
    const uint32_t delay_slot = vram_ + 4;
    if (is_branch())
        return delay_slot + (static_cast<uint32_t>(simm16()) << 2);
    if (is_jump())
        return (delay_slot & 0xF0000000u) | ((word_ & 0x03FFFFFFu) << 2);
    return 0;
}

}  // namespace mipsgen
