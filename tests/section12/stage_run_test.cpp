// Section 12 as the world brings it in: loaded into slot C from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by.
#include "../stage_overlays/stage_run.h"
#include "game/section03/object_creation.h"
#include "game/section12/floating_object.h"
#include "game/section12/kind_table.h"
#include "game/section12/plates_and_risers.h"
#include "game/section12/switches.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace section12_stage_run_test {

using namespace game::section12;

// The kinds whose descriptors name a spawn routine of the overlay that makes them at the start. The
// ground-enemy family's spawn routine is named by no descriptor, kind 583 has none, and kind 582
// is made only once flag 78 is set.
const std::vector<std::int16_t> kSpawned{489, 497, 498, 499, 500, 559, 560, 561};

class Section12StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section12StageRunTest()
        : stage_overlay_test::StageRunTest(velm_section12_definition(),
                                           {.lists = {{kPlateList, 489},
                                                      {kGroupOneRiserList, 497},
                                                      {kGroupTwoRiserList, 498},
                                                      {kSliderList, 499},
                                                      {kFlagObjectList, 500},
                                                      {kFloatingList, 559},
                                                      {kFirstSwitchList, 560},
                                                      {kSecondSwitchList, 561},
                                                      // The world's lists of the plate's child and
                                                      // effect: a kind no spawn point names.
                                                      {game::section03::kPlateChildList, 356},
                                                      {game::section03::kPlateEffectList, 356}},
                                            .sprite_scripts = {},
                                            .jump_tables = {},
                                            .slot = stage_overlay_test::kStageSlotC}) {}
};

TEST_F(Section12StageRunTest, LoadsIntoSlotCSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kFloatingList + 2), 559u) << "the overlay's data came with it";
}

TEST_F(Section12StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 600);
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        ADD_FAILURE() << "kind " << store.first << " at 0x" << std::hex << store.second << " has no term";
    }
}

}  // namespace section12_stage_run_test
