#include "recompiler/operation_tables.h"

namespace mipsgen {
namespace {

using enum OperandKind;
using I = InstrId;
using B = BinaryKind;
using U = UnaryKind;

// An input with its transform, Identity unless given.
struct In {
    constexpr In(OperandKind kind, UnaryKind transform = UnaryKind::Identity) : kind(kind), transform(transform) {}
    OperandKind kind;
    UnaryKind transform;
};

enum class Check { None, Fr, FrNan };

constexpr BinaryRow binary(BinaryKind type, OperandKind output, In first, In second, Check check = Check::None) {
    return {type,
            output,
            {first.transform, second.transform},
            {first.kind, second.kind},
            check != Check::None,
            check == Check::FrNan};
}

constexpr UnaryRow unary(UnaryKind type, OperandKind output, OperandKind input, Check check = Check::None) {
    return {type, output, input, check != Check::None, check == Check::FrNan};
}

constexpr BranchRow branch(BinaryKind comparison, In first, In second, bool link, bool likely) {
    return {comparison, {first.transform, second.transform}, {first.kind, second.kind}, link, likely};
}

constexpr In signed_rs{Rs, U::AsSignedL};
constexpr In unsigned_rs{Rs, U::AsUnsignedL};
constexpr Check fr = Check::Fr;
constexpr Check fr_nan = Check::FrNan;

}  // namespace

constinit const OperationTable<BinaryRow> binary_table({
    {I::Add, binary(B::AddW, Rd, Rs, Rt)},
    {I::Addu, binary(B::AddW, Rd, Rs, Rt)},
    {I::Sub, binary(B::SubW, Rd, Rs, Rt)},
    {I::Subu, binary(B::SubW, Rd, Rs, Rt)},
    {I::Negu, binary(B::SubW, Rd, Rs, Rt)},
    {I::Dadd, binary(B::AddL, Rd, Rs, Rt)},
    {I::Daddu, binary(B::AddL, Rd, Rs, Rt)},
    {I::Dsub, binary(B::SubL, Rd, Rs, Rt)},
    {I::Dsubu, binary(B::SubL, Rd, Rs, Rt)},
    {I::Addi, binary(B::AddW, Rt, Rs, ImmSext)},
    {I::Addiu, binary(B::AddW, Rt, Rs, ImmSext)},
    {I::Daddi, binary(B::AddL, Rt, Rs, ImmSext)},
    {I::Daddiu, binary(B::AddL, Rt, Rs, ImmSext)},
    {I::And, binary(B::AndL, Rd, Rs, Rt)},
    {I::Or, binary(B::OrL, Rd, Rs, Rt)},
    {I::Nor, binary(B::NorL, Rd, Rs, Rt)},
    {I::Xor, binary(B::XorL, Rd, Rs, Rt)},
    {I::Andi, binary(B::AndL, Rt, Rs, ImmZext)},
    {I::Ori, binary(B::OrL, Rt, Rs, ImmZext)},
    {I::Xori, binary(B::XorL, Rt, Rs, ImmZext)},
    {I::Sllv, binary(B::SllW, Rd, Rt, {Rs, U::Low5})},
    {I::Dsllv, binary(B::SllL, Rd, Rt, {Rs, U::Low6})},
    {I::Srlv, binary(B::SrlW, Rd, {Rt, U::AsUnsignedW}, {Rs, U::Low5})},
    {I::Dsrlv, binary(B::SrlL, Rd, {Rt, U::AsUnsignedL}, {Rs, U::Low6})},
    {I::Srav, binary(B::SraW, Rd, {Rt, U::AsSignedL}, {Rs, U::Low5})},
    {I::Dsrav, binary(B::SraL, Rd, {Rt, U::AsSignedL}, {Rs, U::Low6})},
    {I::Sll, binary(B::SllW, Rd, Rt, Sa)},
    {I::Dsll, binary(B::SllL, Rd, Rt, Sa)},
    {I::Dsll32, binary(B::SllL, Rd, Rt, SaPlus32)},
    {I::Srl, binary(B::SrlW, Rd, {Rt, U::AsUnsignedW}, Sa)},
    {I::Dsrl, binary(B::SrlL, Rd, {Rt, U::AsUnsignedL}, Sa)},
    {I::Dsrl32, binary(B::SrlL, Rd, {Rt, U::AsUnsignedL}, SaPlus32)},
    {I::Sra, binary(B::SraW, Rd, {Rt, U::AsSignedL}, Sa)},
    {I::Dsra, binary(B::SraL, Rd, {Rt, U::AsSignedL}, Sa)},
    {I::Dsra32, binary(B::SraL, Rd, {Rt, U::AsSignedL}, SaPlus32)},
    {I::Slt, binary(B::CmpLt, Rd, signed_rs, {Rt, U::AsSignedL})},
    {I::Sltu, binary(B::CmpLt, Rd, unsigned_rs, {Rt, U::AsUnsignedL})},
    {I::Slti, binary(B::CmpLt, Rt, signed_rs, ImmSext)},
    {I::Sltiu, binary(B::CmpLt, Rt, unsigned_rs, ImmSext)},
    {I::AddS, binary(B::AddS, Fd, Fs, Ft, fr_nan)},
    {I::SubS, binary(B::SubS, Fd, Fs, Ft, fr_nan)},
    {I::MulS, binary(B::MulS, Fd, Fs, Ft, fr_nan)},
    {I::DivS, binary(B::DivS, Fd, Fs, Ft, fr_nan)},
    {I::AddD, binary(B::AddD, FdD, FsD, FtD, fr_nan)},
    {I::SubD, binary(B::SubD, FdD, FsD, FtD, fr_nan)},
    {I::MulD, binary(B::MulD, FdD, FsD, FtD, fr_nan)},
    {I::DivD, binary(B::DivD, FdD, FsD, FtD, fr_nan)},
    // The unordered, signalling and negated forms compare like their plain forms.
    {I::CFS, binary(B::Never, FpCond, Fs, Ft, fr)},
    {I::CUnS, binary(B::Never, FpCond, Fs, Ft, fr)},
    {I::CSfS, binary(B::Never, FpCond, Fs, Ft, fr)},
    {I::CNgleS, binary(B::Never, FpCond, Fs, Ft, fr)},
    {I::CEqS, binary(B::CmpEqS, FpCond, Fs, Ft, fr)},
    {I::CUeqS, binary(B::CmpEqS, FpCond, Fs, Ft, fr)},
    {I::CSeqS, binary(B::CmpEqS, FpCond, Fs, Ft, fr)},
    {I::CNglS, binary(B::CmpEqS, FpCond, Fs, Ft, fr)},
    {I::COltS, binary(B::CmpLtS, FpCond, Fs, Ft, fr)},
    {I::CUltS, binary(B::CmpLtS, FpCond, Fs, Ft, fr)},
    {I::CLtS, binary(B::CmpLtS, FpCond, Fs, Ft, fr)},
    {I::CNgeS, binary(B::CmpLtS, FpCond, Fs, Ft, fr)},
    {I::COleS, binary(B::CmpLeS, FpCond, Fs, Ft, fr)},
    {I::CUleS, binary(B::CmpLeS, FpCond, Fs, Ft, fr)},
    {I::CLeS, binary(B::CmpLeS, FpCond, Fs, Ft, fr)},
    {I::CNgtS, binary(B::CmpLeS, FpCond, Fs, Ft, fr)},
    {I::CFD, binary(B::Never, FpCond, FsD, FtD, fr)},
    {I::CUnD, binary(B::Never, FpCond, FsD, FtD, fr)},
    {I::CSfD, binary(B::Never, FpCond, FsD, FtD, fr)},
    {I::CNgleD, binary(B::Never, FpCond, FsD, FtD, fr)},
    {I::CEqD, binary(B::CmpEqD, FpCond, FsD, FtD, fr)},
    {I::CUeqD, binary(B::CmpEqD, FpCond, FsD, FtD, fr)},
    {I::CSeqD, binary(B::CmpEqD, FpCond, FsD, FtD, fr)},
    {I::CNglD, binary(B::CmpEqD, FpCond, FsD, FtD, fr)},
    {I::COltD, binary(B::CmpLtD, FpCond, FsD, FtD, fr)},
    {I::CUltD, binary(B::CmpLtD, FpCond, FsD, FtD, fr)},
    {I::CLtD, binary(B::CmpLtD, FpCond, FsD, FtD, fr)},
    {I::CNgeD, binary(B::CmpLtD, FpCond, FsD, FtD, fr)},
    {I::COleD, binary(B::CmpLeD, FpCond, FsD, FtD, fr)},
    {I::CUleD, binary(B::CmpLeD, FpCond, FsD, FtD, fr)},
    {I::CLeD, binary(B::CmpLeD, FpCond, FsD, FtD, fr)},
    {I::CNgtD, binary(B::CmpLeD, FpCond, FsD, FtD, fr)},
    {I::Ld, binary(B::LoadL, Rt, Rs, ImmSext)},
    {I::Lw, binary(B::LoadW, Rt, Rs, ImmSext)},
    {I::Lwu, binary(B::LoadWU, Rt, Rs, ImmSext)},
    {I::Lh, binary(B::LoadH, Rt, Rs, ImmSext)},
    {I::Lhu, binary(B::LoadHU, Rt, Rs, ImmSext)},
    {I::Lb, binary(B::LoadB, Rt, Rs, ImmSext)},
    {I::Lbu, binary(B::LoadBU, Rt, Rs, ImmSext)},
    {I::Ldl, binary(B::LoadLLeft, Rt, Rs, ImmSext)},
    {I::Ldr, binary(B::LoadLRight, Rt, Rs, ImmSext)},
    {I::Lwl, binary(B::LoadWLeft, Rt, Rs, ImmSext)},
    {I::Lwr, binary(B::LoadWRight, Rt, Rs, ImmSext)},
    {I::Lwc1, binary(B::LoadW, FtLoWord, Rs, ImmSext)},
    {I::Ldc1, binary(B::LoadL, FtBits, Rs, ImmSext, fr)},
});

constinit const OperationTable<UnaryRow> unary_table({
    {I::Lui, unary(U::UpperImm, Rt, ImmZext)},
    {I::Mthi, unary(U::Identity, Hi, Rs)},
    {I::Mtlo, unary(U::Identity, Lo, Rs)},
    {I::Mfhi, unary(U::Identity, Rd, Hi)},
    {I::Mflo, unary(U::Identity, Rd, Lo)},
    {I::Mtc1, unary(U::Identity, FsLoWord, Rt)},
    {I::Mfc1, unary(U::SignExtendW, Rt, FsLoWord)},
    {I::Dmtc1, unary(U::Identity, FsBits, Rt)},
    {I::Dmfc1, unary(U::Identity, Rt, FsBits)},
    {I::MovS, unary(U::Identity, Fd, Fs, fr)},
    {I::MovD, unary(U::Identity, FdD, FsD, fr)},
    {I::NegS, unary(U::NegS, Fd, Fs, fr_nan)},
    {I::AbsS, unary(U::AbsS, Fd, Fs, fr_nan)},
    {I::SqrtS, unary(U::SqrtS, Fd, Fs, fr_nan)},
    {I::NegD, unary(U::NegD, FdD, FsD, fr_nan)},
    {I::AbsD, unary(U::AbsD, FdD, FsD, fr_nan)},
    {I::SqrtD, unary(U::SqrtD, FdD, FsD, fr_nan)},
    {I::CvtSW, unary(U::CvtSW, Fd, FsLoWord, fr)},
    {I::CvtWS, unary(U::CvtWS, FdLoWord, Fs, fr)},
    {I::CvtDW, unary(U::CvtDW, FdD, FsLoWord, fr)},
    {I::CvtWD, unary(U::CvtWD, FdLoWord, FsD, fr)},
    {I::CvtDS, unary(U::CvtDS, FdD, Fs, fr_nan)},
    {I::CvtSD, unary(U::CvtSD, Fd, FsD, fr_nan)},
    {I::CvtDL, unary(U::CvtDL, FdD, FsBits, fr)},
    {I::CvtLD, unary(U::CvtLD, FdBits, FsD, fr_nan)},
    {I::CvtSL, unary(U::CvtSL, Fd, FsBits, fr)},
    {I::CvtLS, unary(U::CvtLS, FdBits, Fs, fr_nan)},
    {I::TruncWS, unary(U::TruncWS, FdLoWord, Fs, fr)},
    {I::RoundWS, unary(U::RoundWS, FdLoWord, Fs, fr)},
    {I::CeilWS, unary(U::CeilWS, FdLoWord, Fs, fr)},
    {I::FloorWS, unary(U::FloorWS, FdLoWord, Fs, fr)},
    {I::TruncWD, unary(U::TruncWD, FdLoWord, FsD, fr)},
    {I::RoundWD, unary(U::RoundWD, FdLoWord, FsD, fr)},
    {I::CeilWD, unary(U::CeilWD, FdLoWord, FsD, fr)},
    {I::FloorWD, unary(U::FloorWD, FdLoWord, FsD, fr)},
});

constinit const OperationTable<BranchRow> branch_table({
    {I::Beq, branch(B::CmpEq, Rs, Rt, false, false)},
    {I::Beql, branch(B::CmpEq, Rs, Rt, false, true)},
    {I::Bne, branch(B::CmpNe, Rs, Rt, false, false)},
    {I::Bnel, branch(B::CmpNe, Rs, Rt, false, true)},
    {I::Bltz, branch(B::CmpLt, signed_rs, Zero, false, false)},
    {I::Bltzl, branch(B::CmpLt, signed_rs, Zero, false, true)},
    {I::Blez, branch(B::CmpLe, signed_rs, Zero, false, false)},
    {I::Blezl, branch(B::CmpLe, signed_rs, Zero, false, true)},
    {I::Bgtz, branch(B::CmpGt, signed_rs, Zero, false, false)},
    {I::Bgtzl, branch(B::CmpGt, signed_rs, Zero, false, true)},
    {I::Bgez, branch(B::CmpGe, signed_rs, Zero, false, false)},
    {I::Bgezl, branch(B::CmpGe, signed_rs, Zero, false, true)},
    {I::Bltzal, branch(B::CmpLt, signed_rs, Zero, true, false)},
    {I::Bltzall, branch(B::CmpLt, signed_rs, Zero, true, true)},
    {I::Bgezal, branch(B::CmpGe, signed_rs, Zero, true, false)},
    {I::Bgezall, branch(B::CmpGe, signed_rs, Zero, true, true)},
    {I::Bc1f, branch(B::CmpEq, FpCond, Zero, false, false)},
    {I::Bc1fl, branch(B::CmpEq, FpCond, Zero, false, true)},
    {I::Bc1t, branch(B::CmpNe, FpCond, Zero, false, false)},
    {I::Bc1tl, branch(B::CmpNe, FpCond, Zero, false, true)},
});

constinit const OperationTable<StoreRow> store_table({
    {I::Sd, {StoreKind::StoreL, Rt}},
    {I::Sdl, {StoreKind::StoreLLeft, Rt}},
    {I::Sdr, {StoreKind::StoreLRight, Rt}},
    {I::Sw, {StoreKind::StoreW, Rt}},
    {I::Swl, {StoreKind::StoreWLeft, Rt}},
    {I::Swr, {StoreKind::StoreWRight, Rt}},
    {I::Sh, {StoreKind::StoreH, Rt}},
    {I::Sb, {StoreKind::StoreB, Rt}},
    {I::Sdc1, {StoreKind::StoreFD, FtBits}},
    {I::Swc1, {StoreKind::StoreFW, FtLoWord}},
});

InstructionInfo instruction_info(const Instruction& instruction) {
    InstructionInfo info;
    info.rd = instruction.rd();
    info.rs = instruction.rs();
    info.rt = instruction.rt();
    info.sa = instruction.sa();
    info.fd = instruction.fd();
    info.fs = instruction.fs();
    info.ft = instruction.ft();
    info.cop1_control_register = instruction.cop1_control_register();
    info.imm16 = instruction.imm16();
    return info;
}

}  // namespace mipsgen
