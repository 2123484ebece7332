// Section 10 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/sprite_script_list.h"
#include "game/section10/cave_shots.h"
#include "game/section10/charging_shooter.h"
#include "game/section10/sliding_shooter.h"
#include "image_scripts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>

namespace section10_stage_run_test {

using namespace game::section10;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

// The lists name the animation slots each kind sets, as far as the list's room in the data allows.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kKind312List, 312, 5}, {kKind312ChildList, 313, 1}, {kKind314List, 314, 5}, {kShotList, 315, 1}},
            .sprite_scripts = stage_overlay_test::image_scripts_and(section10_test::kImageSpriteScripts, {}),
            .jump_tables = {{kKind312AttackJumps, 5}, {kKind314AttackJumps, 5}}};
}

class Section10StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section10StageRunTest() : stage_overlay_test::StageRunTest(velm_section10_definition(), overlay_data()) {}
};

// The doubles of the played run: the creatures grow by a twentieth of their scale a tick (and
// count as grown at full scale), the child shrinks away by a twentieth down to a tenth, angles
// turn into sine arguments by a degree, and a shot's launch angle stays as it is.
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    data.doubles = {{kKind312GrownScale, 1.0},  {kKind312Growth, 0.05},
                    {kKind312SizeGrowth, 0.25}, {kKind312SineFactor, std::numbers::pi / 180.0, factor},
                    {kKind313Growth, 0.05},     {kKind313Shrink, 0.05},
                    {kKind313LastScale, 0.1},   {kKind314Growth, 0.05},
                    {kKind314SizeGrowth, 0.25}, {kShotLaunchFactor, 1.0, factor}};
    return data;
}

class Section10PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section10PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section10_definition(), played_overlay_data(), World::Played) {}
};

TEST_F(Section10StageRunTest, LoadsIntoSlotASpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage({312, 314});
    EXPECT_EQ(mem.u16(kKind314List + 2), 314u) << "the overlay's data came with it";
    EXPECT_EQ(runs_of(313), 600u) << "312 carries its child from its spawn";
}

TEST_F(Section10StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road({312, 314}, 1200)), 0u);
}

TEST_F(Section10StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road({312, 314}, 1200);
    stage_overlay_test::expect_a_term_at_every_store(found);
}

TEST_F(Section10PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryState) {
    const stage_overlay_test::StatesReached reached = run_played_stage({312, 314}, 3600);
    stage_overlay_test::expect_states_reached(
        reached, {{312, {1, 2, 3, 10}}, {313, {1, 2, 10}}, {314, {1, 2, 3, 10}}, {315, {1, 10}}});
}

}  // namespace section10_stage_run_test
