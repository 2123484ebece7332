// The pool's slot rules and the object library's point query.
#include "game/section03/object_pool.h"
#include "game/section00/collision.h"
#include "object_world_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace game::section03;
using section03_test::bits;
using section03_test::ObjectWorldTest;

TEST_F(ObjectWorldTest, SlotOfARecordIsItsIndexInThePool) {
    for (const auto& [address, slot] : {std::pair{0x804B1CD0u, 0}, std::pair{0x804B34B8u, 30},
                                        std::pair{0x804B1D9Cu, 1}, std::pair{0x804CFA24u, 599}}) {
        EXPECT_EQ(call(velm_object_slot_of, {address}).s_v0(), slot) << std::hex << address;
    }
}

TEST_F(ObjectWorldTest, FreeSlotsAreSearchedFrom30OrFromTheGivenSlot) {
    // Slots below 30 are free but never handed out; 30-32 and 40 are taken.
    for (const std::int32_t taken : {30, 31, 32, 40}) {
        occupy(taken);
    }
    EXPECT_EQ(call(velm_object_find_free_slot).s_v0(), 33);
    EXPECT_EQ(call(velm_object_find_free_slot_from, {40}).s_v0(), 41) << "the search starts at the slot itself";
    EXPECT_EQ(call(velm_object_find_free_slot_from, {39}).s_v0(), 39);
    EXPECT_EQ(call(velm_object_find_free_slot_from, {5}).s_v0(), 5);
    EXPECT_EQ(call(velm_object_find_free_slot_from, {599}).s_v0(), 599);
    // Past the pool the records continue (and read as free): the search must not look there.
    EXPECT_EQ(call(velm_object_find_free_slot_from, {600}).s_v0(), -1);
    EXPECT_EQ(call(velm_object_find_free_slot_from, {1000}).s_v0(), -1);
    occupy(599);
    EXPECT_EQ(call(velm_object_find_free_slot_from, {599}).s_v0(), -1);
    for (std::int32_t slot = 30; slot < 599; ++slot) {
        occupy(slot);
    }
    EXPECT_EQ(call(velm_object_find_free_slot).s_v0(), -1);
}

TEST_F(ObjectWorldTest, TheDebugRoutinesLeaveTheGuestAsTheyFoundIt) {
    const std::uint32_t leader = create_group(list(objects({object(3), object(4)})), 1.0f, 2.0f, 3.0f, 0.0f);
    ASSERT_NE(leader, 0u);
    const std::int32_t slot = slot_of(leader);
    work(slot).hit_points = 0;
    work(slot).hit_flash = 5;  // breaks a rule the check reports, to nobody
    std::vector<std::uint8_t> before(0x4000);
    mem.read_be(leader, before);
    const guest_context registers = ctx;
    call(velm_object_check, {leader});
    call(velm_object_group_dump, {leader});
    std::vector<std::uint8_t> after(0x4000);
    mem.read_be(leader, after);
    EXPECT_EQ(before, after);
    EXPECT_EQ(ctx.r[reg::sp], registers.r[reg::sp]);
}

TEST_F(ObjectWorldTest, PointQueryFillsTheResultBlockThenRunsThePostQueryCheck) {
    float ground_when_checked = -1.0f;
    stand_in(fn::velm_collision_result_check, [&](std::uint8_t* rdram, guest_context*) {
        ground_when_checked = GuestMemory{rdram}.f32(game::section00::collision::kGroundResult);
    });
    mem.set_u32(game::section00::collision::kCurrentMesh, 0);
    mem.set_f32(game::section00::collision::kGroundResult, 123.0f);
    for (const std::uint32_t address : {fn::velm_collision_query_point, 0x801F7D58u}) {
        call().f12(10.5f).f14(-20.25f).arg_float_bits(30.75f).call_at(address);
        // Without a mesh the ground is a flat floor at height 0.
        EXPECT_EQ(bits(ground_when_checked), bits(0.0f));
        EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::sp]), test_support::SectionTest::kStackTop);
    }
    EXPECT_EQ(called_addresses(),
              (std::vector<std::uint32_t>{fn::velm_collision_result_check, fn::velm_collision_result_check}));
}

}  // namespace
