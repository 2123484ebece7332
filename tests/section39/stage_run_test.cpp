// Section 39 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, the creature spawned from the area's list with its first part, and 600 ticks
// on the real object library; and the encounter played with the scripted player to its end.
#include "../stage_overlays/stage_run.h"
#include "game/section39/addresses.h"
#include "game/section39/creature.h"
#include "game/section39/subordinates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace section39_stage_run_test {

using namespace game::section39;

// Which kinds the lists create is cartridge data: here the creature's group makes the creature,
// child 0 is the part that rides it whole (473), child 1 the grower (475), the ending's group the
// exit (476) and the hidden group the camera-mode part (477).
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kCreatureList, 472, 5},
                      {kChild0List, 473, 1},
                      {kChild1List, 475},
                      {kEndingList, 476, 1},
                      {kHiddenGroupList, 477, 1}},
            .sprite_scripts = {kCreatureScript, kExitScript, kHiddenGroupScript},
            .jump_tables = {{kStateTable, 10}},
            .doubles = {{kEntranceArgumentFactor, 3.14159265358979 / 180.0},
                        {kRiseArgumentFactor, 3.14159265358979 / 180.0},
                        {kFallScaleStep, 0.05},
                        {kGrowLimit, 0.55},
                        {kGrowTarget, 0.65},
                        {kGrowRate, 0.2},
                        {kShrinkLimit, 0.1},
                        {kGrowerShrinkStep, 0.05},
                        {kExitShrinkStep, 0.05},
                        {kExitEndLimit, 0.1}},
            .descriptors = {{477, fn::velm_s39_hidden_group_spawn}}};
}

class Section39StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section39StageRunTest() : stage_overlay_test::StageRunTest(velm_section39_definition(), overlay_data()) {}
};

TEST_F(Section39StageRunTest, LoadsIntoSlotASpawnsTheCreatureAndRuns600TicksOnTranslatedCode) {
    run_stage({472, 477});
    EXPECT_EQ(mem.u16(kCreatureList + 2), 472u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(473), 0u) << "child 0";
}

class Section39PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section39PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section39_definition(), overlay_data(), World::Played) {}
};

// The played encounter: the creature and the camera-mode part's spawn point, the player visiting
// too what the encounter brings (child 0, the grower, the exit).
const stage_overlay_test::PlayedSetUp kPlayedEncounter{{472, 477}, {}, {473, 475, 476}};

// With the descriptors' 3 hit points the first hit on child 0 leaves the creature below 5: it is
// knocked down, hops and is beaten, and its ending's exit plays.
const stage_overlay_test::StatesReached kEveryStateOfTheEncounter{
    {472, {1, 3, 4, 6, 10}}, {473, {1}}, {476, {1}}, {477, {1}}};

// The exit waits for its animation to pass 400, longer than the played world's animations run:
// its area request is shown on its own routine (subordinates_test.cpp).
TEST_F(Section39PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryState) {
    stage_overlay_test::expect_states_reached(run_played_stage(kPlayedEncounter, 3600), kEveryStateOfTheEncounter);
}

// With 8 hit points the second hit on child 0 leaves 6: the grower rides in as child 1 and the
// creature stays immune, since the player's shots are not of the one contact type (15) that
// costs the grower a hit point; the grower's shrink (state 10) follows only the creature's defeat.
class Section39GrowerPlayedTest : public stage_overlay_test::StageRunTest {
protected:
    static stage_overlay_test::OverlayData sturdy_creature() {
        stage_overlay_test::OverlayData data = overlay_data();
        data.descriptors.push_back({.kind = 472, .hit_points = 8});
        return data;
    }
    Section39GrowerPlayedTest()
        : stage_overlay_test::StageRunTest(velm_section39_definition(), sturdy_creature(), World::Played) {}
};

TEST_F(Section39GrowerPlayedTest, SixHitPointsBringTheGrowerAndKeepTheCreatureCharging) {
    const stage_overlay_test::StatesReached reached = run_played_stage(kPlayedEncounter, 3600);
    stage_overlay_test::expect_states_reached(reached, {{472, {1, 3}}, {473, {1}}, {475, {1}}, {477, {1}}});
}

}  // namespace section39_stage_run_test
