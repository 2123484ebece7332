#pragma once
// The opcode maps of the instruction set, shared by the decoder and the encoder.

#include <array>
#include <cstdint>

#include "recompiler/instruction_id.h"

namespace mipsgen::detail {

using enum InstrId;
inline constexpr InstrId X = Unknown;

// Indexed by the function field of SPECIAL words.
inline constexpr std::array<InstrId, 64> kSpecial = {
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
inline constexpr std::array<InstrId, 32> kRegimm = {
    Bltz,   Bgez,   Bltzl,   Bgezl,   X,    X, X,    X,  //
    Tgei,   Tgeiu,  Tlti,    Tltiu,   Teqi, X, Tnei, X,  //
    Bltzal, Bgezal, Bltzall, Bgezall, X,    X, X,    X,  //
    X,      X,      X,       X,       X,    X, X,    X,
};

// Indexed by the opcode field; SPECIAL, REGIMM, COP0 and COP1 are decoded further.
inline constexpr std::array<InstrId, 64> kOpcode = {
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
inline constexpr std::array<InstrId, 16> kSingleArithmetic = {
    AddS,    SubS,    MulS,   DivS,    SqrtS,   AbsS,    MovS,   NegS,
    RoundLS, TruncLS, CeilLS, FloorLS, RoundWS, TruncWS, CeilWS, FloorWS,
};
inline constexpr std::array<InstrId, 16> kDoubleArithmetic = {
    AddD,    SubD,    MulD,   DivD,    SqrtD,   AbsD,    MovD,   NegD,
    RoundLD, TruncLD, CeilLD, FloorLD, RoundWD, TruncWD, CeilWD, FloorWD,
};
inline constexpr std::array<InstrId, 16> kSingleCompare = {
    CFS, CUnS, CEqS, CUeqS, COltS, CUltS, COleS, CUleS, CSfS, CNgleS, CSeqS, CNglS, CLtS, CNgeS, CLeS, CNgtS,
};
inline constexpr std::array<InstrId, 16> kDoubleCompare = {
    CFD, CUnD, CEqD, CUeqD, COltD, CUltD, COleD, CUleD, CSfD, CNgleD, CSeqD, CNglD, CLtD, CNgeD, CLeD, CNgtD,
};

// Conversions by source format (S, D, W, L) and destination (function 0x20 S, 0x21 D, 0x24 W,
// 0x25 L); a conversion to the source's own format does not exist.
inline constexpr InstrId kFloatConversions[4][4] = {
    {X, InstrId::CvtDS, InstrId::CvtWS, InstrId::CvtLS},
    {InstrId::CvtSD, X, InstrId::CvtWD, InstrId::CvtLD},
    {InstrId::CvtSW, InstrId::CvtDW, X, X},
    {InstrId::CvtSL, InstrId::CvtDL, X, X},
};
inline constexpr uint32_t kFloatConversionFunctions[4] = {0x20, 0x21, 0x24, 0x25};
inline constexpr std::array<InstrId, 4> kCop1Branches = {InstrId::Bc1f, InstrId::Bc1t, InstrId::Bc1fl, InstrId::Bc1tl};

}  // namespace mipsgen::detail
