// Section 45 as the world brings it in: loaded into slot C from a synthetic cartridge by the
// spawner's set-up, its doors spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player, who walks up to every
// door and away again.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "game/section45/addresses.h"
#include "game/section45/animated_doors.h"
#include "game/section45/kind_table.h"
#include "game/section45/shared_routines.h"
#include "game/section45/sliding_doors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace section45_stage_run_test {

using namespace game::section45;

// Every door kind; kind 504 opens only while flag 43 is set.
const std::vector<std::int16_t> kSpawned{501, 502, 503, 504, 508, 509, 510};
const stage_overlay_test::StatesReached kEveryState{{501, {1, 2, 3}}, {502, {1, 2, 3}}, {503, {1, 2, 3}},
                                                    {504, {1, 2, 3}}, {508, {1, 2, 3}}, {509, {1, 2, 3}},
                                                    {510, {1, 2, 3}}};

// The lists name the two animations the animated doors play and the two resource entries they
// switch between, open and closed.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kSlidingDoorList, 501},
                      {kAnimatedDoorList, 502, 2, 2},
                      {kSecondAnimatedDoorList, 503, 2, 2},
                      {kFlagDoorList, 504, 2, 2},
                      {kSecondSlidingDoorList, 508},
                      {kThirdSlidingDoorList, 509},
                      {kFourthAnimatedDoorList, 510, 2, 2}},
            .sprite_scripts = {},
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotC};
}

class Section45StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section45StageRunTest() : stage_overlay_test::StageRunTest(velm_section45_definition(), overlay_data()) {
        call(velm_event_flag_set, {kFlagDoorFlag});
    }
};

class Section45PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section45PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section45_definition(), overlay_data(), World::Played) {
        call(velm_event_flag_set, {kFlagDoorFlag});
    }
};

TEST_F(Section45StageRunTest, LoadsIntoSlotCSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kFourthAnimatedDoorList + 2), 510u) << "the overlay's data came with it";
}

// After the load every routine the kind table names answers at its address with its own host
// function, and so does every further copy of a shared state routine.
TEST_F(Section45StageRunTest, EveryAddressOfTheKindTableResolvesToItsRoutineOnceLoaded) {
    struct Expected {
        std::int16_t kind;
        guest_func spawn;
        guest_func behaviour;
    };
    const Expected expected[] = {
        {501, velm_s45_8023D6D0, velm_s45_8023DA00}, {502, velm_s45_8023DA80, velm_s45_8023DD4C},
        {503, velm_s45_8023DDCC, velm_s45_8023E098}, {504, velm_s45_8023E118, velm_s45_8023E3F4},
        {508, velm_s45_8023E474, velm_s45_8023E7A4}, {509, velm_s45_8023E824, velm_s45_8023EB54},
        {510, velm_s45_8023EBD4, velm_s45_8023EEA0},
    };
    install_cartridge({501});
    remove_overlay_functions();
    load_area();
    const auto& kinds = velm_section45_definition().object_kinds;
    ASSERT_EQ(kinds.size(), std::size(expected));
    for (const Expected& e : expected) {
        const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                       [&](const game::ObjectKindRoutines& r) { return r.kind == e.kind; });
        ASSERT_NE(kind, kinds.end()) << e.kind;
        EXPECT_EQ(runtime::g_function_map.find(kind->spawn), e.spawn) << e.kind;
        EXPECT_EQ(runtime::g_function_map.find(kind->per_frame), e.behaviour) << e.kind;
        EXPECT_EQ(runtime::g_function_map.find(kind->contact), velm_do_nothing) << e.kind;
    }
    struct Copy {
        std::uint32_t address;
        guest_func routine;
    };
    const Copy copies[] = {{0x8023E5D0, velm_s45_8023D82C}, {0x8023EA98, velm_s45_8023D944},
                           {0x8023EAF8, velm_s45_8023D9A4}, {0x8023DFF4, velm_s45_8023DCA8},
                           {0x8023EE58, velm_s45_8023DD04}, {0x8023ECF4, velm_s45_8023DEEC}};
    for (const Copy& c : copies) {
        EXPECT_EQ(runtime::g_function_map.find(c.address), c.routine) << std::hex << c.address;
    }
}

TEST(Section45Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section45_definition());
}

// The doors are made with the player among them, so that one door of each kind is made open and
// one closed (the spawn points stand 100 units apart, the two of a kind 700): the player then walks
// far off, where every open door closes, and back, where every closed door opens. The thin world's
// animations never end, so each animated door closes or opens only once.
TEST_F(Section45StageRunTest, EveryStateOfEverySpawnedKindIsReached) {
    std::vector<std::int16_t> twice = kSpawned;
    twice.insert(twice.end(), kSpawned.begin(), kSpawned.end());
    const PlayerStop stops[] = {{0, 630.0f, 0.0f}, {60, 5000.0f, 5000.0f}, {120, 630.0f, 0.0f}};
    const stage_overlay_test::StatesReached reached =
        run_state_road(twice, 400, [&](int t) { walk_and_shoot(t, stops, {}); });
    stage_overlay_test::expect_states_reached(reached, kEveryState);
}

TEST_F(Section45PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryState) {
    const stage_overlay_test::StatesReached reached = run_played_stage(kSpawned, 2400);
    stage_overlay_test::expect_states_reached(reached, kEveryState);
}

// Every enemy of the played stage recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1.
// Presented at 144 Hz between the ticks too, every recorded enemy's x, y, z and yaw keep to the way
// from one tick's value to the next (presented_frames.h).
TEST_F(Section45PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, kSpawned, 600);
    stage_overlay_test::expect_recorded_ticks_hold(check);
    const std::set<std::int16_t> moved{501, 508, 509};
    frames.expect_paths_hold({}, moved, moved);
}

}  // namespace section45_stage_run_test
