// Section 33 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, the creature, its companion and the decoration spawned from the area's list,
// and 600 ticks on the real object library. (The played stage's world holds six animations per
// part; the creature plays thirteen, so it is not played there.)
#include "../stage_overlays/stage_run.h"
#include "game/section33/addresses.h"
#include "game/section33/creature.h"
#include "game/section33/faller.h"
#include "game/section33/guard.h"
#include "game/section33/props.h"
#include "game/section33/shots.h"
#include "game/section33/spinners.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace section33_stage_run_test {

using namespace game::section33;

// Each list makes the one kind its name says (cartridge data).
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kCreatureList, 399},
                      {kCompanionList, 400},
                      {kGuardList, 401},
                      {kAimedShotList, 402},
                      {kFallerList, 403},
                      {kImpactList, 404},
                      {kSpinnerList, 405},
                      {kTrailList, 406},
                      {kFanShotList, 407},
                      {kEndingList, 408},
                      {kDecorationList, 409}},
            .sprite_scripts = {kBodyScript, kAttackBodyScript, kHealthScriptHigh, kHealthScriptMiddle, kHealthScriptLow,
                               kHitScriptHigh, kHitScriptMiddle, kHitScriptLow, kCrownScript, kChangeScript,
                               kMouthScript, kCounterScript, kDecorationScript},
            .jump_tables = {{kStateTable, 10}},
            .doubles = {{kFanIndexLimit, 6.5},
                        {kHitScriptHighAbove, 14.0},
                        {kHitScriptMiddleAbove, 7.0},
                        {kPulseFactor, 3.14159265358979 / 180.0},
                        {kPulseAmplitude, 0.3},
                        {kPulseBaseBelow, 1.0},
                        {kPulseBaseAbove, 1.0},
                        {kFallerShrinkStep, 0.05},
                        {kFallerSinkStep, 0.05},
                        {kRingAngleFactor, 3.14159265358979 / 180.0},
                        {kNearAngleFactor, 3.14159265358979 / 180.0},
                        {kFallerGrowStep, 0.05},
                        {kStretchFactor, 0.3},
                        {kStretchShrinkFactor, 0.2},
                        {kRoamShrinkStep, 0.05},
                        {kRoamEndScale, 0.1},
                        {kTrailScaleFactor, 0.8},
                        {kFanScaleFactor, 0.05},
                        {kFanScaleBaseBelow, 1.0},
                        {kFanScaleBaseAbove, 1.0},
                        {kFanEasing, 0.3}}};
}

class Section33StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section33StageRunTest() : stage_overlay_test::StageRunTest(velm_section33_definition(), overlay_data()) {}
};

TEST_F(Section33StageRunTest, LoadsIntoSlotASpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage({399, 400, 409});
    EXPECT_EQ(mem.u16(kCreatureList + 2), 399u) << "the overlay's data came with it";
}

}  // namespace section33_stage_run_test
