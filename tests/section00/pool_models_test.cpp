// Pooled models: the record's copy of the bundle library's state, creation and animation bind
// through the bundle library (stood in), the advance at the animation's end, the draw's share of
// the frame's matrix slots, and the frees of a release. Float bits come from
// part_float_expectations.py.
#include "game/section00/pool_models.h"
#include "game/section00/bundle_animation.h"
#include "game/section00/bundle_draw.h"
#include "game/section00/model_bundle.h"
#include "object_parts_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace game::section00;
using section00_test::bits;
using section00_test::ObjectPartsTest;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kSlot = 4;
constexpr std::uint32_t kBundle = 0x80280000;
constexpr std::uint32_t kAnimationData = 0x80290000;
constexpr std::uint32_t kModelInfo = 0x80330100;
constexpr std::uint32_t kAnimationInfo = 0x80330200;
constexpr std::uint32_t kInstance = 0x80330300;
constexpr std::uint32_t kAnimState = 0x80330400;
constexpr std::uint32_t kAnimationArray = 0x80330500;

// The record offset of each state word, as the game lays the record out.
constexpr std::array<std::uint32_t, 16> kGlobals{0x801A9CA8, 0x800DAE7C, 0x800881D4, 0x800DACA0, 0x80085A08, 0x8008C224,
                                                 0x800713A0, 0x800DAE78, 0x800713A4, 0x800881C0, 0x80091410, 0x80091414,
                                                 0x80091418, 0x800DD850, 0x800DD854, 0x800DD858};

class PoolModelTest : public ObjectPartsTest {
protected:
    PoolModelTest() {
        call(velm_pool_model_table_reset);
        stand_in(fn::velm_bundle_prepare, [](std::uint8_t*, guest_context* c) {
            guest_return(c, static_cast<std::uint32_t>(c->r[reg::a0]) == kBundle ? kModelInfo : kAnimationInfo);
        });
        stand_in(fn::velm_bundle_instance_create, [](std::uint8_t*, guest_context* c) { guest_return(c, kInstance); });
        stand_in(fn::velm_bundle_anim_create, [](std::uint8_t*, guest_context* c) { guest_return(c, kAnimState); });
    }
    void create(std::uint32_t entry = 5) {
        call(velm_object_part_create_pool_model_from_data, {kObject, kSlot, entry, kBundle});
    }
    velm_pool_model record() const { return {mem, kPoolModelTable.record(slot(kSlot).handle)}; }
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
    mem.set_u32(0x80270000, 0x0102037F);  // byte 3: the entry index 127
    plant_resource(kListPoolEntry, 0, 21, 0x80270000);
    mem.set_u32(kGlobals[3], 0xDEAD);
    mem.set_u32(kGlobals[12], 0x0201);
    mem.set_u32(kPoolModelTable.cursor, 3);
    const std::size_t before = calls.calls().size();
    call(velm_object_part_create_pool_model, {kObject, kSlot, 2});
    EXPECT_EQ(slot(kSlot).kind, kPartPoolModel);
    EXPECT_EQ(slot(kSlot).handle, 3u);
    EXPECT_EQ(record().bundle, kBundle);
    EXPECT_EQ(record().info, kModelInfo);
    EXPECT_EQ(record().instance, kInstance);
    EXPECT_EQ(record().anim, 0u);
    EXPECT_EQ(saved(3), 0u) << "the state was cleared before the bundle was prepared";
    EXPECT_EQ(saved(12), 0x0201u);
    const std::vector<test_support::RecordedCall> made = calls_since(before);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].address, fn::velm_bundle_prepare);
    EXPECT_EQ(made[0].args[0], kBundle);
    EXPECT_EQ(made[1].address, fn::velm_bundle_instance_create);
    EXPECT_EQ((Words{made[1].args[0], made[1].args[1]}), (Words{kBundle, 127}));
}

TEST_F(PoolModelTest, AnAnimationBindReplacesTheInfoAndClearsEveryFlag) {
    create();
    call(velm_object_part_set_pool_model_anim_data, {kObject, kSlot, 0x80298000});
    record().flags = kPoolHidden | kPoolHold | kPoolPaused | kPoolEndReached;
    record().time = 7.0f;
    mem.set_u32(kCurrentBundleInfo, 0);
    const std::size_t before = calls.calls().size();
    call(velm_object_part_set_pool_model_anim_data, {kObject, kSlot, kAnimationData});
    const std::vector<test_support::RecordedCall> made = calls_since(before);
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[0].address, fn::velm_bundle_anim_free);
    EXPECT_EQ(made[0].args[0], kAnimState);
    EXPECT_EQ(made[1].address, fn::velm_bundle_info_free);
    EXPECT_EQ(made[1].args[0], kAnimationInfo) << "the record's info, loaded over the globals";
    EXPECT_EQ(made[2].address, fn::velm_bundle_prepare);
    EXPECT_EQ(made[2].args[0], kAnimationData);
    EXPECT_EQ(made[3].address, fn::velm_bundle_anim_create);
    EXPECT_EQ((Words{made[3].args[0], made[3].args[1]}), (Words{kInstance, 0}));
    EXPECT_EQ(record().anim, kAnimState);
    EXPECT_EQ(record().flags, 0);
    EXPECT_EQ(bits(record().time), bits(0.0f));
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
    call(velm_object_part_set_pool_model_anim_data, {kObject, kSlot, kAnimationData});
    mem.set_s32(kAnimationArray + 0x0C, 30);
    record().time = std::bit_cast<float>(c.time);
    record().flags = c.flags;
    mem.set_u32(record().address() + kBundleStateWords[4].record_offset, kAnimationArray);
    mem.set_u32(kCurrentAnimationBlock, 0);
    const std::size_t before = calls.calls().size();
    call(velm_object_part_advance_pool_model_anim, {kObject, kSlot, c.step});
    const std::vector<test_support::RecordedCall> made = calls_since(before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].address, fn::velm_bundle_anim_apply);
    EXPECT_EQ((Words{made[0].args[0], made[0].args[1]}), (Words{kAnimState, c.time})) << "posed at the old time";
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
    const std::size_t before = calls.calls().size();
    call(velm_object_part_advance_pool_model_anim, {kObject, kSlot, bits(1.0f)});
    EXPECT_EQ(calls.calls().size(), before);
}

TEST_F(PoolModelTest, TheDrawTakesTheFramesNextMatrixSlotAndHandsBackTheNewOne) {
    create();
    mem.set_u32(kMatrixSlotCounter, 17);
    mem.set_u32(kCurrentBundleInfo, 0);
    std::vector<std::uint32_t> stack;
    std::uint32_t info_at_draw = 0;
    stand_in(fn::velm_bundle_instance_draw, [&](std::uint8_t* r, guest_context* c) {
        const GuestArgs args{r, c};
        stack = {args.u32(4), args.u32(5), args.u32(6)};
        info_at_draw = GuestMemory{r}.u32(kCurrentBundleInfo);
        guest_return(c, 29);
    });
    const std::size_t before = calls.calls().size();
    call(velm_object_part_draw_pool_model, {kObject, kSlot});
    const std::vector<test_support::RecordedCall> made = calls_since(before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].args, (std::array<std::uint32_t, 4>{kInstance, kDisplayListPointer, kBundle, kBundle}));
    EXPECT_EQ(stack, (Words{kBundle, kBundle, 17}));
    EXPECT_EQ(info_at_draw, kModelInfo) << "the record's state is loaded first";
    EXPECT_EQ(mem.u32(kMatrixSlotCounter), 29u);

    record().flags = kPoolHidden;
    call(velm_object_part_draw_pool_model, {kObject, kSlot});
    EXPECT_EQ(calls.calls().size(), before + 1) << "a hidden model draws nothing";
}

TEST_F(PoolModelTest, AReleaseFreesWhatTheRecordHoldsAndEmptiesTheSlot) {
    create();
    call(velm_object_part_set_pool_model_anim_data, {kObject, kSlot, kAnimationData});
    const std::uint32_t address = record().address();
    const std::size_t before = calls.calls().size();
    call(velm_object_part_release_pool_model, {kObject, kSlot});
    const std::vector<test_support::RecordedCall> made = calls_since(before);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].address, fn::velm_bundle_anim_free);
    EXPECT_EQ(made[1].address, fn::velm_bundle_instance_free);
    EXPECT_EQ(made[1].args[0], kInstance);
    EXPECT_EQ(made[2].address, fn::velm_bundle_info_free);
    EXPECT_EQ(made[2].args[0], kAnimationInfo);
    EXPECT_EQ(ram.read_words(address + 0x08, 3), (Words{0, 0, 0}));
    EXPECT_EQ(mem.u32(address), kBundle) << "the clear leaves the bundle word";
    EXPECT_EQ(slot(kSlot).kind, kPartEmpty);
    EXPECT_EQ(slot(kSlot).handle, kNoPart);
}

TEST_F(PoolModelTest, FreeingARecordWithoutInstanceOrAnimationSkipsThoseFrees) {
    constexpr std::uint32_t kRecord = 0x80414900 + 84 * 2;
    mem.set_u32(kRecord + 0x08, kModelInfo);
    const std::size_t before = calls.calls().size();
    call(velm_pool_model_free_contents, {kRecord});
    EXPECT_EQ(addresses_since(before), (Words{fn::velm_bundle_info_free}));
    EXPECT_EQ(mem.u32(kRecord + 0x08), 0u);
    EXPECT_EQ(mem.u32(kCurrentBundleInfo), kModelInfo) << "the global keeps its value";
}

TEST_F(PoolModelTest, AFullTableRefusesTheCreationAndLeavesTheSlot) {
    for (std::uint32_t n = 0; n < kPoolModelTable.count; ++n) {
        mem.set_u32(kPoolModelTable.record(n) + 0x08, kModelInfo + n);
    }
    slot(kSlot).set(kPartImage, 12);
    ::testing::internal::CaptureStderr();
    const std::size_t before = calls.calls().size();
    EXPECT_EQ(call(velm_object_part_create_pool_model_from_data, {kObject, kSlot, 0, kBundle}).s_v0(), kNoFreeRecord);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Pooled model table full: all 1024 records are in use; the part is not created\n");
    EXPECT_EQ(calls.calls().size(), before) << "nothing is prepared";
    EXPECT_EQ(slot(kSlot).kind, kPartImage);
    EXPECT_EQ(slot(kSlot).handle, 12u);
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
