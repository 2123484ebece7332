// Vertex copies, morphs toward a target shape, and the deferred-free list.
#include "game/section00/model_morph.h"
#include "game/section00/draw_state.h"
#include "model_fixture.h"
#include "runtime/native_hooks/models.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace game::section00;
using namespace section00_test;

constexpr std::uint32_t kTarget = kModelData + kMorphTargetOffset;

class ModelMorphTest : public ModelTest {
protected:
    ModelMorphTest() {
        // Vertices 2, 3, 4 toward targets of their own; the third record's index is not the
        // vertex it blends, only the end marker counts.
        const std::int16_t records[4][7] = {
            {2, 101, -202, 303, 50, -60, 70}, {9, -41, 82, -123, -90, 100, -110}, {0, 7, 8, 9, 1, 2, 3}, {-1}};
        for (std::uint32_t r = 0; r < 4; ++r) {
            const std::uint32_t at = kTarget + 12 * r;
            mem.set_s16(at, records[r][0]);
            for (std::uint32_t f = 0; f < 3; ++f) {
                mem.set_s16(at + 2 + 2 * f, records[r][1 + f]);
                mem.set_s8(at + 8 + f, static_cast<std::int8_t>(records[r][4 + f]));
            }
        }
        a = create();
        call(velm_model_copy_vertex_banks, {a});
        mem.set_u32(kNextBankIndex, 1);
    }
    std::vector<std::uint32_t> vertex_words(std::uint32_t array, std::uint32_t v) const {
        return ram.read_words(array + kVertexSize * v, 4);
    }
    void morph(float weight) { call(velm_model_apply_morph, {kTarget, bits(weight)}); }

    std::uint32_t a = 0;
};

TEST_F(ModelMorphTest, EachBankGetsACopyOfTheVertexArray) {
    const velm_model_instance i = instance(a);
    ASSERT_NE(i.vertex_copy[0], 0u);
    ASSERT_NE(i.vertex_copy[1], i.vertex_copy[0]);
    for (std::uint32_t bank = 0; bank < 2; ++bank) {
        EXPECT_EQ(ram.read_words(i.vertex_copy[bank], 32), ram.read_words(i.vertices, 32)) << bank;
    }
}

TEST_F(ModelMorphTest, TheMorphBlendsTheRunIntoTheBuiltBankOnly) {
    const velm_model_instance i = instance(a);
    const std::vector<std::uint32_t> base = ram.read_words(i.vertices, 32);
    const std::vector<std::uint32_t> other = ram.read_words(i.vertex_copy[0], 32);
    morph(0.25f);
    const std::uint32_t out = i.vertex_copy[1];
    // Vertex 2 (21, -42, 63; bytes 12, -22, 6) toward (101, -202, 303; 50, -60, 70): a quarter,
    // truncated toward zero.
    EXPECT_EQ(mem.s16(out + 32 + 0), 41);
    EXPECT_EQ(mem.s16(out + 32 + 2), -82);
    EXPECT_EQ(mem.s16(out + 32 + 4), 123);
    EXPECT_EQ(mem.s8(out + 32 + 12), 21);   // 12 + 9.5
    EXPECT_EQ(mem.s8(out + 32 + 13), -31);  // -22 - 9.5
    EXPECT_EQ(mem.s8(out + 32 + 14), 22);   // 6 + 16
    // Vertex 3 (31, -62, 93; 13, -23, 9) toward (-41, 82, -123; -90, 100, -110).
    EXPECT_EQ(mem.s16(out + 48 + 0), 13);
    EXPECT_EQ(mem.s16(out + 48 + 2), -26);
    EXPECT_EQ(mem.s16(out + 48 + 4), 39);
    EXPECT_EQ(mem.s8(out + 48 + 12), -12);  // 13 - 25.75
    EXPECT_EQ(mem.s8(out + 48 + 13), 7);    // -23 + 30.75
    EXPECT_EQ(mem.s8(out + 48 + 14), -20);  // 9 - 29.75
    // Vertex 4 is blended by the third record although that record names vertex 0.
    EXPECT_EQ(mem.s16(out + 64 + 0), 32);  // 41 - 8.5
    for (const std::uint32_t v : {2u, 3u, 4u}) {
        EXPECT_EQ(mem.u8(out + 16 * v + 15), 0xF0 + v) << "the fourth byte is left alone";
        EXPECT_EQ(ram.read_words(out + 16 * v + 8, 1), std::vector<std::uint32_t>{base[4 * v + 2]}) << v;
    }
    for (const std::uint32_t v : {0u, 1u, 5u, 6u, 7u}) {
        EXPECT_EQ(vertex_words(out, v), std::vector<std::uint32_t>(base.begin() + 4 * v, base.begin() + 4 * v + 4))
            << v;
    }
    EXPECT_EQ(ram.read_words(i.vertices, 32), base) << "the model's own array is never written";
    EXPECT_EQ(ram.read_words(i.vertex_copy[0], 32), other) << "the bank being drawn keeps its shape";
}

TEST_F(ModelMorphTest, WeightZeroRestoresTheBaseAndWeightOneWritesTheTargets) {
    const velm_model_instance i = instance(a);
    morph(1.0f);
    const std::uint32_t out = i.vertex_copy[1];
    EXPECT_EQ(mem.s16(out + 32), 101);
    EXPECT_EQ(mem.s8(out + 48 + 14), -110);
    morph(0.0f);
    EXPECT_EQ(ram.read_words(out, 32), ram.read_words(i.vertices, 32));
}

TEST_F(ModelMorphTest, NothingIsWrittenForAnEmptyRunOrAMismatchedNativeBank) {
    const velm_model_instance i = instance(a);
    const std::vector<std::uint32_t> before = ram.read_words(i.vertex_copy[1], 32);
    velm_native_morph_bank_check.install([](std::uint8_t*) { return false; });
    morph(1.0f);
    EXPECT_EQ(ram.read_words(i.vertex_copy[1], 32), before);
    velm_native_morph_bank_check.uninstall();
    mem.set_s16(kTarget, -1);
    morph(1.0f);
    EXPECT_EQ(ram.read_words(i.vertex_copy[1], 32), before);
}

TEST_F(ModelMorphTest, AReleasedCopyIsFreedOnTheSixteenthTick) {
    const velm_model_instance i = instance(a);
    const std::uint32_t copies[2] = {i.vertex_copy[0], i.vertex_copy[1]};
    call(velm_model_release_vertex_banks, {a});
    EXPECT_EQ(i.vertex_copy[0], 0u);
    EXPECT_EQ(i.vertex_copy[1], 0u);
    for (std::uint32_t n = 0; n < 2; ++n) {
        EXPECT_EQ(deferred_free_list(mem)[n].block, copies[n]);
        EXPECT_EQ(deferred_free_list(mem)[n].frames_left, 16);
    }
    for (int tick = 1; tick < 16; ++tick) {
        call(velm_deferred_free_tick);
    }
    EXPECT_EQ(deferred_free_list(mem)[0].frames_left, 1);
    EXPECT_EQ(mem.u32(copies[0] - 16 + 8), 1u) << "still allocated after 15 ticks";
    call(velm_deferred_free_tick);
    EXPECT_EQ(deferred_free_list(mem)[0].block, 0u);
    EXPECT_EQ(deferred_free_list(mem)[1].block, 0u);
    call(velm_model_free, {a});
    EXPECT_TRUE(heap_is_empty());
    EXPECT_EQ(entries_of(fn::velm_deferred_free_tick), 16u);
}

TEST_F(ModelMorphTest, AFullListKeepsTheBlockAllocated) {
    for (std::uint32_t n = 0; n < kDeferredFreeEntries; ++n) {
        deferred_free_list(mem)[n].block = 0x80600000 + 16 * n;
        deferred_free_list(mem)[n].frames_left = 200;
    }
    const std::uint32_t copy = instance(a).vertex_copy[0];
    call(velm_deferred_free_add, {copy});
    for (std::uint32_t n = 0; n < kDeferredFreeEntries; ++n) {
        EXPECT_EQ(deferred_free_list(mem)[n].block, 0x80600000 + 16 * n) << n;
    }
    EXPECT_EQ(mem.u32(copy - 16 + 8), 1u);
}

TEST_F(ModelMorphTest, TheDrawStateResetEmptiesTheListWithoutFreeing) {
    call(velm_model_release_vertex_banks, {a});
    const std::uint32_t copy = deferred_free_list(mem)[0].block;
    call(velm_draw_state_reset);
    EXPECT_EQ(deferred_free_list(mem)[0].block, 0u);
    EXPECT_EQ(deferred_free_list(mem)[1].frames_left, 0);
    EXPECT_EQ(mem.u32(copy - 16 + 8), 1u) << "the block is lost, as in the game";
}

}  // namespace
