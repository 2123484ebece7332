// Section 9 as the world brings it in: loaded into slot C from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "game/section01/game_state.h"
#include "game/section09/examinable.h"
#include "game/section09/hook_sites.h"
#include "game/section09/kind_table.h"
#include "game/section09/scenery.h"
#include "game/section09/shared_routines.h"
#include "game/section09/town_exit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace section09_stage_run_test {

using namespace game::section09;

// The kinds whose descriptors name a spawn routine of the overlay; kinds 545 and 546 share the
// spawn routines and lists of 521 and 541, and kind 587 needs flag 1.
const std::vector<std::int16_t> kSpawned{521, 541, 543, 590};

// The kinds of a run with event flag 1 set, and the states their routines name: the
// scenery keeps state 1 for its whole life, and so does the way out (kind 590) while it slides
// away and fades the screen.
const std::vector<std::int16_t> kSpawnedWithFlags{521, 541, 543, 587, 590};
const stage_overlay_test::StatesReached kEveryState{{521, {1}}, {541, {1}}, {543, {1}}, {587, {1}}, {590, {1}}};

// The lists name the animation slots each kind sets.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kScenery521List, 521},
                      {kScenery541List, 541},
                      {kKind543List, 543},
                      {kKind587List, 587, 1},
                      {kKind590List, 590}},
            .sprite_scripts = {},
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotC};
}

class Section09StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section09StageRunTest() : stage_overlay_test::StageRunTest(velm_section09_definition(), overlay_data()) {}
};

class Section09PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section09PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section09_definition(), overlay_data(), World::Played) {}
};

TEST_F(Section09StageRunTest, LoadsIntoSlotCSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind590List + 2), 590u) << "the overlay's data came with it";
}

TEST_F(Section09StageRunTest, EveryAddressOfTheKindTableResolvesToItsRoutineOnceLoaded) {
    struct Expected {
        std::int16_t kind;
        guest_func spawn;
        guest_func behaviour;
        guest_func contact;
    };
    const Expected expected[] = {
        {478, nullptr, velm_s9_8023D944, velm_do_nothing},
        {521, velm_s9_8023D6D0, velm_s9_8023D768, velm_do_nothing},
        {541, velm_s9_8023D7BC, velm_s9_8023D844, velm_do_nothing},
        {543, velm_s9_8023DA38, velm_s9_8023DB14, velm_do_nothing},
        {545, velm_s9_8023D6D0, velm_s9_8023D768, velm_do_nothing},
        {546, velm_s9_8023D7BC, velm_s9_8023D854, velm_do_nothing},
        {587, velm_s9_8023DBA4, velm_s9_8023DC78, velm_do_nothing},
        {590, velm_s9_8023DF90, velm_s9_8023E0B8, velm_s9_8023E010},
    };
    install_cartridge({521});
    remove_overlay_functions();
    load_area();
    const auto& kinds = velm_section09_definition().object_kinds;
    ASSERT_EQ(kinds.size(), std::size(expected));
    const auto resolved = [](std::uint32_t address) {
        return address == 0 ? nullptr : runtime::g_function_map.find(address);
    };
    for (const Expected& e : expected) {
        const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                       [&](const game::ObjectKindRoutines& r) { return r.kind == e.kind; });
        ASSERT_NE(kind, kinds.end()) << e.kind;
        EXPECT_EQ(resolved(kind->spawn), e.spawn) << e.kind;
        EXPECT_EQ(resolved(kind->per_frame), e.behaviour) << e.kind;
        EXPECT_EQ(resolved(kind->contact), e.contact) << e.kind;
    }
    // The examinable object's routines, which only its descriptor names.
    EXPECT_EQ(runtime::g_function_map.find(fn::velm_s9_8023DF3C), velm_s9_8023DF3C);
    EXPECT_EQ(runtime::g_function_map.find(fn::velm_s9_8023DD00), velm_s9_8023DD00);
    EXPECT_EQ(runtime::g_function_map.find(0x8023DDC8), velm_current_object_start_once);
}

TEST(Section09Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section09_definition());
}

TEST_F(Section09StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 600);
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        ADD_FAILURE() << "kind " << store.first << " at 0x" << std::hex << store.second << " has no term";
    }
}

// Kind 587 is made only while event flag 1 is set, and the way out answers a touch once flag 126
// is set. Kinds 545 and 546 share the spawn routines and lists of 521 and 541, which in this
// area's cartridge make objects of those two kinds, so no object of 545 or 546 exists here; enemy
// kind 478 has no spawn routine, and the examinable object no kind number of this table.
TEST_F(Section09StageRunTest, EveryStateOfEverySpawnedKindIsReached) {
    const stage_overlay_test::StatesReached reached = run_state_road(kSpawnedWithFlags, 400, [&](int t) {
        if (t == 0) {
            call(velm_event_flag_set, {1});
        } else if (t == 1) {
            call(velm_event_flag_set, {126});
        }
    });
    stage_overlay_test::expect_states_reached(reached, kEveryState);
}

// The stage's events have set flag 1 before the player comes, and flag 126 not yet: kind 587 is
// not made while 126 is set.
TEST_F(Section09PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryState) {
    call(velm_event_flag_set, {1});
    const stage_overlay_test::StatesReached reached = run_played_stage(kSpawnedWithFlags, 600);
    stage_overlay_test::expect_states_reached(reached, kEveryState);
}

// Every enemy of the played stage recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1.
TEST_F(Section09PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    call(velm_event_flag_set, {1});
    stage_overlay_test::RecordedTickCheck check;
    run_recorded_played_stage(check, kSpawnedWithFlags, 600);
    stage_overlay_test::expect_recorded_ticks_hold(check);
}

// Every store the played stage meets has its native term. With flag 126 set the way out (kind 590)
// answers the player's touch, which comes once the player has visited the scenery: it slides away
// and counts its slide down (0x8023E138), the section's one equation-hook site. The stage of the
// case above, before that flag, meets no store at all.
TEST_F(Section09PlayedStageTest, TheNativeEnemyLayerHasATermForTheWayOutsSlide) {
    call(velm_event_flag_set, {1});
    call(velm_event_flag_set, {126});
    const stage_overlay_test::UnreviewedStores found = run_played_unreviewed_store_road(kSpawned, 2400);
    stage_overlay_test::expect_a_term_at_every_store(found);
    EXPECT_EQ(found.met.count({590, site::kExitCountdownSite}), 1u);
}

}  // namespace section09_stage_run_test
