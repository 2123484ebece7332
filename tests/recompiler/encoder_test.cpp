// The encoder against the decoder (every instruction id with distinct field values), against the
// architecture's R-type layout field by field, and against GNU as.

#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "formats/mips_instructions.h"
#include "gnu_as_encodings.h"
#include "recompiler/encoder.h"
#include "recompiler/instruction.h"

namespace {

using mipsgen::InstrId;

TEST(Encoder, EveryIdDecodesBackWithItsFields) {
    std::mt19937 random(5);
    for (std::size_t i = 1; i < mipsgen::kInstrIdCount; ++i) {
        const auto id = static_cast<InstrId>(i);
        for (int round = 0; round < 16; ++round) {
            mipsgen::InstructionFields fields{static_cast<int>(random() % 32), static_cast<int>(random() % 32),
                                              static_cast<int>(random() % 32), static_cast<int>(random() % 32),
                                              static_cast<uint32_t>(random())};
            // The pseudo forms fix fields, and a nop has none; sll with all fields 0 would be nop.
            if (id == InstrId::Sll && fields.rd == 0 && fields.rt == 0 && fields.sa == 0)
                fields.sa = 1;
            if (id == InstrId::Beq && fields.rs == 0 && fields.rt == 0)
                fields.rt = 1;
            if (id == InstrId::Subu && fields.rs == 0)
                fields.rs = 1;
            const uint32_t word = mipsgen::encode(id, fields);
            const mipsgen::Instruction decoded = mipsgen::decode(word, 0x80000000);
            SCOPED_TRACE(testing::Message() << mipsgen::mnemonic(id) << " 0x" << std::hex << word);
            ASSERT_EQ(decoded.id(), id);
            // Every field the word carries came from the fields given; the rest are zero.
            const uint32_t again =
                mipsgen::encode(id, {decoded.rs(), decoded.rt(), decoded.rd(), decoded.sa(),
                                     decoded.is_jump()                                  ? (word & 0x03FFFFFF)
                                     : (id == InstrId::Syscall || id == InstrId::Break) ? (word >> 6) & 0xFFFFF
                                                                                        : word & 0xFFFF});
            if (id != InstrId::Syscall && id != InstrId::Break && !decoded.is_jump() &&
                (word & 0xFFFF) == (fields.immediate & 0xFFFF)) {
                EXPECT_EQ(again, word);
            }
        }
    }
}

TEST(Encoder, BranchesAndJumpsReachTheirTargets) {
    const uint32_t beq = mipsgen::encode_branch(InstrId::Beq, 4, 5, 0x80001000, 0x80000F00);
    EXPECT_EQ(mipsgen::decode(beq, 0x80001000).target(), 0x80000F00u);
    EXPECT_EQ(mipsgen::decode(beq, 0x80001000).text(), "beq\ta0,a1,0x80000f00");
    const uint32_t jal = mipsgen::encode_jump(InstrId::Jal, 0x80123454);
    EXPECT_EQ(jal, 0x0C048D15u);
    EXPECT_EQ(mipsgen::decode(jal, 0x80000000).target(), 0x80123454u);
    EXPECT_EQ(mipsgen::encode(InstrId::Nop, {}), 0u);
    EXPECT_EQ(mipsgen::encode(InstrId::Jr, {.rs = 31}), 0x03E00008u);
    EXPECT_EQ(mipsgen::encode(InstrId::Addiu, {.rs = 29, .rt = 29, .immediate = 0xFFE0}), 0x27BDFFE0u);
}

// The register-type instructions: opcode 0, rs in bits 21-25, rt in 16-20, rd in 11-15, sa in
// 6-10 and the function code in 0-5 (the traps carry a 10-bit code in 6-15 instead of rd and sa).
// Each field must hold what was given when the instruction has it and 0 when it does not, so a
// swapped or dropped field shows even where decoding the word back would hide it.
TEST(Encoder, RegisterTypeWordsCarryEachFieldInItsPlace) {
    enum Carries : unsigned { kRs = 1, kRt = 2, kRd = 4, kSa = 8, kCode = 16 };
    struct Row {
        InstrId id;
        uint32_t function;
        unsigned carries;
    };
    const Row rows[] = {
        {InstrId::Sll, 0x00, kRt | kRd | kSa},
        {InstrId::Srl, 0x02, kRt | kRd | kSa},
        {InstrId::Sra, 0x03, kRt | kRd | kSa},
        {InstrId::Sllv, 0x04, kRs | kRt | kRd},
        {InstrId::Srlv, 0x06, kRs | kRt | kRd},
        {InstrId::Srav, 0x07, kRs | kRt | kRd},
        {InstrId::Jr, 0x08, kRs},
        {InstrId::Jalr, 0x09, kRs | kRd},
        {InstrId::Mfhi, 0x10, kRd},
        {InstrId::Mthi, 0x11, kRs},
        {InstrId::Mflo, 0x12, kRd},
        {InstrId::Mtlo, 0x13, kRs},
        {InstrId::Dsllv, 0x14, kRs | kRt | kRd},
        {InstrId::Dsrlv, 0x16, kRs | kRt | kRd},
        {InstrId::Dsrav, 0x17, kRs | kRt | kRd},
        {InstrId::Mult, 0x18, kRs | kRt},
        {InstrId::Multu, 0x19, kRs | kRt},
        {InstrId::Div, 0x1A, kRs | kRt},
        {InstrId::Divu, 0x1B, kRs | kRt},
        {InstrId::Dmult, 0x1C, kRs | kRt},
        {InstrId::Dmultu, 0x1D, kRs | kRt},
        {InstrId::Ddiv, 0x1E, kRs | kRt},
        {InstrId::Ddivu, 0x1F, kRs | kRt},
        {InstrId::Add, 0x20, kRs | kRt | kRd},
        {InstrId::Addu, 0x21, kRs | kRt | kRd},
        {InstrId::Sub, 0x22, kRs | kRt | kRd},
        {InstrId::Subu, 0x23, kRs | kRt | kRd},
        {InstrId::Negu, 0x23, kRt | kRd},
        {InstrId::And, 0x24, kRs | kRt | kRd},
        {InstrId::Or, 0x25, kRs | kRt | kRd},
        {InstrId::Xor, 0x26, kRs | kRt | kRd},
        {InstrId::Nor, 0x27, kRs | kRt | kRd},
        {InstrId::Slt, 0x2A, kRs | kRt | kRd},
        {InstrId::Sltu, 0x2B, kRs | kRt | kRd},
        {InstrId::Dadd, 0x2C, kRs | kRt | kRd},
        {InstrId::Daddu, 0x2D, kRs | kRt | kRd},
        {InstrId::Dsub, 0x2E, kRs | kRt | kRd},
        {InstrId::Dsubu, 0x2F, kRs | kRt | kRd},
        {InstrId::Tge, 0x30, kRs | kRt | kCode},
        {InstrId::Tgeu, 0x31, kRs | kRt | kCode},
        {InstrId::Tlt, 0x32, kRs | kRt | kCode},
        {InstrId::Tltu, 0x33, kRs | kRt | kCode},
        {InstrId::Teq, 0x34, kRs | kRt | kCode},
        {InstrId::Tne, 0x36, kRs | kRt | kCode},
        {InstrId::Dsll, 0x38, kRt | kRd | kSa},
        {InstrId::Dsrl, 0x3A, kRt | kRd | kSa},
        {InstrId::Dsra, 0x3B, kRt | kRd | kSa},
        {InstrId::Dsll32, 0x3C, kRt | kRd | kSa},
        {InstrId::Dsrl32, 0x3E, kRt | kRd | kSa},
        {InstrId::Dsra32, 0x3F, kRt | kRd | kSa},
    };
    // Distinct values whose bits differ in every position between any two fields.
    const mipsgen::InstructionFields fields_sets[] = {
        {.rs = 21, .rt = 14, .rd = 19, .sa = 11, .immediate = 0x2A5},
        {.rs = 1, .rt = 31, .rd = 8, .sa = 30, .immediate = 0x15A},
    };
    for (const Row& row : rows) {
        for (const auto& fields : fields_sets) {
            const uint32_t word = mipsgen::encode(row.id, fields);
            SCOPED_TRACE(testing::Message() << mipsgen::mnemonic(row.id) << " 0x" << std::hex << word);
            const auto field = [&](int shift, uint32_t width) { return (word >> shift) & ((1u << width) - 1); };
            const auto expected = [&](unsigned carried, int value) {
                return (row.carries & carried) != 0 ? static_cast<uint32_t>(value) : 0u;
            };
            EXPECT_EQ(field(26, 6), 0u);
            EXPECT_EQ(field(21, 5), expected(kRs, fields.rs));
            EXPECT_EQ(field(16, 5), expected(kRt, fields.rt));
            if ((row.carries & kCode) != 0) {
                EXPECT_EQ(field(6, 10), fields.immediate);
            } else {
                EXPECT_EQ(field(11, 5), expected(kRd, fields.rd));
                EXPECT_EQ(field(6, 5), expected(kSa, fields.sa));
            }
            EXPECT_EQ(field(0, 6), row.function);
        }
    }
}

// Every instruction id, with the fields of one instance, encodes as GNU as assembles its text, and
// that word decodes back to the id.
TEST(Encoder, EveryIdEncodesAsGnuAsAssemblesIt) {
    // The table has every id but Unknown: a new id needs its line (tools/make-gnu-as-encodings.py).
    EXPECT_EQ(std::size(velm_test::kGnuAsEncodings), mipsgen::kInstrIdCount - 1);
    for (const velm_test::GnuAsEncoding& reference : velm_test::kGnuAsEncodings) {
        EXPECT_EQ(mipsgen::encode(reference.id, reference.fields), reference.word) << reference.text;
        EXPECT_EQ(mipsgen::decode(reference.word, 0x80000000).id(), reference.id) << reference.text;
    }
}

// The words translated game code builds at compile time for its recorder sites are this encoder's
// words, and the decoder reads them as the instructions they name (the texts as the MIPS binutils'
// disassembler writes them).
TEST(Encoder, TheGameCodesStoreWordsAreTheEncodersWords) {
    namespace mips = formats::mips;
    struct Case {
        std::uint32_t game_word;
        InstrId id;
        mipsgen::InstructionFields fields;
        const char* text;
    };
    const Case cases[] = {
        {mips::sb(14, -1, 15), InstrId::Sb, {.rs = 15, .rt = 14, .immediate = 0xFFFF}, "sb\tt6,-1(t7)"},
        {mips::sh(3, 0xA8, 16), InstrId::Sh, {.rs = 16, .rt = 3, .immediate = 0xA8}, "sh\tv1,168(s0)"},
        {mips::sw(0, 0x33EC, 1), InstrId::Sw, {.rs = 1, .rt = 0, .immediate = 0x33EC}, "sw\tzero,13292(at)"},
        {mips::swc1(6, -0x7004, 29), InstrId::Swc1, {.rs = 29, .rt = 6, .immediate = 0x8FFC}, "swc1\t$f6,-28676(sp)"},
        {mips::sdc1(6, 48, 17), InstrId::Sdc1, {.rs = 17, .rt = 6, .immediate = 48}, "sdc1\t$f6,48(s1)"},
        {mips::lb(24, 5, 17), InstrId::Lb, {.rs = 17, .rt = 24, .immediate = 5}, "lb\tt8,5(s1)"},
        {mips::lbu(24, 5, 17), InstrId::Lbu, {.rs = 17, .rt = 24, .immediate = 5}, "lbu\tt8,5(s1)"},
        {mips::lh(24, 6, 17), InstrId::Lh, {.rs = 17, .rt = 24, .immediate = 6}, "lh\tt8,6(s1)"},
        {mips::lhu(24, 6, 17), InstrId::Lhu, {.rs = 17, .rt = 24, .immediate = 6}, "lhu\tt8,6(s1)"},
        {mips::lw(3, 0x7004, 3), InstrId::Lw, {.rs = 3, .rt = 3, .immediate = 0x7004}, "lw\tv1,28676(v1)"},
        {mips::lwc1(4, 0, 17), InstrId::Lwc1, {.rs = 17, .rt = 4}, "lwc1\t$f4,0(s1)"},
        {mips::ldc1(6, 8, 17), InstrId::Ldc1, {.rs = 17, .rt = 6, .immediate = 8}, "ldc1\t$f6,8(s1)"},
        {mips::addiu(29, 29, -40), InstrId::Addiu, {.rs = 29, .rt = 29, .immediate = 0xFFD8}, "addiu\tsp,sp,-40"},
        {mips::addu(15, 14, 5), InstrId::Addu, {.rs = 14, .rt = 5, .rd = 15}, "addu\tt7,t6,a1"},
        {mips::or_(15, 15, 5), InstrId::Or, {.rs = 15, .rt = 5, .rd = 15}, "or\tt7,t7,a1"},
        {mips::sll(15, 5, 3), InstrId::Sll, {.rt = 5, .rd = 15, .sa = 3}, "sll\tt7,a1,0x3"},
        {mips::sra(15, 5, 2), InstrId::Sra, {.rt = 5, .rd = 15, .sa = 2}, "sra\tt7,a1,0x2"},
        {mips::jalr(25), InstrId::Jalr, {.rs = 25, .rd = 31}, "jalr\tt9"},
        {mips::mtc1(5, 8), InstrId::Mtc1, {.rt = 5, .rd = 8}, "mtc1\ta1,$f8"},
        {mips::mfc1(25, 4), InstrId::Mfc1, {.rt = 25, .rd = 4}, "mfc1\tt9,$f4"},
        {mips::float_op(mips::kSingle, mips::kFloatAdd, 10, 4, 4),
         InstrId::AddS,
         {.rt = 4, .rd = 4, .sa = 10},
         "add.s\t$f10,$f4,$f4"},
        {mips::float_op(mips::kSingle, mips::kFloatDiv, 10, 10, 4),
         InstrId::DivS,
         {.rt = 4, .rd = 10, .sa = 10},
         "div.s\t$f10,$f10,$f4"},
        {mips::float_op(mips::kSingle, mips::kFloatSqrt, 10, 4),
         InstrId::SqrtS,
         {.rd = 4, .sa = 10},
         "sqrt.s\t$f10,$f4"},
        {mips::float_op(mips::kSingle, mips::kFloatNeg, 10, 10),
         InstrId::NegS,
         {.rd = 10, .sa = 10},
         "neg.s\t$f10,$f10"},
        {mips::float_op(mips::kDouble, mips::kFloatMul, 12, 12, 6),
         InstrId::MulD,
         {.rt = 6, .rd = 12, .sa = 12},
         "mul.d\t$f12,$f12,$f6"},
        {mips::float_op(mips::kDouble, mips::kFloatMov, 12, 6), InstrId::MovD, {.rd = 6, .sa = 12}, "mov.d\t$f12,$f6"},
        {mips::float_op(mips::kWord, mips::kCvtS, 10, 8), InstrId::CvtSW, {.rd = 8, .sa = 10}, "cvt.s.w\t$f10,$f8"},
        {mips::float_op(mips::kSingle, mips::kCvtD, 12, 4), InstrId::CvtDS, {.rd = 4, .sa = 12}, "cvt.d.s\t$f12,$f4"},
        {mips::float_op(mips::kDouble, mips::kCvtS, 10, 12),
         InstrId::CvtSD,
         {.rd = 12, .sa = 10},
         "cvt.s.d\t$f10,$f12"},
        {mips::float_op(mips::kWord, mips::kCvtD, 12, 8), InstrId::CvtDW, {.rd = 8, .sa = 12}, "cvt.d.w\t$f12,$f8"},
        {mips::float_op(mips::kSingle, mips::kTruncW, 16, 4),
         InstrId::TruncWS,
         {.rd = 4, .sa = 16},
         "trunc.w.s\t$f16,$f4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.game_word, mipsgen::encode(c.id, c.fields)) << c.text;
        EXPECT_EQ(mipsgen::decode(c.game_word, 0x80000000).text(), c.text);
    }
    EXPECT_EQ(mips::jal(0x80031A0C), mipsgen::encode_jump(InstrId::Jal, 0x80031A0C));
    // A global past 0x8000 in its 64 KiB is reached from the next high part, down.
    EXPECT_EQ(mips::low(0x801C33EC), 0x33EC);
    EXPECT_EQ(mips::high(0x801C33EC), 0x801C0000u);
    EXPECT_EQ(mips::low(0x801C8FFC), -0x7004);
    EXPECT_EQ(mips::high(0x801C8FFC), 0x801D0000u);
}

}  // namespace
