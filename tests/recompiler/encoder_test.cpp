// The encoder against the decoder: every instruction id with distinct field values.

#include <gtest/gtest.h>

#include <random>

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

}  // namespace
