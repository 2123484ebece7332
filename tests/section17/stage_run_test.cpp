// Section 17 as the world brings it in: loaded into slot C from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by.
#include "../stage_overlays/stage_run.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_kinds.h"
#include "game/section17/circling_swimmer.h"
#include "game/section17/darters.h"
#include "game/section17/flag94_target.h"
#include "game/section17/item_giver.h"
#include "game/section17/kind_table.h"
#include "game/section17/leaping_swimmer.h"
#include "game/section17/lift_and_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace section17_stage_run_test {

using namespace game::section17;

// The kinds spawned at the start: the object kinds by the spawn routines of their descriptors, and
// the enemy kinds by the routines the cartridge's descriptors name, which the kind table leaves to
// the cartridge and which are planted in their descriptors here.
const std::vector<std::int16_t> kSpawned{300, 305, 377, 378, 393, 78, 495, 578};

class Section17StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section17StageRunTest()
        : stage_overlay_test::StageRunTest(
              velm_section17_definition(),
              {.lists = {{kLeaperList, 300},
                         {kLeaperSegmentList, 301},
                         {kLeaperTailList, 302},
                         {kSplashList, 303},
                         {kLeapWarningList, 304},
                         {kCirclerList, 305},
                         {kCirclerSegmentList, 306},
                         {kCirclerTailList, 307},
                         {kOnePartDarterList, 377},
                         {kTwoPartDarterList, 378},
                         {kTargetList, 393},
                         {kLargeTargetList, 393},
                         {kGiverList, 78},
                         {kLiftList, 495},
                         {kBlockList, 578},
                         // The world's list of the giver's pickup: a kind no spawn point names.
                         {game::section03::kPickup117List, 301}},
               .sprite_scripts = {kWarningScript, kSplashScript, kOnePartScriptB, kTwoPartScriptB,
                                  kTwoPartScriptB + kThirdPartScriptOffset, kTargetScript},
               .jump_tables = {},
               .slot = stage_overlay_test::kStageSlotC}) {
        const std::pair<std::int16_t, std::uint32_t> spawns[] = {{300, fn::velm_s17_8023D6D0},
                                                                 {305, fn::velm_s17_8023E584},
                                                                 {377, fn::velm_s17_8023F004},
                                                                 {378, fn::velm_s17_8023F0DC},
                                                                 {393, fn::velm_s17_802402E8}};
        for (const auto& [kind, spawn] : spawns) {
            game::section03::velm_object_kind{mem, game::section03::object_kind_address(kind)}.spawn_routine = spawn;
        }
    }
};

TEST_F(Section17StageRunTest, LoadsIntoSlotCSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kLeaperList + 2), 300u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(301), 0u) << "the segments follow";
}

TEST_F(Section17StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 600);
    EXPECT_GT(found.stores, 0u);
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        ADD_FAILURE() << "kind " << store.first << " at 0x" << std::hex << store.second << " has no term";
    }
}

}  // namespace section17_stage_run_test
