#include <array>

#include "instruction_layout.h"
#include "recompiler/instruction.h"

namespace mipsgen {
namespace {

using enum InstrId;
constexpr InstrId X = Unknown;

// Indexed by the function field of SPECIAL words.
constexpr std::array<InstrId, 64> kSpecial = {
    Sll,  X,     Srl,  Sra,  Sllv,    X,      Srlv,   Srav,   //
    Jr,   Jalr,  X,    X,    Syscall, Break,  X,      Sync,   //
    Mfhi, Mthi,  Mflo, Mtlo, Dsllv,   X,      Dsrlv,  Dsrav,  //
    Mult, Multu, Div,  Divu, Dmult,   Dmultu, Ddiv,   Ddivu,  //
    Add,  Addu,  Sub,  Subu, And,     Or,     Xor,    Nor,    //
    X,    X,     Slt,  Sltu, Dadd,    Daddu,  Dsub,   Dsubu,  //
    Tge,  Tgeu,  Tlt,  Tltu, Teq,     X,      Tne,    X,      //
    Dsll, X,     Dsrl, Dsra, Dsll32,  X,      Dsrl32, Dsra32,
};

// Indexed by the rt field of REGIMM words.
constexpr std::array<InstrId, 32> kRegimm = {
    Bltz,   Bgez,   Bltzl,   Bgezl,   X,    X, X,    X,  //
    Tgei,   Tgeiu,  Tlti,    Tltiu,   Teqi, X, Tnei, X,  //
    Bltzal, Bgezal, Bltzall, Bgezall, X,    X, X,    X,  //
    X,      X,      X,       X,       X,    X, X,    X,
};

// Indexed by the opcode field; SPECIAL, REGIMM, COP0 and COP1 are decoded further.
constexpr std::array<InstrId, 64> kOpcode = {
    X,     X,      J,    Jal,   Beq,  Bne,  Blez,  Bgtz,   //
    Addi,  Addiu,  Slti, Sltiu, Andi, Ori,  Xori,  Lui,    //
    X,     X,      X,    X,     Beql, Bnel, Blezl, Bgtzl,  //
    Daddi, Daddiu, Ldl,  Ldr,   X,    X,    X,     X,      //
    Lb,    Lh,     Lwl,  Lw,    Lbu,  Lhu,  Lwr,   Lwu,    //
    Sb,    Sh,     Swl,  Sw,    Sdl,  Sdr,  Swr,   Cache,  //
    Ll,    Lwc1,   X,    X,     Lld,  Ldc1, X,     Ld,     //
    Sc,    Swc1,   X,    X,     Scd,  Sdc1, X,     Sd,
};

// The function codes 0 to 15 of the S and D formats, then their comparisons at 0x30 to 0x3F.
constexpr std::array<InstrId, 16> kSingleArithmetic = {
    AddS,    SubS,    MulS,   DivS,    SqrtS,   AbsS,    MovS,   NegS,
    RoundLS, TruncLS, CeilLS, FloorLS, RoundWS, TruncWS, CeilWS, FloorWS,
};
constexpr std::array<InstrId, 16> kDoubleArithmetic = {
    AddD,    SubD,    MulD,   DivD,    SqrtD,   AbsD,    MovD,   NegD,
    RoundLD, TruncLD, CeilLD, FloorLD, RoundWD, TruncWD, CeilWD, FloorWD,
};
constexpr std::array<InstrId, 16> kSingleCompare = {
    CFS, CUnS, CEqS, CUeqS, COltS, CUltS, COleS, CUleS, CSfS, CNgleS, CSeqS, CNglS, CLtS, CNgeS, CLeS, CNgtS,
};
constexpr std::array<InstrId, 16> kDoubleCompare = {
    CFD, CUnD, CEqD, CUeqD, COltD, CUltD, COleD, CUleD, CSfD, CNgleD, CSeqD, CNglD, CLtD, CNgeD, CLeD, CNgtD,
};

// Conversions by source format (S, D, W, L) and destination (function 0x20 S, 0x21 D, 0x24 W,
// 0x25 L); a conversion to the source's own format does not exist.
InstrId float_conversion(uint32_t format, uint32_t function) {
    constexpr InstrId kTable[4][4] = {
        {X, CvtDS, CvtWS, CvtLS},
        {CvtSD, X, CvtWD, CvtLD},
        {CvtSW, CvtDW, X, X},
        {CvtSL, CvtDL, X, X},
    };
    if (function != 0x20 && function != 0x21 && function != 0x24 && function != 0x25)
        return X;
    const uint32_t destination = function < 0x24 ? function - 0x20 : function - 0x22;
    return kTable[format][destination];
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
            constexpr std::array<InstrId, 4> kBranches = {Bc1f, Bc1t, Bc1fl, Bc1tl};
            const uint32_t condition = (word >> 16) & 31;
            return condition < 4 ? kBranches[condition] : X;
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
