// Section 43's spawn routines: each kind's list created at the spawn point with what each sets on
// the object made, the grazer's mouth and walk length, the vent's crown 130 above it, the vent kept
// away by its flag, and a spawn that creates nothing setting nothing.
#include "../stage_overlays/kind_contacts_check.h"
#include "game/section03/spawner.h"
#include "section43_world.h"

#include <cstdint>
#include <vector>

namespace section43_spawns_test {

using namespace section43_test;

class SpawnsTest : public Section43World {
protected:
    SpawnsTest() {
        mem.set_u32(game::section03::kCurrentObject, 0);
        spawn().x = -120;
        spawn().y = 35;
        spawn().z = 4000;
        spawn().parameter[0] = 270;
        const velm_object_record made_record{mem, kGroupRecord};
        made_record.x = 10.0f;
        made_record.y = 20.0f;
        made_record.z = 30.0f;
        made_record.rotation_y = 45.0f;
    }
    game::section03::velm_spawn_context spawn() const { return {mem, game::section03::kSpawnContext}; }
    velm_object_work made() const { return {mem, kGroupWork}; }
    // The one group made, at the spawn point facing its first parameter.
    void expect_one_group_at_the_spawn_point(std::uint32_t list) const {
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].list, list);
        EXPECT_EQ(groups[0].x, -120.0f);
        EXPECT_EQ(groups[0].y, 35.0f);
        EXPECT_EQ(groups[0].z, 4000.0f);
        EXPECT_EQ(groups[0].yaw, 270.0f);
    }
    std::vector<std::uint32_t> scripts_started() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : calls_to(fn0::velm_object_part_start_sprite_anim)) {
            EXPECT_EQ(c.args[0], kGroupRecord);
            EXPECT_EQ(c.args[1], 2u);
            found.push_back(c.args[2]);
        }
        return found;
    }
};

TEST(Section43Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section43_definition());
}

TEST_F(SpawnsTest, TheWandererStartsItsSprite) {
    call().call_at(fn::velm_s43_kind322_spawn);
    expect_one_group_at_the_spawn_point(game::section43::kKind322List);
    EXPECT_EQ(scripts_started(), (std::vector<std::uint32_t>{game::section43::kWandererScript}));
}

// The grazer blinks once, holds its mouth as child 0 where it stands and turned as it is, has no
// meals and walks the frames its spawn point's second parameter gives.
TEST_F(SpawnsTest, TheGrazerMakesItsMouthAndTakesItsWalkLength) {
    spawn().parameter[1] = -7;
    made().counter[8] = 9;
    call().call_at(fn::velm_s43_kind323_spawn);
    expect_one_group_at_the_spawn_point(game::section43::kKind323List);
    EXPECT_EQ(scripts_started(), (std::vector<std::uint32_t>{game::section43::kBlinkScript}));
    ASSERT_EQ(calls_to(fn0::velm_object_part_set_sprite_anim_once).size(), 1u);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].parent, kGroupRecord);
    EXPECT_EQ(created[0].index, 0u);
    EXPECT_EQ(created[0].list, game::section43::kMouthList);
    EXPECT_EQ(created[0].x, 10.0f);
    EXPECT_EQ(created[0].y, 20.0f);
    EXPECT_EQ(created[0].z, 30.0f);
    EXPECT_EQ(created[0].yaw, 45.0f);
    EXPECT_EQ(made().counter[8], 0);
    EXPECT_EQ(made().value_float[12], -7.0f);
}

TEST_F(SpawnsTest, TheVentHoldsItsCrown130AboveIt) {
    flags = {87, 89};
    call().call_at(fn::velm_s43_kind395_spawn);
    expect_one_group_at_the_spawn_point(game::section43::kKind395List);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].list, game::section43::kCrownList);
    EXPECT_EQ(created[0].y, 150.0f);
    EXPECT_EQ(created[0].yaw, 45.0f);
    EXPECT_EQ(scripts_started(), (std::vector<std::uint32_t>{game::section43::kVentRestScript}));
}

TEST_F(SpawnsTest, ADestroyedVentStaysGoneAndSoDoesItsCrown) {
    flags = {88};
    call().call_at(fn::velm_s43_kind395_spawn);
    EXPECT_TRUE(groups.empty());
    EXPECT_TRUE(created.empty());
}

TEST_F(SpawnsTest, ASpawnThatCreatesNothingSetsNothing) {
    pool_full = true;
    made().counter[8] = 9;
    for (const std::uint32_t routine :
         {fn::velm_s43_kind322_spawn, fn::velm_s43_kind323_spawn, fn::velm_s43_kind395_spawn}) {
        call().call_at(routine);
    }
    EXPECT_TRUE(created.empty()) << "no mouth, no crown";
    EXPECT_EQ(made().counter[8], 9);
    EXPECT_EQ(made().value_float[12], 0.0f) << "no walk length";
    EXPECT_TRUE(calls_to(fn0::velm_object_part_start_sprite_anim).empty());
}

}  // namespace section43_spawns_test
