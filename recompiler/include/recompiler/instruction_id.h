#pragma once

#include <cstdint>
#include <string_view>

namespace mipsgen {

// Every VR4300 instruction the decoder recognises, one row per mnemonic:
// X(identifier, mnemonic, operand layout, general register written).
// The operand layout drives the text form and the fields that must be zero in a valid encoding;
// the last column says whether the instruction writes the register named by rd or rt.
// Of the assembler's pseudo forms only nop (sll 0,0,0), b (beq 0,0) and negu (subu rd,0,rt) are
// reported; beqz, bnez, move, not, bal and the rest arrive as the instruction they stand for.
#define MIPSGEN_INSTRUCTIONS(X)                \
    X(Unknown, "unknown", NoOperands, None)    \
    /* SPECIAL */                              \
    X(Nop, "nop", NoOperands, None)            \
    X(Sll, "sll", RdRtSa, Rd)                  \
    X(Srl, "srl", RdRtSa, Rd)                  \
    X(Sra, "sra", RdRtSa, Rd)                  \
    X(Sllv, "sllv", RdRtRs, Rd)                \
    X(Srlv, "srlv", RdRtRs, Rd)                \
    X(Srav, "srav", RdRtRs, Rd)                \
    X(Jr, "jr", Rs, None)                      \
    X(Jalr, "jalr", JalrRdRs, Rd)              \
    X(Syscall, "syscall", SyscallCode, None)   \
    X(Break, "break", BreakCode, None)         \
    X(Sync, "sync", NoOperands, None)          \
    X(Mfhi, "mfhi", Rd, Rd)                    \
    X(Mthi, "mthi", Rs, None)                  \
    X(Mflo, "mflo", Rd, Rd)                    \
    X(Mtlo, "mtlo", Rs, None)                  \
    X(Dsllv, "dsllv", RdRtRs, Rd)              \
    X(Dsrlv, "dsrlv", RdRtRs, Rd)              \
    X(Dsrav, "dsrav", RdRtRs, Rd)              \
    X(Mult, "mult", RsRt, None)                \
    X(Multu, "multu", RsRt, None)              \
    X(Div, "div", ZeroRsRt, None)              \
    X(Divu, "divu", ZeroRsRt, None)            \
    X(Dmult, "dmult", RsRt, None)              \
    X(Dmultu, "dmultu", RsRt, None)            \
    X(Ddiv, "ddiv", ZeroRsRt, None)            \
    X(Ddivu, "ddivu", ZeroRsRt, None)          \
    X(Add, "add", RdRsRt, Rd)                  \
    X(Addu, "addu", RdRsRt, Rd)                \
    X(Sub, "sub", RdRsRt, Rd)                  \
    X(Subu, "subu", RdRsRt, Rd)                \
    X(Negu, "negu", RdRt, Rd)                  \
    X(And, "and", RdRsRt, Rd)                  \
    X(Or, "or", RdRsRt, Rd)                    \
    X(Xor, "xor", RdRsRt, Rd)                  \
    X(Nor, "nor", RdRsRt, Rd)                  \
    X(Slt, "slt", RdRsRt, Rd)                  \
    X(Sltu, "sltu", RdRsRt, Rd)                \
    X(Dadd, "dadd", RdRsRt, Rd)                \
    X(Daddu, "daddu", RdRsRt, Rd)              \
    X(Dsub, "dsub", RdRsRt, Rd)                \
    X(Dsubu, "dsubu", RdRsRt, Rd)              \
    X(Tge, "tge", RsRtCode, None)              \
    X(Tgeu, "tgeu", RsRtCode, None)            \
    X(Tlt, "tlt", RsRtCode, None)              \
    X(Tltu, "tltu", RsRtCode, None)            \
    X(Teq, "teq", RsRtCode, None)              \
    X(Tne, "tne", RsRtCode, None)              \
    X(Dsll, "dsll", RdRtSa, Rd)                \
    X(Dsrl, "dsrl", RdRtSa, Rd)                \
    X(Dsra, "dsra", RdRtSa, Rd)                \
    X(Dsll32, "dsll32", RdRtSa, Rd)            \
    X(Dsrl32, "dsrl32", RdRtSa, Rd)            \
    X(Dsra32, "dsra32", RdRtSa, Rd)            \
    /* REGIMM */                               \
    X(Bltz, "bltz", RsBranch, None)            \
    X(Bgez, "bgez", RsBranch, None)            \
    X(Bltzl, "bltzl", RsBranch, None)          \
    X(Bgezl, "bgezl", RsBranch, None)          \
    X(Tgei, "tgei", RsImm, None)               \
    X(Tgeiu, "tgeiu", RsImm, None)             \
    X(Tlti, "tlti", RsImm, None)               \
    X(Tltiu, "tltiu", RsImm, None)             \
    X(Teqi, "teqi", RsImm, None)               \
    X(Tnei, "tnei", RsImm, None)               \
    X(Bltzal, "bltzal", RsBranch, None)        \
    X(Bgezal, "bgezal", RsBranch, None)        \
    X(Bltzall, "bltzall", RsBranch, None)      \
    X(Bgezall, "bgezall", RsBranch, None)      \
    /* main opcodes */                         \
    X(J, "j", Jump, None)                      \
    X(Jal, "jal", Jump, None)                  \
    X(B, "b", Branch, None)                    \
    X(Beq, "beq", RsRtBranch, None)            \
    X(Bne, "bne", RsRtBranch, None)            \
    X(Blez, "blez", RsBranchRtZero, None)      \
    X(Bgtz, "bgtz", RsBranchRtZero, None)      \
    X(Beql, "beql", RsRtBranch, None)          \
    X(Bnel, "bnel", RsRtBranch, None)          \
    X(Blezl, "blezl", RsBranchRtZero, None)    \
    X(Bgtzl, "bgtzl", RsBranchRtZero, None)    \
    X(Addi, "addi", RtRsSimm, Rt)              \
    X(Addiu, "addiu", RtRsSimm, Rt)            \
    X(Slti, "slti", RtRsSimm, Rt)              \
    X(Sltiu, "sltiu", RtRsSimm, Rt)            \
    X(Andi, "andi", RtRsUimm, Rt)              \
    X(Ori, "ori", RtRsUimm, Rt)                \
    X(Xori, "xori", RtRsUimm, Rt)              \
    X(Lui, "lui", RtUimm, Rt)                  \
    X(Daddi, "daddi", RtRsSimm, Rt)            \
    X(Daddiu, "daddiu", RtRsSimm, Rt)          \
    X(Ldl, "ldl", RtOffsetBase, Rt)            \
    X(Ldr, "ldr", RtOffsetBase, Rt)            \
    X(Lb, "lb", RtOffsetBase, Rt)              \
    X(Lh, "lh", RtOffsetBase, Rt)              \
    X(Lwl, "lwl", RtOffsetBase, Rt)            \
    X(Lw, "lw", RtOffsetBase, Rt)              \
    X(Lbu, "lbu", RtOffsetBase, Rt)            \
    X(Lhu, "lhu", RtOffsetBase, Rt)            \
    X(Lwr, "lwr", RtOffsetBase, Rt)            \
    X(Lwu, "lwu", RtOffsetBase, Rt)            \
    X(Sb, "sb", RtOffsetBase, None)            \
    X(Sh, "sh", RtOffsetBase, None)            \
    X(Swl, "swl", RtOffsetBase, None)          \
    X(Sw, "sw", RtOffsetBase, None)            \
    X(Sdl, "sdl", RtOffsetBase, None)          \
    X(Sdr, "sdr", RtOffsetBase, None)          \
    X(Swr, "swr", RtOffsetBase, None)          \
    X(Cache, "cache", CacheOpOffsetBase, None) \
    X(Ll, "ll", RtOffsetBase, Rt)              \
    X(Lwc1, "lwc1", FtOffsetBase, None)        \
    X(Lld, "lld", RtOffsetBase, Rt)            \
    X(Ldc1, "ldc1", FtOffsetBase, None)        \
    X(Ld, "ld", RtOffsetBase, Rt)              \
    X(Sc, "sc", RtOffsetBase, Rt)              \
    X(Swc1, "swc1", FtOffsetBase, None)        \
    X(Scd, "scd", RtOffsetBase, Rt)            \
    X(Sdc1, "sdc1", FtOffsetBase, None)        \
    X(Sd, "sd", RtOffsetBase, None)            \
    /* COP0 */                                 \
    X(Mfc0, "mfc0", RtCop0, Rt)                \
    X(Dmfc0, "dmfc0", RtCop0, Rt)              \
    X(Mtc0, "mtc0", RtCop0, None)              \
    X(Dmtc0, "dmtc0", RtCop0, None)            \
    X(Tlbr, "tlbr", Cop0Operation, None)       \
    X(Tlbwi, "tlbwi", Cop0Operation, None)     \
    X(Tlbwr, "tlbwr", Cop0Operation, None)     \
    X(Tlbp, "tlbp", Cop0Operation, None)       \
    X(Eret, "eret", Cop0Operation, None)       \
    /* COP1 moves and branches */              \
    X(Mfc1, "mfc1", RtFs, Rt)                  \
    X(Dmfc1, "dmfc1", RtFs, Rt)                \
    X(Cfc1, "cfc1", RtCop1Control, Rt)         \
    X(Mtc1, "mtc1", RtFs, None)                \
    X(Dmtc1, "dmtc1", RtFs, None)              \
    X(Ctc1, "ctc1", RtCop1Control, None)       \
    X(Bc1f, "bc1f", Branch, None)              \
    X(Bc1t, "bc1t", Branch, None)              \
    X(Bc1fl, "bc1fl", Branch, None)            \
    X(Bc1tl, "bc1tl", Branch, None)            \
    /* COP1 arithmetic, single and double */   \
    MIPSGEN_FLOAT_ARITHMETIC(X, S, "s")        \
    MIPSGEN_FLOAT_ARITHMETIC(X, D, "d")        \
    X(CvtDS, "cvt.d.s", FdFs, None)            \
    X(CvtWS, "cvt.w.s", FdFs, None)            \
    X(CvtLS, "cvt.l.s", FdFs, None)            \
    X(CvtSD, "cvt.s.d", FdFs, None)            \
    X(CvtWD, "cvt.w.d", FdFs, None)            \
    X(CvtLD, "cvt.l.d", FdFs, None)            \
    X(CvtSW, "cvt.s.w", FdFs, None)            \
    X(CvtDW, "cvt.d.w", FdFs, None)            \
    X(CvtSL, "cvt.s.l", FdFs, None)            \
    X(CvtDL, "cvt.d.l", FdFs, None)

// The operations that exist in both precisions, in the order of their function codes; the
// comparisons follow at function codes 0x30 to 0x3F.
#define MIPSGEN_FLOAT_ARITHMETIC(X, P, p)  \
    X(Add##P, "add." p, FdFsFt, None)      \
    X(Sub##P, "sub." p, FdFsFt, None)      \
    X(Mul##P, "mul." p, FdFsFt, None)      \
    X(Div##P, "div." p, FdFsFt, None)      \
    X(Sqrt##P, "sqrt." p, FdFs, None)      \
    X(Abs##P, "abs." p, FdFs, None)        \
    X(Mov##P, "mov." p, FdFs, None)        \
    X(Neg##P, "neg." p, FdFs, None)        \
    X(RoundL##P, "round.l." p, FdFs, None) \
    X(TruncL##P, "trunc.l." p, FdFs, None) \
    X(CeilL##P, "ceil.l." p, FdFs, None)   \
    X(FloorL##P, "floor.l." p, FdFs, None) \
    X(RoundW##P, "round.w." p, FdFs, None) \
    X(TruncW##P, "trunc.w." p, FdFs, None) \
    X(CeilW##P, "ceil.w." p, FdFs, None)   \
    X(FloorW##P, "floor.w." p, FdFs, None) \
    X(CF##P, "c.f." p, FsFt, None)         \
    X(CUn##P, "c.un." p, FsFt, None)       \
    X(CEq##P, "c.eq." p, FsFt, None)       \
    X(CUeq##P, "c.ueq." p, FsFt, None)     \
    X(COlt##P, "c.olt." p, FsFt, None)     \
    X(CUlt##P, "c.ult." p, FsFt, None)     \
    X(COle##P, "c.ole." p, FsFt, None)     \
    X(CUle##P, "c.ule." p, FsFt, None)     \
    X(CSf##P, "c.sf." p, FsFt, None)       \
    X(CNgle##P, "c.ngle." p, FsFt, None)   \
    X(CSeq##P, "c.seq." p, FsFt, None)     \
    X(CNgl##P, "c.ngl." p, FsFt, None)     \
    X(CLt##P, "c.lt." p, FsFt, None)       \
    X(CNge##P, "c.nge." p, FsFt, None)     \
    X(CLe##P, "c.le." p, FsFt, None)       \
    X(CNgt##P, "c.ngt." p, FsFt, None)

// The identifier of a decoded instruction; it keys the operation tables.
enum class InstrId : uint16_t {
#define MIPSGEN_ID_ENUMERATOR(name, mnemonic, layout, writes) name,
    MIPSGEN_INSTRUCTIONS(MIPSGEN_ID_ENUMERATOR)
#undef MIPSGEN_ID_ENUMERATOR
};

inline constexpr std::size_t kInstrIdCount = [] {
    std::size_t count = 0;
#define MIPSGEN_ID_COUNT(name, mnemonic, layout, writes) ++count;
    MIPSGEN_INSTRUCTIONS(MIPSGEN_ID_COUNT)
#undef MIPSGEN_ID_COUNT
    return count;
}();

// The mnemonic as the assembler writes it ("unknown" for Unknown).
std::string_view mnemonic(InstrId id);

}  // namespace mipsgen
