#pragma once

#include <cstdint>

namespace mipsgen {

// The source or destination of a table-driven operation.
enum class OperandKind : uint8_t {
    Rd = 0,
    Rs = 1,
    Rt = 2,
    Fd = 3,
    Fs = 4,
    Ft = 5,
    FdD = 6,
    FsD = 7,
    FtD = 8,
    FdLoWord = 9,
    FsLoWord = 10,
    FtLoWord = 11,
    FdHiWord = 12,
    FsHiWord = 13,
    FtHiWord = 14,
    FdBits = 15,
    FsBits = 16,
    FtBits = 17,
    ImmZext = 18,
    ImmSext = 19,
    Sa = 20,
    SaPlus32 = 21,
    FpCond = 22,
    Hi = 23,
    Lo = 24,
    Zero = 25,
};

// An operation on one value; kinds 1 to 7 also transform the inputs of binary operations and
// branch comparisons.
enum class UnaryKind : uint8_t {
    Identity = 0,
    AsSignedW = 1,
    AsUnsignedW = 2,
    AsSignedL = 3,
    AsUnsignedL = 4,
    UpperImm = 5,
    Low5 = 6,
    Low6 = 7,
    SignExtendW = 8,
    NegS = 9,
    NegD = 10,
    AbsS = 11,
    AbsD = 12,
    SqrtS = 13,
    SqrtD = 14,
    CvtSW = 15,
    CvtWS = 16,
    CvtDW = 17,
    CvtWD = 18,
    CvtDS = 19,
    CvtSD = 20,
    CvtDL = 21,
    CvtLD = 22,
    CvtSL = 23,
    CvtLS = 24,
    TruncWS = 25,
    TruncWD = 26,
    TruncLS = 27,
    TruncLD = 28,
    RoundWS = 29,
    RoundWD = 30,
    RoundLS = 31,
    RoundLD = 32,
    CeilWS = 33,
    CeilWD = 34,
    CeilLS = 35,
    CeilLD = 36,
    FloorWS = 37,
    FloorWD = 38,
    FloorLS = 39,
    FloorLD = 40,
};

// An operation on two inputs. Comparisons give 1 or 0; loads read guest memory at first + second.
enum class BinaryKind : uint8_t {
    AddW = 0,
    SubW = 1,
    AddL = 2,
    SubL = 3,
    AddS = 4,
    AddD = 5,
    SubS = 6,
    SubD = 7,
    MulS = 8,
    MulD = 9,
    DivS = 10,
    DivD = 11,
    AndL = 12,
    OrL = 13,
    NorL = 14,
    XorL = 15,
    SllW = 16,
    SllL = 17,
    SrlW = 18,
    SrlL = 19,
    SraW = 20,
    SraL = 21,
    CmpEq = 22,
    CmpNe = 23,
    CmpLt = 24,
    CmpLe = 25,
    CmpGt = 26,
    CmpGe = 27,
    CmpEqS = 28,
    CmpLtS = 29,
    CmpLeS = 30,
    CmpEqD = 31,
    CmpLtD = 32,
    CmpLeD = 33,
    LoadL = 34,
    LoadW = 35,
    LoadWU = 36,
    LoadH = 37,
    LoadHU = 38,
    LoadB = 39,
    LoadBU = 40,
    LoadLLeft = 41,
    LoadLRight = 42,
    LoadWLeft = 43,
    LoadWRight = 44,
    Always = 45,
    Never = 46,
};

// A store of its value input to the guest address rs + sign-extended immediate.
enum class StoreKind : uint8_t {
    StoreL = 0,
    StoreLLeft = 1,
    StoreLRight = 2,
    StoreW = 3,
    StoreWLeft = 4,
    StoreWRight = 5,
    StoreH = 6,
    StoreB = 7,
    StoreFD = 8,
    StoreFW = 9,
};

// check_fr: the generator checks the FR mode for every floating-point operand first;
// check_nan: it checks the floating-point inputs for NaN.
struct BinaryRow {
    BinaryKind type;
    OperandKind output;
    UnaryKind transforms[2];
    OperandKind inputs[2];
    bool check_fr;
    bool check_nan;
};

struct UnaryRow {
    UnaryKind type;
    OperandKind output;
    OperandKind input;
    bool check_fr;
    bool check_nan;
};

// link: the branch calls (bltzal, bgezal); likely: the delay slot runs only when it is taken.
struct BranchRow {
    BinaryKind comparison;
    UnaryKind transforms[2];
    OperandKind inputs[2];
    bool link;
    bool likely;
};

struct StoreRow {
    StoreKind type;
    OperandKind value;
};

// What travels with every operation record: the instruction's fields and its relocation.
struct InstructionInfo {
    int rd = 0;
    int rs = 0;
    int rt = 0;
    int sa = 0;
    int fd = 0;
    int fs = 0;
    int ft = 0;
    int cop1_control_register = 0;
    uint16_t imm16 = 0;
    bool relocation_tagged_as_reference = false;
    uint8_t relocation_type = 0;  // ELF MIPS relocation number, 0 for none
    uint32_t relocation_section_index = 0;
    uint32_t relocation_target_offset = 0;
};

}  // namespace mipsgen
