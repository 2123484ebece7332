// The pool's slot rules and the object library's point query.
#include "game/section03/object_pool.h"
#include "game/section00/collision.h"
#include "game/section03/player_collision.h"
#include "object_world_fixture.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

namespace object_pool_test {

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

// A mesh whose grid covers x 0..100 and z 200..300 with no triangles: a point's status tells
// whether its x and z arrived in the grid.
TEST_F(ObjectWorldTest, PointQueryAsksTheMeshAtThePointThenRunsThePostQueryCheck) {
    namespace collision = game::section00::collision;
    constexpr std::uint32_t kMesh = 0x80400000;
    ram.write_words(kMesh, {0, 200, 100, 300, 0x100, 0x800, 0x900});
    mem.set_u16(kMesh + 0x800, collision::kListEnd);
    mem.set_f64(collision::kCellsPerUnit, 0.01);
    mem.set_f64(collision::kStartBestGround, collision::kNoGround);
    mem.set_f64(collision::kStartBestCeiling, collision::kNoCeiling);
    mem.set_u32(collision::kCurrentMesh, kMesh);
    struct Case {
        std::uint32_t address;
        float x, y, z;
        std::int32_t status;
    };
    for (const Case c : {Case{fn::velm_collision_query_point, 10.5f, -20.25f, 250.75f, collision::kNormal},
                         Case{0x801F7D58, 10.5f, -20.25f, 250.75f, collision::kNormal},
                         Case{fn::velm_collision_query_point, 10.5f, 250.0f, 30.75f, collision::kOutsideGrid},
                         Case{fn::velm_collision_query_point, 150.0f, 10.0f, 250.75f, collision::kOutsideGrid}}) {
        SCOPED_TRACE(c.z);
        mem.set_s32(collision::kStatus, 7);
        call().f12(c.x).f14(c.y).arg_float_bits(c.z).call_at(c.address);
        EXPECT_EQ(mem.s32(collision::kStatus), c.status);
        EXPECT_EQ(bits(mem.f32(collision::kGroundResult)), bits(collision::kNoGround));
        EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::sp]), test_support::SectionTest::kStackTop);
    }

    // One triangle under the first point whose surface code says to ignore it: the post-query check
    // leaves the point without a ground.
    // Corners (x, z) (0, 200), (0, 400), (200, 200); the level plane y = -30.
    const float triangle[10] = {0.0f, 200.0f, 0.0f, 400.0f, 200.0f, 200.0f, 0.0f, 1.0f, 0.0f, -30.0f};
    for (std::uint32_t i = 0; i < 10; ++i) {
        mem.set_f32(kMesh + 0x100 + 4 * i, triangle[i]);
    }
    mem.set_u32(kMesh + 0x128, 0xFE000000);
    mem.set_u16(kMesh + 0x800, 0);
    mem.set_u16(kMesh + 0x802, collision::kListEnd);
    call().f12(10.5f).f14(-20.25f).arg_float_bits(250.75f).call(velm_collision_query_point);
    EXPECT_EQ(mem.s32(collision::kStatus), 1);
    EXPECT_EQ(bits(mem.f32(collision::kGroundResult)), bits(collision::kNoGround));
    EXPECT_EQ(bits(mem.f32(collision::kCeilingResult)), bits(collision::kNoCeiling));
}

}  // namespace object_pool_test
