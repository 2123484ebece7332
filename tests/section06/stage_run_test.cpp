// Section 6 as the world brings it in: loaded into slot C from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by.
#include "../stage_overlays/stage_run.h"
#include "game/section03/object_creation.h"
#include "game/section06/enemy_pair.h"
#include "game/section06/flag_objects.h"
#include "game/section06/kind_table.h"
#include "game/section06/plate_and_lift.h"
#include "game/section06/shared_routines.h"
#include "game/section06/sinking_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace section06_stage_run_test {

using namespace game::section06;

// The kinds whose descriptors name a spawn routine of the overlay.
const std::vector<std::int16_t> kSpawned{519, 79, 513, 492, 496, 491, 490};

class Section06StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section06StageRunTest()
        : stage_overlay_test::StageRunTest(velm_section06_definition(),
                                           {.lists = {{kKind519List, 519},
                                                      {kKind79List, 79},
                                                      {kKind513List, 513},
                                                      {kKind492List, 492},
                                                      {kKind496List, 496},
                                                      {kKind491List, 491},
                                                      {kKind490List, 490},
                                                      // The world's lists of the plate's child and
                                                      // effect: a kind no spawn point names.
                                                      {game::section03::kPlateChildList, 358},
                                                      {game::section03::kPlateEffectList, 358}},
                                            .sprite_scripts = {kKind492Script, kKind496StandScript, kKind496FlagScript,
                                                               kEnemyRemainsScript, kEnemyPairScript},
                                            .slot = stage_overlay_test::kStageSlotC}) {}
};

TEST_F(Section06StageRunTest, LoadsIntoSlotCSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind513List + 2), 513u) << "the overlay's data came with it";
}

// After the load every routine the kind table names for these kinds answers at its address with
// its own host function, the shared ones included.
TEST_F(Section06StageRunTest, EveryAddressOfTheKindTableResolvesToItsRoutineOnceLoaded) {
    struct Expected {
        std::int16_t kind;
        guest_func spawn;
        guest_func behaviour;
    };
    const Expected expected[] = {{519, velm_s6_8023D6D0, velm_s6_8023D830},
                                 {79, velm_s6_8023D884, velm_s6_8023DCE4},
                                 {513, velm_s6_8023DD7C, velm_s6_8023DE34},
                                 {492, velm_s6_8023E9A0, velm_s6_8023EA4C}};
    install_cartridge({519});
    remove_overlay_functions();
    EXPECT_EQ(runtime::g_function_map.find(fn::velm_s6_8023DCE4), nullptr);
    load_area();
    for (const Expected& e : expected) {
        const auto kind = std::find_if(velm_section06_definition().object_kinds.begin(),
                                       velm_section06_definition().object_kinds.end(),
                                       [&](const game::ObjectKindRoutines& r) { return r.kind == e.kind; });
        ASSERT_NE(kind, velm_section06_definition().object_kinds.end()) << e.kind;
        EXPECT_EQ(runtime::g_function_map.find(kind->spawn), e.spawn) << e.kind;
        EXPECT_EQ(runtime::g_function_map.find(kind->per_frame), e.behaviour) << e.kind;
    }
    EXPECT_EQ(runtime::g_function_map.find(0x8023E348), velm_enemy_contact_standard) << "kind 357's contact";
    EXPECT_EQ(runtime::g_function_map.find(0x8023D9A0), velm_do_nothing) << "kind 79's empty contact";
}

TEST_F(Section06StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 600);
    EXPECT_GT(found.stores, 0u);
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        ADD_FAILURE() << "kind " << store.first << " at 0x" << std::hex << store.second << " has no term";
    }
}

}  // namespace section06_stage_run_test
