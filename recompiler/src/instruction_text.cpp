#include <fmt/format.h>

#include <array>

#include "instruction_layout.h"
#include "recompiler/instruction.h"

namespace mipsgen {
namespace {

using detail::Layout;

constexpr std::array<std::string_view, 32> kGprNames = {
    "zero", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7",
    "s0",   "s1", "s2", "s3", "s4", "s5", "s6", "s7", "t8", "t9", "k0", "k1", "gp", "sp", "s8", "ra",
};

// The VR4300's system control registers; numbers it does not define are shown as numbers.
constexpr std::array<std::string_view, 32> kCop0Names = {
    "c0_index",
    "c0_random",
    "c0_entrylo0",
    "c0_entrylo1",
    "c0_context",
    "c0_pagemask",
    "c0_wired",
    "",
    "c0_badvaddr",
    "c0_count",
    "c0_entryhi",
    "c0_compare",
    "c0_sr",
    "c0_cause",
    "c0_epc",
    "c0_prid",
    "c0_config",
    "c0_lladdr",
    "c0_watchlo",
    "c0_watchhi",
    "c0_xcontext",
    "",
    "",
    "",
    "",
    "",
    "c0_ecc",
    "c0_cacheerr",
    "c0_taglo",
    "c0_taghi",
    "c0_errorepc",
    "",
};

std::string_view gpr(int index) { return kGprNames[static_cast<std::size_t>(index)]; }

std::string cop0(int index) {
    const std::string_view name = kCop0Names[static_cast<std::size_t>(index)];
    return name.empty() ? fmt::format("${}", index) : std::string(name);
}

std::string cop1_control(int index) {
    if (index == 0)
        return "c1_fir";
    if (index == 31)
        return "c1_fcsr";
    return fmt::format("${}", index);
}

}  // namespace

std::string Instruction::text(std::string_view replacement) const {
    const auto immediate = [&](std::string value) { return replacement.empty() ? value : std::string(replacement); };
    const auto signed_imm = [&] { return immediate(fmt::format("{}", simm16())); };
    const auto unsigned_imm = [&] { return immediate(fmt::format("0x{:x}", imm16())); };
    const auto branch_target = [&] { return immediate(fmt::format("0x{:x}", target())); };
    if (id_ == InstrId::Unknown)
        return fmt::format(".word\t0x{:x}", word_);
    const std::string_view name = mnemonic();
    const uint32_t code10 = (word_ >> 6) & 0x3FF;

    switch (detail::traits(id_).layout) {
        case Layout::NoOperands:
        case Layout::Cop0Operation:
            return std::string(name);
        case Layout::SyscallCode: {
            const uint32_t code = (word_ >> 6) & 0xFFFFF;
            return code == 0 ? std::string(name) : fmt::format("{}\t0x{:x}", name, code);
        }
        case Layout::BreakCode: {
            const uint32_t high = (word_ >> 16) & 0x3FF;
            if (high == 0 && code10 == 0)
                return std::string(name);
            if (code10 == 0)
                return fmt::format("{}\t0x{:x}", name, high);
            return fmt::format("{}\t0x{:x},0x{:x}", name, high, code10);
        }
        case Layout::RdRsRt:
            return fmt::format("{}\t{},{},{}", name, gpr(rd()), gpr(rs()), gpr(rt()));
        case Layout::RdRtRs:
            return fmt::format("{}\t{},{},{}", name, gpr(rd()), gpr(rt()), gpr(rs()));
        case Layout::RdRtSa:
            return fmt::format("{}\t{},{},0x{:x}", name, gpr(rd()), gpr(rt()), sa());
        case Layout::RdRt:
            return fmt::format("{}\t{},{}", name, gpr(rd()), gpr(rt()));
        case Layout::Rd:
            return fmt::format("{}\t{}", name, gpr(rd()));
        case Layout::Rs:
            return fmt::format("{}\t{}", name, gpr(rs()));
        case Layout::RsRt:
            return fmt::format("{}\t{},{}", name, gpr(rs()), gpr(rt()));
        case Layout::ZeroRsRt:
            return fmt::format("{}\tzero,{},{}", name, gpr(rs()), gpr(rt()));
        case Layout::JalrRdRs:
            return rd() == 31 ? fmt::format("{}\t{}", name, gpr(rs()))
                              : fmt::format("{}\t{},{}", name, gpr(rd()), gpr(rs()));
        case Layout::RsRtCode:
            return code10 == 0 ? fmt::format("{}\t{},{}", name, gpr(rs()), gpr(rt()))
                               : fmt::format("{}\t{},{},0x{:x}", name, gpr(rs()), gpr(rt()), code10);
        case Layout::RsImm:
            return fmt::format("{}\t{},{}", name, gpr(rs()), signed_imm());
        case Layout::RtRsSimm:
            return fmt::format("{}\t{},{},{}", name, gpr(rt()), gpr(rs()), signed_imm());
        case Layout::RtRsUimm:
            return fmt::format("{}\t{},{},{}", name, gpr(rt()), gpr(rs()), unsigned_imm());
        case Layout::RtUimm:
            return fmt::format("{}\t{},{}", name, gpr(rt()), unsigned_imm());
        case Layout::RtOffsetBase:
            return fmt::format("{}\t{},{}({})", name, gpr(rt()), signed_imm(), gpr(rs()));
        case Layout::CacheOpOffsetBase:
            return fmt::format("{}\t0x{:x},{}({})", name, rt(), signed_imm(), gpr(rs()));
        case Layout::FtOffsetBase:
            return fmt::format("{}\t$f{},{}({})", name, ft(), signed_imm(), gpr(rs()));
        case Layout::RsRtBranch:
            return fmt::format("{}\t{},{},{}", name, gpr(rs()), gpr(rt()), branch_target());
        case Layout::RsBranch:
        case Layout::RsBranchRtZero:
            return fmt::format("{}\t{},{}", name, gpr(rs()), branch_target());
        case Layout::Branch:
        case Layout::Jump:
            return fmt::format("{}\t{}", name, branch_target());
        case Layout::RtCop0:
            return fmt::format("{}\t{},{}", name, gpr(rt()), cop0(rd()));
        case Layout::RtFs:
            return fmt::format("{}\t{},$f{}", name, gpr(rt()), fs());
        case Layout::RtCop1Control:
            return fmt::format("{}\t{},{}", name, gpr(rt()), cop1_control(rd()));
        case Layout::FdFsFt:
            return fmt::format("{}\t$f{},$f{},$f{}", name, fd(), fs(), ft());
        case Layout::FdFs:
            return fmt::format("{}\t$f{},$f{}", name, fd(), fs());
        case Layout::FsFt:
            return fmt::format("{}\t$f{},$f{}", name, fs(), ft());
    }
    return std::string(name);
}

}  // namespace mipsgen
