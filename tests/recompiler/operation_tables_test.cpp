#include "recompiler/operation_tables.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using namespace mipsgen;
using enum OperandKind;
using B = BinaryKind;
using U = UnaryKind;

InstrId id_of(std::string_view mnemonic_text) {
    for (std::size_t i = 0; i < kInstrIdCount; ++i) {
        if (mnemonic(static_cast<InstrId>(i)) == mnemonic_text)
            return static_cast<InstrId>(i);
    }
    ADD_FAILURE() << "no instruction " << mnemonic_text;
    return InstrId::Unknown;
}

struct Input {
    Input(OperandKind kind, UnaryKind transform = U::Identity) : kind(kind), transform(transform) {}
    OperandKind kind;
    UnaryKind transform;
};

// One row of the binary table as written down for the recompiler: instructions and their types
// pair in order; a single type stands for all of them.
struct BinaryExpectation {
    std::vector<std::string_view> instructions;
    std::vector<BinaryKind> types;
    OperandKind output;
    Input first;
    Input second;
    bool check_fr = false;
    bool check_nan = false;
};

template <typename Kind>
Kind paired(const std::vector<Kind>& kinds, std::size_t index) {
    return kinds.size() == 1 ? kinds[0] : kinds.at(index);
}

const Input signed_rs{Rs, U::AsSignedL};

TEST(OperationTables, BinaryTableRowForRow) {
    const std::vector<BinaryExpectation> rows = {
        {{"add", "addu"}, {B::AddW}, Rd, Rs, Rt},
        {{"sub", "subu", "negu"}, {B::SubW}, Rd, Rs, Rt},
        {{"dadd", "daddu"}, {B::AddL}, Rd, Rs, Rt},
        {{"dsub", "dsubu"}, {B::SubL}, Rd, Rs, Rt},
        {{"addi", "addiu"}, {B::AddW}, Rt, Rs, ImmSext},
        {{"daddi", "daddiu"}, {B::AddL}, Rt, Rs, ImmSext},
        {{"and", "or", "nor", "xor"}, {B::AndL, B::OrL, B::NorL, B::XorL}, Rd, Rs, Rt},
        {{"andi", "ori", "xori"}, {B::AndL, B::OrL, B::XorL}, Rt, Rs, ImmZext},
        {{"sllv"}, {B::SllW}, Rd, Rt, {Rs, U::Low5}},
        {{"dsllv"}, {B::SllL}, Rd, Rt, {Rs, U::Low6}},
        {{"srlv"}, {B::SrlW}, Rd, {Rt, U::AsUnsignedW}, {Rs, U::Low5}},
        {{"dsrlv"}, {B::SrlL}, Rd, {Rt, U::AsUnsignedL}, {Rs, U::Low6}},
        {{"srav"}, {B::SraW}, Rd, {Rt, U::AsSignedL}, {Rs, U::Low5}},
        {{"dsrav"}, {B::SraL}, Rd, {Rt, U::AsSignedL}, {Rs, U::Low6}},
        {{"sll", "dsll"}, {B::SllW, B::SllL}, Rd, Rt, Sa},
        {{"dsll32"}, {B::SllL}, Rd, Rt, SaPlus32},
        {{"srl"}, {B::SrlW}, Rd, {Rt, U::AsUnsignedW}, Sa},
        {{"dsrl"}, {B::SrlL}, Rd, {Rt, U::AsUnsignedL}, Sa},
        {{"dsrl32"}, {B::SrlL}, Rd, {Rt, U::AsUnsignedL}, SaPlus32},
        {{"sra", "dsra"}, {B::SraW, B::SraL}, Rd, {Rt, U::AsSignedL}, Sa},
        {{"dsra32"}, {B::SraL}, Rd, {Rt, U::AsSignedL}, SaPlus32},
        {{"slt"}, {B::CmpLt}, Rd, signed_rs, {Rt, U::AsSignedL}},
        {{"sltu"}, {B::CmpLt}, Rd, {Rs, U::AsUnsignedL}, {Rt, U::AsUnsignedL}},
        {{"slti"}, {B::CmpLt}, Rt, signed_rs, ImmSext},
        {{"sltiu"}, {B::CmpLt}, Rt, {Rs, U::AsUnsignedL}, ImmSext},
        {{"add.s", "sub.s", "mul.s", "div.s"}, {B::AddS, B::SubS, B::MulS, B::DivS}, Fd, Fs, Ft, true, true},
        {{"add.d", "sub.d", "mul.d", "div.d"}, {B::AddD, B::SubD, B::MulD, B::DivD}, FdD, FsD, FtD, true, true},
        {{"c.f.s", "c.un.s", "c.sf.s", "c.ngle.s"}, {B::Never}, FpCond, Fs, Ft, true},
        {{"c.eq.s", "c.ueq.s", "c.seq.s", "c.ngl.s"}, {B::CmpEqS}, FpCond, Fs, Ft, true},
        {{"c.olt.s", "c.ult.s", "c.lt.s", "c.nge.s"}, {B::CmpLtS}, FpCond, Fs, Ft, true},
        {{"c.ole.s", "c.ule.s", "c.le.s", "c.ngt.s"}, {B::CmpLeS}, FpCond, Fs, Ft, true},
        {{"c.f.d", "c.un.d", "c.sf.d", "c.ngle.d"}, {B::Never}, FpCond, FsD, FtD, true},
        {{"c.eq.d", "c.ueq.d", "c.seq.d", "c.ngl.d"}, {B::CmpEqD}, FpCond, FsD, FtD, true},
        {{"c.olt.d", "c.ult.d", "c.lt.d", "c.nge.d"}, {B::CmpLtD}, FpCond, FsD, FtD, true},
        {{"c.ole.d", "c.ule.d", "c.le.d", "c.ngt.d"}, {B::CmpLeD}, FpCond, FsD, FtD, true},
        {{"ld", "lw", "lwu", "lh", "lhu", "lb", "lbu"},
         {B::LoadL, B::LoadW, B::LoadWU, B::LoadH, B::LoadHU, B::LoadB, B::LoadBU},
         Rt,
         Rs,
         ImmSext},
        {{"ldl", "ldr", "lwl", "lwr"}, {B::LoadLLeft, B::LoadLRight, B::LoadWLeft, B::LoadWRight}, Rt, Rs, ImmSext},
        {{"lwc1"}, {B::LoadW}, FtLoWord, Rs, ImmSext},
        {{"ldc1"}, {B::LoadL}, FtBits, Rs, ImmSext, true},
    };
    std::size_t instructions = 0;
    for (const BinaryExpectation& row : rows) {
        for (std::size_t i = 0; i < row.instructions.size(); ++i, ++instructions) {
            SCOPED_TRACE(row.instructions[i]);
            const BinaryRow* found = binary_table.find(id_of(row.instructions[i]));
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->type, paired(row.types, i));
            EXPECT_EQ(found->output, row.output);
            EXPECT_EQ(found->inputs[0], row.first.kind);
            EXPECT_EQ(found->transforms[0], row.first.transform);
            EXPECT_EQ(found->inputs[1], row.second.kind);
            EXPECT_EQ(found->transforms[1], row.second.transform);
            EXPECT_EQ(found->check_fr, row.check_fr);
            EXPECT_EQ(found->check_nan, row.check_nan);
        }
    }
    EXPECT_EQ(instructions, 92u);
    EXPECT_EQ(binary_table.size(), instructions);
}

struct UnaryExpectation {
    std::vector<std::string_view> instructions;
    std::vector<UnaryKind> types;
    std::vector<OperandKind> outputs;
    std::vector<OperandKind> inputs;
    bool check_fr = false;
    bool check_nan = false;
};

TEST(OperationTables, UnaryTableRowForRow) {
    const std::vector<UnaryExpectation> rows = {
        {{"lui"}, {U::UpperImm}, {Rt}, {ImmZext}},
        {{"mthi", "mtlo"}, {U::Identity}, {Hi, Lo}, {Rs}},
        {{"mfhi", "mflo"}, {U::Identity}, {Rd}, {Hi, Lo}},
        {{"mtc1"}, {U::Identity}, {FsLoWord}, {Rt}},
        {{"mfc1"}, {U::SignExtendW}, {Rt}, {FsLoWord}},
        {{"dmtc1"}, {U::Identity}, {FsBits}, {Rt}},
        {{"dmfc1"}, {U::Identity}, {Rt}, {FsBits}},
        {{"mov.s"}, {U::Identity}, {Fd}, {Fs}, true},
        {{"mov.d"}, {U::Identity}, {FdD}, {FsD}, true},
        {{"neg.s", "abs.s", "sqrt.s"}, {U::NegS, U::AbsS, U::SqrtS}, {Fd}, {Fs}, true, true},
        {{"neg.d", "abs.d", "sqrt.d"}, {U::NegD, U::AbsD, U::SqrtD}, {FdD}, {FsD}, true, true},
        {{"cvt.s.w"}, {U::CvtSW}, {Fd}, {FsLoWord}, true},
        {{"cvt.w.s"}, {U::CvtWS}, {FdLoWord}, {Fs}, true},
        {{"cvt.d.w"}, {U::CvtDW}, {FdD}, {FsLoWord}, true},
        {{"cvt.w.d"}, {U::CvtWD}, {FdLoWord}, {FsD}, true},
        {{"cvt.d.s"}, {U::CvtDS}, {FdD}, {Fs}, true, true},
        {{"cvt.s.d"}, {U::CvtSD}, {Fd}, {FsD}, true, true},
        {{"cvt.d.l"}, {U::CvtDL}, {FdD}, {FsBits}, true},
        {{"cvt.l.d"}, {U::CvtLD}, {FdBits}, {FsD}, true, true},
        {{"cvt.s.l"}, {U::CvtSL}, {Fd}, {FsBits}, true},
        {{"cvt.l.s"}, {U::CvtLS}, {FdBits}, {Fs}, true, true},
        {{"trunc.w.s", "round.w.s", "ceil.w.s", "floor.w.s"},
         {U::TruncWS, U::RoundWS, U::CeilWS, U::FloorWS},
         {FdLoWord},
         {Fs},
         true},
        {{"trunc.w.d", "round.w.d", "ceil.w.d", "floor.w.d"},
         {U::TruncWD, U::RoundWD, U::CeilWD, U::FloorWD},
         {FdLoWord},
         {FsD},
         true},
    };
    std::size_t instructions = 0;
    for (const UnaryExpectation& row : rows) {
        for (std::size_t i = 0; i < row.instructions.size(); ++i, ++instructions) {
            SCOPED_TRACE(row.instructions[i]);
            const UnaryRow* found = unary_table.find(id_of(row.instructions[i]));
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->type, paired(row.types, i));
            EXPECT_EQ(found->output, paired(row.outputs, i));
            EXPECT_EQ(found->input, paired(row.inputs, i));
            EXPECT_EQ(found->check_fr, row.check_fr);
            EXPECT_EQ(found->check_nan, row.check_nan);
        }
    }
    EXPECT_EQ(instructions, 35u);
    EXPECT_EQ(unary_table.size(), instructions);
}

TEST(OperationTables, BranchTableRowForRow) {
    struct Expectation {
        std::string_view plain;
        std::string_view likely;
        BinaryKind comparison;
        Input first;
        Input second;
        bool link;
    };
    const Expectation rows[] = {
        {"beq", "beql", B::CmpEq, Rs, Rt, false},
        {"bne", "bnel", B::CmpNe, Rs, Rt, false},
        {"bltz", "bltzl", B::CmpLt, signed_rs, Zero, false},
        {"blez", "blezl", B::CmpLe, signed_rs, Zero, false},
        {"bgtz", "bgtzl", B::CmpGt, signed_rs, Zero, false},
        {"bgez", "bgezl", B::CmpGe, signed_rs, Zero, false},
        {"bltzal", "bltzall", B::CmpLt, signed_rs, Zero, true},
        {"bgezal", "bgezall", B::CmpGe, signed_rs, Zero, true},
        {"bc1f", "bc1fl", B::CmpEq, FpCond, Zero, false},
        {"bc1t", "bc1tl", B::CmpNe, FpCond, Zero, false},
    };
    for (const Expectation& row : rows) {
        for (const bool likely : {false, true}) {
            SCOPED_TRACE(likely ? row.likely : row.plain);
            const BranchRow* found = branch_table.find(id_of(likely ? row.likely : row.plain));
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->comparison, row.comparison);
            EXPECT_EQ(found->inputs[0], row.first.kind);
            EXPECT_EQ(found->transforms[0], row.first.transform);
            EXPECT_EQ(found->inputs[1], row.second.kind);
            EXPECT_EQ(found->transforms[1], row.second.transform);
            EXPECT_EQ(found->link, row.link);
            EXPECT_EQ(found->likely, likely);
        }
    }
    EXPECT_EQ(branch_table.size(), 20u);
}

TEST(OperationTables, StoreTableRowForRow) {
    const std::pair<std::string_view, StoreRow> rows[] = {
        {"sd", {StoreKind::StoreL, Rt}},        {"sdl", {StoreKind::StoreLLeft, Rt}},
        {"sdr", {StoreKind::StoreLRight, Rt}},  {"sw", {StoreKind::StoreW, Rt}},
        {"swl", {StoreKind::StoreWLeft, Rt}},   {"swr", {StoreKind::StoreWRight, Rt}},
        {"sh", {StoreKind::StoreH, Rt}},        {"sb", {StoreKind::StoreB, Rt}},
        {"sdc1", {StoreKind::StoreFD, FtBits}}, {"swc1", {StoreKind::StoreFW, FtLoWord}},
    };
    for (const auto& [name, expected] : rows) {
        SCOPED_TRACE(name);
        const StoreRow* found = store_table.find(id_of(name));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->type, expected.type);
        EXPECT_EQ(found->value, expected.value);
    }
    EXPECT_EQ(store_table.size(), 10u);
}

int tables_holding(InstrId id) {
    return (binary_table.find(id) != nullptr) + (unary_table.find(id) != nullptr) + (branch_table.find(id) != nullptr) +
           (store_table.find(id) != nullptr);
}

TEST(OperationTables, NoInstructionIsInTwoTables) {
    for (std::size_t i = 0; i < kInstrIdCount; ++i) {
        EXPECT_LE(tables_holding(static_cast<InstrId>(i)), 1) << mnemonic(static_cast<InstrId>(i));
    }
}

TEST(OperationTables, InstructionsTranslatedOtherwiseHaveNoRecord) {
    // The recompiler's own cases (add and addu are in the binary table as well) and instructions
    // that are never translated.
    for (std::string_view name :
         {"j",         "b",         "jal",      "jr",        "jalr",  "mult",  "multu", "dmult", "dmultu", "div",
          "divu",      "ddiv",      "ddivu",    "syscall",   "break", "nop",   "mfc0",  "mtc0",  "cfc1",   "ctc1",
          "trunc.l.s", "round.l.d", "ceil.l.s", "floor.l.d", "sync",  "cache", "ll",    "sc",    "teq",    "unknown"}) {
        EXPECT_EQ(tables_holding(id_of(name)), 0) << name;
    }
}

TEST(OperationTables, InstructionInfoCarriesTheFieldsOfTheWord) {
    const InstructionInfo info = instruction_info(decode(0x46A41A85, 0x80000000));
    EXPECT_EQ(info.rs, 0x15);
    EXPECT_EQ(info.rt, 4);
    EXPECT_EQ(info.rd, 3);
    EXPECT_EQ(info.sa, 0xA);
    EXPECT_EQ(info.fd, 0xA);
    EXPECT_EQ(info.fs, 3);
    EXPECT_EQ(info.ft, 4);
    EXPECT_EQ(info.cop1_control_register, 3);
    EXPECT_EQ(info.imm16, 0x1A85);
    EXPECT_FALSE(info.relocation_tagged_as_reference);
    EXPECT_EQ(info.relocation_type, 0);
}

}  // namespace
