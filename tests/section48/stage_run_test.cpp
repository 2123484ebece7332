// Section 48 as the world brings it in: loaded into slot C from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player, whose shots strike the
// switches and break the breakable object.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "game/section48/addresses.h"
#include "game/section48/bobbing_objects.h"
#include "game/section48/breakable_and_movers.h"
#include "game/section48/hook_sites.h"
#include "game/section48/kind_table.h"
#include "game/section48/shared_routines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace section48_stage_run_test {

using namespace game::section48;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;
// Factors left unwatched: kRestingBobberFactor, kDeepBobberFactor. In this run their products take inputs (whole angles and
// counts, or a sum into a larger result) for which the double step rounds as the single one does,
// and the probe cannot tell the two apart there.

const std::vector<std::int16_t> kSpawned{550, 551, 552, 553, 554, 555, 569, 570, 571, 572, 573};
const stage_overlay_test::StatesReached kEveryState{{550, {1, 100}}, {551, {1}},     {552, {1}},      {553, {1}},
                                                    {554, {1}},      {555, {1, 10}}, {569, {1, 100}}, {570, {1, 100}},
                                                    {571, {1}},      {572, {1}},     {573, {1}}};
// The played runs take them in two halves, to keep each run short: the bobbing objects with their
// switch, and the breakable object with the movers and theirs.
const std::vector<std::int16_t> kBobbers{550, 551, 552, 553, 554, 571};
const std::vector<std::int16_t> kMoversAndBreakable{572, 573, 555, 569, 570};

// The lists name the animation the switches play when struck.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kFlagBobberList, 550},
                      {kBobberList, 551},
                      {kFlagSwitchList, 552, 1},
                      {kRestingBobberList, 553},
                      {kSecondRestingBobberList, 554},
                      {kBreakableList, 555},
                      {kNorthMoverList, 569},
                      {kSouthMoverList, 570},
                      {kDeepBobberList, 571},
                      {kNorthSwitchList, 572, 1},
                      {kSouthSwitchList, 573, 1}},
            .sprite_scripts = {kFlagSwitchScript, kFlagSwitchStruckScript, kBreakableScript, kMoverSwitchScript,
                               kMoverSwitchStruckScript},
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotC,
            .doubles = {{kFlagBobberFactor, 0.0174532925199, factor},
                        {kBobberFactor, 0.0174532925199, factor},
                        {kRestingBobberFactor, 0.0174532925199},
                        {kDeepBobberFactor, 0.0174532925199}}};
}

const std::vector<std::uint32_t> kEverySite{VELM_SECTION48_HOOK_SITES(VELM_HOOK_SITE_KEY)};

class Section48StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section48StageRunTest() : stage_overlay_test::StageRunTest(velm_section48_definition(), overlay_data()) {}
};

class Section48PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section48PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section48_definition(), overlay_data(), World::Played) {}
};

TEST_F(Section48StageRunTest, LoadsIntoSlotCSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kSouthSwitchList + 2), 573u) << "the overlay's data came with it";
}

TEST_F(Section48StageRunTest, EveryAddressOfTheKindTableResolvesToItsRoutineOnceLoaded) {
    struct Expected {
        std::int16_t kind;
        guest_func spawn;
        guest_func behaviour;
        guest_func contact;
    };
    const Expected expected[] = {
        {550, velm_s48_8023D6D0, velm_s48_8023D85C, velm_do_nothing},
        {551, velm_s48_8023D8B0, velm_s48_8023D938, velm_do_nothing},
        {552, velm_s48_8023DA0C, velm_s48_8023DBBC, velm_s48_8023DB14},
        {553, velm_s48_8023DBC4, velm_s48_8023DCCC, velm_do_nothing},
        {554, velm_s48_8023DC44, velm_s48_8023DCCC, velm_do_nothing},
        {555, velm_s48_8023DDE4, velm_s48_8023DF70, velm_enemy_contact_standard},
        {569, velm_s48_8023DFC4, velm_s48_8023E178, velm_do_nothing},
        {570, velm_s48_8023DFC4, velm_s48_8023E178, velm_do_nothing},
        {571, velm_s48_8023E1CC, velm_s48_8023E254, velm_do_nothing},
        {572, velm_s48_8023E328, velm_s48_8023E514, velm_s48_8023E420},
        {573, velm_s48_8023E328, velm_s48_8023E514, velm_s48_8023E420},
    };
    install_cartridge({550});
    remove_overlay_functions();
    load_area();
    const auto& kinds = velm_section48_definition().object_kinds;
    ASSERT_EQ(kinds.size(), std::size(expected));
    for (const Expected& e : expected) {
        const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                       [&](const game::ObjectKindRoutines& r) { return r.kind == e.kind; });
        ASSERT_NE(kind, kinds.end()) << e.kind;
        EXPECT_EQ(runtime::g_function_map.find(kind->spawn), e.spawn) << e.kind;
        EXPECT_EQ(runtime::g_function_map.find(kind->per_frame), e.behaviour) << e.kind;
        EXPECT_EQ(runtime::g_function_map.find(kind->contact), e.contact) << e.kind;
    }
}

TEST(Section48Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section48_definition());
}

// The thin world's hits (code 1 at tick 50) strike every switch: flag 117 starts kind 550 and the
// movers travel; the last quarter's defeats break the breakable object.
TEST_F(Section48StageRunTest, EveryStateOfEverySpawnedKindIsReached) {
    stage_overlay_test::expect_states_reached(run_state_road(kSpawned, 400), kEveryState);
}

TEST_F(Section48StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    stage_overlay_test::expect_a_term_at_every_site(run_unreviewed_store_road(kSpawned, 600), kEverySite, {});
}

// The player's shots strike the switch, which sets kind 550 bobbing.
TEST_F(Section48PlayedStageTest, PlaysTheBobbingObjectsAndTheirSwitch) {
    const stage_overlay_test::StatesReached reached = run_played_stage(kBobbers, 2400);
    stage_overlay_test::expect_states_reached(
        reached, {{550, {1, 100}}, {551, {1}}, {552, {1}}, {553, {1}}, {554, {1}}, {571, {1}}});
}

// The player's shots strike the movers' switches, which start their movers, and break the
// breakable object.
TEST_F(Section48PlayedStageTest, PlaysTheMoversTheirSwitchesAndTheBreakableObject) {
    const stage_overlay_test::StatesReached reached = run_played_stage(kMoversAndBreakable, 2400);
    stage_overlay_test::expect_states_reached(
        reached, {{555, {1, 10}}, {569, {1, 100}}, {570, {1, 100}}, {572, {1}}, {573, {1}}});
}

// The recorded floats whose start is left open on this stage (their value at u = 1 holds on every
// tick): the bobbing heights, waves of a work counter evaluated in double precision one step back,
// which miss what the game formed with its own single-precision sine by some units in the last
// place, and which on an object's first bobbing tick start from its spawn height, not on its sine.
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{{550, site::kFlagBobberHeightSite},
                                                                 {551, site::kBobberHeightSite},
                                                                 {553, site::kRestingBobberHeightSite},
                                                                 {554, site::kRestingBobberHeightSite},
                                                                 {571, site::kDeepBobberHeightSite}};

// Every enemy of the played stage recorded by the native enemy layer on each of its ticks, each
// recorded float on the tick's values at u = 0 and u = 1.
// Presented at 144 Hz between the ticks too, every recorded enemy's x, y, z and yaw keep to the way
// from one tick's value to the next (presented_frames.h).
TEST_F(Section48PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, kBobbers, 2400);
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
    frames.expect_paths_hold(kStartsLeftOpen);
}

TEST_F(Section48PlayedStageTest, TheNativeEnemyLayerHasATermForEveryStoreThePlayedStageMeets) {
    stage_overlay_test::expect_a_term_at_every_site(run_played_unreviewed_store_road(kBobbers, 2400), kEverySite, {});
}

}  // namespace section48_stage_run_test
