// Section 37 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, the creature spawned from the area's list, and 600 ticks on the real object
// library, every routine reached a translated one.
#include "../stage_overlays/stage_run.h"
#include "game/section37/addresses.h"
#include "game/section37/alternate_body_state.h"
#include "game/section37/back_parts.h"
#include "game/section37/creature.h"
#include "game/section37/decoy_sweep.h"
#include "game/section37/defeat_effect.h"
#include "game/section37/rider.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace section37_stage_run_test {

using namespace game::section37;

constexpr double kDegrees = 3.14159265358979 / 180.0;

// Which kinds the lists create is cartridge data: here each list makes the kind the creature's
// code expects of it.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kCreatureList, 446, 5},
                      {kRiderList, 451, 1},
                      {kBackEffectList, 450, 1},
                      {kGrowthList, 449, 1},
                      {kMissileList, 448, 1},
                      {kAlternateBodyList, 447, 3},
                      {kDecoyList, 452, 1},
                      {kDefeatEffectList, 453, 1}},
            .sprite_scripts = {kGrowthScript},
            .jump_tables = {{kStateTable, 10}},
            .doubles = {{kRiseFactor, kDegrees},
                        {kSinkFactor, kDegrees},
                        {kRiseAgainFactor, kDegrees},
                        {kHopFactor, kDegrees},
                        {kHopLandFactor, kDegrees},
                        {kRiderGrowTarget, 1.2},
                        {kRiderGrowFraction, 0.2},
                        {kRiderFallScale, 0.9},
                        {kRiderVanishLimit, 0.1},
                        {kRiderVanishStep, 0.05},
                        {kRiderVanishTarget, 2.0},
                        {kGrowthStep, 0.1},
                        {kGrowthLimit, 0.9},
                        {kMissileSpinFactor, 1.2},
                        {kDefeatEffectGrowFraction, 0.2},
                        {kDefeatEffectShrinkStep, 0.05},
                        {kDefeatEffectPartShrinkStep, 0.05}}};
}

class Section37StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section37StageRunTest() : stage_overlay_test::StageRunTest(velm_section37_definition(), overlay_data()) {}
};

TEST_F(Section37StageRunTest, LoadsIntoSlotASpawnsTheCreatureAndRuns600TicksOnTranslatedCode) {
    run_stage({446});
    EXPECT_EQ(mem.u16(kCreatureList + 2), 446u) << "the overlay's data came with it";
}

}  // namespace section37_stage_run_test
