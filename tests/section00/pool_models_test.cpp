// Pooled models: the record's copy of the bundle library's state, creation and animation bind
// through the bundle library (run on the planted bundle of bundle_fixture.h), the advance at the
// animation's end, the draw's share of the frame's matrix slots, and the frees of a release.
// Float bits come from part_float_expectations.py.
#include "game/section00/pool_models.h"
#include "bundle_fixture.h"
#include "game/section00/bundle_animation.h"
#include "game/section00/bundle_draw.h"
#include "game/section00/model_bundle.h"
#include "object_parts_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdio>
#include <vector>

namespace {

using namespace game::section00;
using section00_test::bits;
using section00_test::kBundle;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kPoolSlot = 4;
constexpr std::uint32_t kAnimationArray = 0x80330500;
constexpr std::uint32_t kModelInfo = 0x80330100;
constexpr std::uint32_t kInstance = 0x80330300;
constexpr std::uint32_t kAnimState = 0x80330400;

// The record offset of each state word, as the game lays the record out.
constexpr std::array<std::uint32_t, 16> kGlobals{0x801A9CA8, 0x800DAE7C, 0x800881D4, 0x800DACA0, 0x80085A08, 0x8008C224,
                                                 0x800713A0, 0x800DAE78, 0x800713A4, 0x800881C0, 0x80091410, 0x80091414,
                                                 0x80091418, 0x800DD850, 0x800DD854, 0x800DD858};

class PoolModelTest : public section00_test::ObjectPartsFixture<section00_test::BundleTest> {
protected:
    PoolModelTest() { call(velm_pool_model_table_reset); }
    // Entry 0 of the bundle's directory is its node table.
    void create(std::uint32_t entry = 0) {
        call(velm_object_part_create_pool_model_from_data, {kObject, kPoolSlot, entry, kBundle});
    }
    // The bundle's animation, bound from the same bundle.
    void bind() { call(velm_object_part_set_pool_model_anim_data, {kObject, kPoolSlot, kBundle}); }
    velm_pool_model record() const { return {mem, kPoolModelTable.record(slot(kPoolSlot).handle)}; }
    std::uint32_t saved(std::size_t word) const {
        return mem.u32(record().address() + kBundleStateWords[word].record_offset);
    }
};

TEST_F(PoolModelTest, TheStateWordsTravelBetweenTheGlobalsAndTheirRecordOffsets) {
    constexpr std::uint32_t kRecord = 0x80414900 + 84 * 9;
    constexpr std::array<std::uint32_t, 16> kOffsets{0x08, 0x18, 0x1C, 0x20, 0x24, 0x28, 0x2C, 0x30,
                                                     0x34, 0x38, 0x3C, 0x40, 0x44, 0x48, 0x4C, 0x50};
    for (std::uint32_t n = 0; n < 16; ++n) {
        mem.set_u32(kGlobals[n], 0xA0000000 + n);
    }
    call(velm_pool_model_save_state, {kRecord});
    for (std::uint32_t n = 0; n < 16; ++n) {
        EXPECT_EQ(mem.u32(kRecord + kOffsets[n]), 0xA0000000 + n) << n;
        mem.set_u32(kRecord + kOffsets[n], 0xB0000000 + n);
    }
    call(velm_pool_model_load_state, {kRecord});
    for (std::uint32_t n = 0; n < 16; ++n) {
        EXPECT_EQ(mem.u32(kGlobals[n]), 0xB0000000 + n) << n;
    }
    call(velm_model_state_clear);
    for (std::uint32_t n = 0; n < 16; ++n) {
        EXPECT_EQ(mem.u32(kGlobals[n]), n < 10 ? 0u : 0xB0000000 + n) << "the step and axis orders stay: " << n;
    }
}

TEST_F(PoolModelTest, ACreationPreparesTheBundleAndSavesTheInstanceWithTheState) {
    plant_resource(kListModels, 2, 20, kBundle);
    // Byte 3 is the entry index; byte 0 would name the first mesh, which has no node tree.
    mem.set_u32(0x80270000, 0x01020300);
    plant_resource(kListPoolEntry, 0, 21, 0x80270000);
    // The clear covers the first ten words; the step and axis orders stay.
    for (std::size_t n = 0; n < 10; ++n) {
        mem.set_u32(kGlobals[n], 0xDEAD);
    }
    mem.set_u32(kPoolModelTable.cursor, 3);
    call(velm_object_part_create_pool_model, {kObject, kPoolSlot, 2});
    EXPECT_EQ(slot(kPoolSlot).kind, kPartPoolModel);
    EXPECT_EQ(slot(kPoolSlot).handle, 3u);
    EXPECT_EQ(record().bundle, kBundle);
    ASSERT_NE(record().info, 0u);
    ASSERT_NE(record().instance, 0u);
    EXPECT_EQ(record().anim, 0u);
    EXPECT_EQ(velm_bundle_instance(mem, record().instance).root.get() != 0, true);
    for (const std::uint32_t node : tree_nodes(record().instance)) {
        EXPECT_NE(node, 0u) << "the instance of the node table has the fixture's four nodes";
    }
    EXPECT_EQ(saved(0), record().info) << "state word 0 is the prepared info";
    for (std::size_t n = 0; n < kGlobals.size(); ++n) {
        EXPECT_EQ(saved(n), mem.u32(kGlobals[n])) << "the record keeps the state the bundle left: " << n;
        if (n < 10) {
            EXPECT_NE(saved(n), 0xDEADu) << "the state was cleared before the bundle was prepared: " << n;
        }
    }
}

TEST_F(PoolModelTest, AnAnimationBindReplacesTheInfoAndClearsEveryFlag) {
    create();
    bind();
    const std::uint32_t first_anim = record().anim;
    ASSERT_NE(first_anim, 0u);
    record().flags = kPoolHidden | kPoolHold | kPoolPaused | kPoolEndReached;
    record().time = 7.0f;
    mem.set_u32(bundle_state::kInfo, 0);
    bind();
    ASSERT_NE(record().anim, 0u);
    EXPECT_EQ(velm_bundle_anim_state(mem, record().anim).instance, record().instance);
    EXPECT_NE(record().info, 0u);
    EXPECT_EQ(saved(0), record().info);
    EXPECT_EQ(record().flags, 0);
    EXPECT_EQ(bits(record().time), bits(0.0f));
    // The first bind's state and info went back to the heap: after the release nothing is left.
    call(velm_object_part_release_pool_model, {kObject, kPoolSlot});
    EXPECT_TRUE(heap_is_whole());
}

struct AdvanceCase {
    const char* name;
    std::uint32_t time, step;
    std::uint8_t flags;
    std::uint32_t time_after;
    std::uint8_t flags_after;
};

class PoolModelAdvance : public PoolModelTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(PoolModelAdvance, TheTimeMovesOnAndTheEndHoldsOrStartsOver) {
    const AdvanceCase& c = GetParam();
    create();
    bind();
    mem.set_s32(kAnimationArray + 0x0C, 30);
    record().time = std::bit_cast<float>(c.time);
    record().flags = c.flags;
    mem.set_u32(record().address() + kBundleStateWords[4].record_offset, kAnimationArray);
    mem.set_u32(bundle_state::kAnims, 0);
    velm_bundle_anim_state(mem, record().anim).time = -1.0f;
    call(velm_object_part_advance_pool_model_anim, {kObject, kPoolSlot, c.step});
    EXPECT_EQ(bits(velm_bundle_anim_state(mem, record().anim).time), c.time) << "posed at the old time";
    EXPECT_EQ(bits(record().time), c.time_after);
    EXPECT_EQ(record().flags, c.flags_after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PoolModelAdvance,
    ::testing::Values(AdvanceCase{"Below", 0x41240000, 0x3F000000, kPoolEndReached, 0x412C0000, 0},
                      AdvanceCase{"ExactlyTheLengthStartsOver", 0x41EC0000, 0x3F000000, 0, 0, kPoolEndReached},
                      AdvanceCase{"ExactlyTheLengthHeld", 0x41EC0000, 0x3F000000, kPoolHold, 0x41EC0000,
                                  kPoolHold | kPoolEndReached},
                      // 0.1 + 30 - 30 in single precision is not 0.1.
                      AdvanceCase{"HeldGoesBackByTheStep", 0x3DCCCCCD, 0x41F00000, kPoolHold, 0x3DCCCD00,
                                  kPoolHold | kPoolEndReached},
                      AdvanceCase{"PausedIsPosedOnly", 0x41240000, 0x3F000000, kPoolPaused, 0x41240000, kPoolPaused}),
    [](const ::testing::TestParamInfo<AdvanceCase>& info) { return info.param.name; });

TEST_F(PoolModelTest, AModelWithoutAnimationIsNotPosed) {
    create();
    record().time = 4.0f;
    const Words before = ram.read_words(section00_test::kHeap, section00_test::kHeapSize / 4);
    call(velm_object_part_advance_pool_model_anim, {kObject, kPoolSlot, bits(1.0f)});
    EXPECT_EQ(bits(record().time), bits(4.0f));
    EXPECT_EQ(ram.read_words(section00_test::kHeap, section00_test::kHeapSize / 4), before);
}

TEST_F(PoolModelTest, TheDrawTakesTheFramesNextMatrixSlotAndHandsBackTheNewOne) {
    create();
    mem.set_u32(kMatrixSlotCounter, 17);
    mem.set_u32(bundle_state::kInfo, 0);
    call(velm_object_part_draw_pool_model, {kObject, kPoolSlot});
    const Words drawn = written();
    const std::uint32_t next = mem.u32(kMatrixSlotCounter);
    ASSERT_FALSE(drawn.empty());
    EXPECT_GT(next, 17u);

    // The same draw by hand: the record's state loaded first, the bundle as every base, slot 17.
    mem.set_u32(kDisplayListPointer, kList);
    mem.set_u32(bundle_state::kInfo, 0);
    call(velm_pool_model_load_state, {record().address()});
    EXPECT_EQ(mem.u32(bundle_state::kInfo), record().info);
    call_with_stack(velm_bundle_instance_draw,
                    {record().instance, kDisplayListPointer, kBundle, kBundle, kBundle, kBundle, 17});
    const auto by_hand = static_cast<std::uint32_t>(ctx.r[reg::v0]);
    EXPECT_EQ(written(), drawn);
    EXPECT_EQ(by_hand, next);

    mem.set_u32(kDisplayListPointer, kList);
    record().flags = kPoolHidden;
    call(velm_object_part_draw_pool_model, {kObject, kPoolSlot});
    EXPECT_EQ(mem.u32(kDisplayListPointer), kList) << "a hidden model draws nothing";
}

using PoolModelDeathTest = PoolModelTest;

// A pooled record whose instance word is 0, or patched to name no instance in guest RAM, faulted the
// host in the draw; the game now ends naming the routine and the word. 0x807FFFE0 starts an
// instance that would run past the end of RAM.
TEST_F(PoolModelDeathTest, TheDrawOfARecordWithoutAnInstanceEndsTheGameNamingIt) {
    create();
    for (const std::uint32_t instance : {0x00000000u, 0x807FFFE0u, 0xA0000000u}) {
        record().instance = instance;
        char expected[100];
        std::snprintf(expected, sizeof expected,
                      "velm_bundle_instance_draw: the instance at 0x%08X is not in guest RAM", instance);
        EXPECT_DEATH(call(velm_object_part_draw_pool_model, {kObject, kPoolSlot}), expected);
    }
}

TEST_F(PoolModelTest, AReleaseFreesWhatTheRecordHoldsAndEmptiesTheSlot) {
    create();
    bind();
    const std::uint32_t address = record().address();
    call(velm_object_part_release_pool_model, {kObject, kPoolSlot});
    EXPECT_EQ(ram.read_words(address + 0x08, 3), (Words{0, 0, 0}));
    EXPECT_EQ(mem.u32(address), kBundle) << "the clear leaves the bundle word";
    EXPECT_EQ(slot(kPoolSlot).kind, kPartEmpty);
    EXPECT_EQ(slot(kPoolSlot).handle, kNoPart);
    EXPECT_TRUE(heap_is_whole()) << "the instance, the animation state and both infos went back";
}

TEST_F(PoolModelTest, FreeingARecordWithoutInstanceOrAnimationSkipsThoseFrees) {
    constexpr std::uint32_t kRecord = 0x80414900 + 84 * 2;
    const std::uint32_t info = prepare();
    mem.set_u32(kRecord + 0x08, info);
    mem.set_u32(kRecord + 0x0C, 0);
    mem.set_u32(kRecord + 0x10, 0);
    call(velm_pool_model_free_contents, {kRecord});
    EXPECT_EQ(mem.u32(kRecord + 0x08), 0u);
    EXPECT_EQ(mem.u32(bundle_state::kInfo), info) << "the global keeps its value";
}

TEST_F(PoolModelTest, AFullTableRefusesTheCreationAndLeavesTheSlot) {
    for (std::uint32_t n = 0; n < kPoolModelTable.count; ++n) {
        mem.set_u32(kPoolModelTable.record(n) + 0x08, kModelInfo + n);
    }
    slot(kPoolSlot).set(kPartImage, 12);
    ::testing::internal::CaptureStderr();
    const Words heap_before = ram.read_words(section00_test::kHeap, 16);
    EXPECT_EQ(call(velm_object_part_create_pool_model_from_data, {kObject, kPoolSlot, 0, kBundle}).s_v0(),
              kNoFreeRecord);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Pooled model table full: all 1024 records are in use; the part is not created\n");
    EXPECT_EQ(ram.read_words(section00_test::kHeap, 16), heap_before) << "nothing is prepared";
    EXPECT_EQ(slot(kPoolSlot).kind, kPartImage);
    EXPECT_EQ(slot(kPoolSlot).handle, 12u);
    EXPECT_EQ(mem.u32(kPoolModelTable.record(1023) + 0x08), kModelInfo + 1023);
}

TEST_F(PoolModelTest, TheTableResetClearsEveryRecordAndTheCursor) {
    const std::uint32_t last = kPoolModelTable.record(1023);
    ram.write_words(last, {kBundle, 0x0F000000, kModelInfo, kInstance, kAnimState, bits(3.0f)});
    mem.set_u32(kPoolModelTable.cursor, 99);
    call(velm_pool_model_table_reset);
    EXPECT_EQ(ram.read_words(last, 6), (Words{kBundle, 0, 0, 0, 0, 0}));
    EXPECT_EQ(mem.u32(kPoolModelTable.cursor), 0u);
}

}  // namespace
