// Section 40's spawn routines: each kind's list created at the spawn point, the charger's hit-point
// threshold from the overlay's fraction, the circler's circling sprites, the riser kept away by its
// flag, and a spawn that creates nothing setting nothing.
#include "../stage_overlays/group_spawn_check.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "game/section03/spawner.h"
#include "section40_world.h"

#include <cstdint>
#include <vector>

namespace section40_spawns_test {

using namespace section40_test;

class SpawnsTest : public Section40World {
protected:
    SpawnsTest() { mem.set_u32(game::section03::kCurrentObject, 0); }
    velm_object_work made() const { return {mem, kGroupWork}; }
};

using GroupSpawnTest = stage_overlay_test::GroupSpawnTest<SpawnsTest>;

TEST_P(GroupSpawnTest, EachPlainSpawnCreatesItsKindsListAtTheSpawnPoint) {
    expect_the_list_created_at_the_spawn_point();
}

INSTANTIATE_TEST_SUITE_P(Section40Spawns, GroupSpawnTest,
                         ::testing::Values(stage_overlay_test::GroupSpawnCase{fn::velm_s40_kind290_spawn,
                                                                              game::section40::kKind290List, false}));

TEST(Section40Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section40_definition());
}

struct ThresholdCase {
    std::int16_t hit_points;
    double fraction;
    std::int16_t threshold;
};

class ThresholdTest : public SpawnsTest, public ::testing::WithParamInterface<ThresholdCase> {};

// The hit points times the overlay's double, truncated toward zero: 30 x 0.4 = 12 (12.000000000000002
// in double), 7 x 0.5 = 3.5 gives 3, 10 x 0.33 = 3.3000000000000003 gives 3, and 0 hit points 0.
TEST_P(ThresholdTest, TheChargersThresholdIsAFractionOfItsHitPoints) {
    mem.set_f64(game::section40::kThresholdFraction, GetParam().fraction);
    made().hit_points = GetParam().hit_points;
    call().call_at(fn::velm_s40_kind291_spawn);
    EXPECT_EQ(made().counter[8], GetParam().threshold);
    const auto axes = calls_to(fn0::velm_object_set_rotation_axis_order);
    ASSERT_EQ(axes.size(), 1u);
    EXPECT_EQ(axes[0].args, (std::array<std::uint32_t, 4>{kGroupRecord, 2, 0, 1}));
}

INSTANTIATE_TEST_SUITE_P(Fractions, ThresholdTest,
                         ::testing::Values(ThresholdCase{30, 0.4, 12}, ThresholdCase{7, 0.5, 3},
                                           ThresholdCase{10, 0.33, 3}, ThresholdCase{0, 0.4, 0}));

TEST_F(SpawnsTest, TheCirclerStartsItsCirclingSpritesAndAnimationZero) {
    call().call_at(fn::velm_s40_kind321_spawn);
    const auto sprites = calls_to(fn0::velm_object_part_start_sprite_anim);
    ASSERT_EQ(sprites.size(), 3u);
    const std::uint32_t scripts[] = {game::section40::kCircleScript2, game::section40::kCircleScript3,
                                     game::section40::kCircleScript4};
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sprites[i].args[0], kGroupRecord);
        EXPECT_EQ(sprites[i].args[1], i + 2);
        EXPECT_EQ(sprites[i].args[2], scripts[i]);
    }
    const auto animation = calls_to(fn0::velm_object_part_set_animation);
    ASSERT_EQ(animation.size(), 1u);
    EXPECT_EQ(animation[0].args[1], 0u);
    EXPECT_EQ(animation[0].args[2], 0u);
}

TEST_F(SpawnsTest, TheRiserStaysAwayOnceItsFlagIsSet) {
    flags = {51};
    call().call_at(fn::velm_s40_kind579_spawn);
    EXPECT_TRUE(groups.empty());
    flags = {50, 52};
    call().call_at(fn::velm_s40_kind579_spawn);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, game::section40::kKind579List);
}

TEST_F(SpawnsTest, ASpawnThatCreatesNothingSetsNothing) {
    pool_full = true;
    made().counter[8] = -5;
    for (const std::uint32_t routine : {fn::velm_s40_kind291_spawn, fn::velm_s40_kind321_spawn}) {
        call().call_at(routine);
    }
    EXPECT_EQ(made().counter[8], -5) << "no threshold";
    EXPECT_TRUE(calls_to(fn0::velm_object_set_rotation_axis_order).empty());
    EXPECT_TRUE(calls_to(fn0::velm_object_part_start_sprite_anim).empty());
    EXPECT_TRUE(calls_to(fn0::velm_object_part_set_animation).empty());
}

}  // namespace section40_spawns_test
