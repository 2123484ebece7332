// Section 11 as the world brings it in: loaded into slot B from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by.
#include "../stage_overlays/stage_run.h"
#include "game/section11/addresses.h"
#include "game/section11/orbiting_creature.h"
#include "game/section11/splitting_family.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace section11_stage_run_test {

using namespace game::section11;

const std::vector<std::int16_t> kSpawned{318, 319, 308, 309, 310};

class Section11StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section11StageRunTest()
        : stage_overlay_test::StageRunTest(
              velm_section11_definition(),
              {.lists = {{kKind318List, 318},
                         {kKind319List, 319},
                         {kKind308List, 308},
                         {kKind309List, 309},
                         {kKind310List, 310}},
               .sprite_scripts = {kFamilyNormalScript, kFamilySplitScript, kKind308PartScript, kKind309EntranceScript,
                                  kKind309PartScript, 0x80230600, kOrbitDownScript2, 0x80230618, kOrbitDownScript3},
               .slot = stage_overlay_test::kStageSlotB}) {}
};

TEST_F(Section11StageRunTest, LoadsIntoSlotBSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind310List + 2), 310u) << "the overlay's data came with it";
}

// Every store the run meets has a native term but the family's wobble and kind 319's dive pitch
// and its copy, which the layer leaves to the game's own motion.
TEST_F(Section11StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreButTheWobbleAndTheDivePitch) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 1200);
    EXPECT_GT(found.stores, 0u);
    const std::set<std::uint32_t> left{0x8022F528, 0x8022E634, 0x8022E894};
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        EXPECT_EQ(left.count(store.second), 1u) << "kind " << store.first << std::hex << " site 0x" << store.second;
    }
}

}  // namespace section11_stage_run_test
