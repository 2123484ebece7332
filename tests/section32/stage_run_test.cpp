// Section 32 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, its translated kinds spawned from the area's list, and 600 ticks with the
// player close by; and the stage played on the real object library with the scripted player.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/played_store_roads.h"
#include "../stage_overlays/stage_run_world.h"
#include "game/section32/addresses.h"
#include "game/section32/child_spawner.h"
#include "game/section32/effect_objects.h"
#include "game/section32/followers.h"
#include "game/section32/held_child_walkers.h"
#include "game/section32/hook_sites.h"
#include "game/section32/hovering_flyers.h"
#include "game/section32/shared_routines.h"
#include "game/section32/swelling_walkers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace section32_stage_run_test {

using namespace game::section32;

// The kinds placed at spawn points; the others come as their children and bursts.
const std::vector<std::int16_t> kSpawned{287, 288, 283, 284, 293, 295};

// Every state each kind's routines name.
const stage_overlay_test::StatesReached kEveryState{{287, {1, 2, 3, 4, 10}}, {288, {1, 2, 10}}, {289, {1, 2, 3, 4, 10}},
                                                    {283, {1, 2, 3, 4, 10}}, {284, {1, 2, 10}}, {285, {1, 2}},
                                                    {286, {1, 2}},           {293, {1, 2, 3}},  {294, {1}},
                                                    {295, {1, 2, 3}},        {296, {1}}};

// The states of `kinds` of every state.
stage_overlay_test::StatesReached only(const std::vector<std::int16_t>& kinds) {
    stage_overlay_test::StatesReached states;
    for (const std::int16_t kind : kinds) {
        states[kind] = kEveryState.at(kind);
    }
    return states;
}

// Which kinds the lists create is cartridge data; here the spawner's child is the descending flyer,
// the walkers hold a follower that brings the other, and the bursts leave the one-shot effects. The
// lists name the animation slots each kind sets: the flyers', walkers' and swellers' two, the
// spawner's and the sentry's three, and the one of the followers and the effects.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kKind287List, 287, 2},
                      {kKind288List, 288, 3},
                      {kReleasedChildList, 289, 2},
                      {kKind283List, 283, 2},
                      {kKind284List, 284, 3},
                      {kHeldChildList, 285, 1},
                      {kFollowerChildList, 286, 1},
                      {kKind293List, 293, 2},
                      {kKind295List, 295, 2},
                      {kBurstList, 294, 1},
                      {kKind295BurstList, 296, 1}},
            .sprite_scripts = {kCalmScript, kAttackScript, kFollowerScript, kFlashScript, kSparkScript},
            .jump_tables = {{kKind287StateTable, 10}, {kKind289StateTable, 10}, {kKind283StateTable, 10}}};
}

class Section32StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section32StageRunTest() : stage_overlay_test::StageRunTest(velm_section32_definition(), overlay_data()) {}
};

class Section32PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section32PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section32_definition(), overlay_data(), World::Played) {}
};

// The world of the state road. The player starts among the kinds, walks off for a long stretch so
// that the wanderers roam and the holders let their children go, and comes back. The player's shot
// hits every object now and then, through the world's contact handling: three times while the
// player is back, which takes the three hit points of a kind that stayed in play.
class Section32StateRoadTest : public Section32StageRunTest {
protected:
    static constexpr PlayerStop kPlayerStops[] = {{0, 150.0f, 0.0f},
                                                  {200, 150.0f, -1500.0f},
                                                  {500, 250.0f, 100.0f},
                                                  {800, 150.0f, -1500.0f},
                                                  {950, 250.0f, 0.0f}};
    static constexpr int kHits[] = {150, 560, 600, 640, 1000};

    Section32StateRoadTest() { stage_overlay_test::let_angles_be_measured(mem); }

    void stage(int t) { walk_and_shoot(t, kPlayerStops, kHits); }
};

TEST_F(Section32StageRunTest, LoadsIntoSlotASpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind295List + 2), 295u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(285), 0u) << "the walkers' held followers";
}

TEST_F(Section32StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road(kSpawned, 1200)), 0u);
}

TEST_F(Section32StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 1200);
    stage_overlay_test::expect_a_term_at_every_store(found);
}

// The thin world's animations never reach the spawner's release frame, so it releases no flyer
// there: kind 289 plays in the played runs below.
TEST_F(Section32StateRoadTest, EveryStateOfEverySpawnedKindIsReached) {
    const stage_overlay_test::StatesReached reached = run_state_road(kSpawned, 1200, [&](int t) { stage(t); });
    stage_overlay_test::expect_states_reached(reached, only({287, 288, 283, 284, 285, 286, 293, 294, 295, 296}));
}

// The section's kinds over three played runs: the flyer and the sentry with its held follower; the
// spawner with the flyers it releases; then the walkers with their followers, and the swellers with
// what their bursts bring.
TEST_F(Section32PlayedStageTest, PlaysTheFlyerAndTheSentryOnTheRealObjectLibrary) {
    const stage_overlay_test::StatesReached reached = run_played_stage({287, 284}, 3600);
    stage_overlay_test::expect_states_reached(reached, only({287, 284, 285, 286}));
}

TEST_F(Section32PlayedStageTest, PlaysTheSpawnerAndTheFlyersItReleasesOnTheRealObjectLibrary) {
    const stage_overlay_test::StatesReached reached = run_played_stage({288}, 3600, {}, {289});
    stage_overlay_test::expect_states_reached(reached, only({288, 289}));
}

TEST_F(Section32PlayedStageTest, PlaysTheWalkersTheirFollowersAndTheBurstsOnTheRealObjectLibrary) {
    const stage_overlay_test::StatesReached reached = run_played_stage({283, 293, 295}, 3600, {}, {285, 286, 294, 296});
    stage_overlay_test::expect_states_reached(reached, only({283, 285, 286, 293, 294, 295, 296}));
}

// Every enemy of each played set-up recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1.
struct RecordedSetUp {
    const char* name;
    std::vector<std::int16_t> spawned;
    std::vector<std::int16_t> later;
};

// The played set-ups.
const std::vector<RecordedSetUp> kPlayedSetUps{{"FlyerAndSentry", {287, 284}, {}},
                                               {"Spawner", {288}, {289}},
                                               {"WalkersAndSwellers", {283, 293, 295}, {285, 286, 294, 296}}};

// The kinds each set-up moves between ticks.
const std::map<std::string, std::set<std::int16_t>> kMovedBy{
    {"FlyerAndSentry", {284, 285, 287}}, {"Spawner", {289}}, {"WalkersAndSwellers", {283, 285, 286, 293, 295, 296}}};

// The recorded floats whose start is left open (their value at u = 1 holds on every tick): the
// flyers' clamped height ramp starts on a flyer's first tick from the height its set-up gives,
// not from the word its creation left.
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{{287, site::kFlyerWanderHeightSite},
                                                                 {289, site::kSinkerTurnHeightSite}};

class Section32RecordedStageTest : public Section32PlayedStageTest,
                                   public ::testing::WithParamInterface<RecordedSetUp> {};

TEST_P(Section32RecordedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, GetParam().spawned, 600, {}, GetParam().later);
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
    frames.expect_paths_hold(kStartsLeftOpen, kMovedBy.at(GetParam().name),
                             stage_overlay_test::kinds_moved_over_set_ups(kMovedBy));
}

INSTANTIATE_TEST_SUITE_P(PlayedSetUps, Section32RecordedStageTest, ::testing::ValuesIn(kPlayedSetUps),
                         [](const ::testing::TestParamInfo<RecordedSetUp>& info) {
                             return std::string{info.param.name};
                         });

// One played set-up of kPlayedSetUps in a fixture of its own, so that the section's rows and
// sites can be checked over the three set-ups together.
class PlayedSetUpRun : public Section32PlayedStageTest {
public:
    void TestBody() override {}
    stage_overlay_test::StoreRowRoad rows(const RecordedSetUp& s) {
        return run_played_store_row_road(s.spawned, 3600, {}, s.later);
    }
    stage_overlay_test::UnreviewedStores stores(const RecordedSetUp& s) {
        return run_played_unreviewed_store_road(s.spawned, 3600, {}, s.later);
    }
};

// Every store row of the section met in one of the played set-ups at least, each landing where it
// says in every set-up that meets it.
TEST(Section32PlayedStoreRoads, EveryStoreRowIsMetAndLandsWhereItSays) {
    stage_overlay_test::expect_rows_met_over_set_ups(
        kPlayedSetUps, [](const RecordedSetUp& s) { return PlayedSetUpRun{}.rows(s); }, {});
}

// The sites no played set-up meets: the flyers' hover cleared under a ceiling (kinds 287 and 289
// in each state but the defeat), as the played room has none.
const std::set<std::uint32_t> kSitesNeverMet{
    site::kFlyerWanderClearSite,  site::kFlyerTurnClearSite,  site::kFlyerEngageClearSite, site::kFlyerSpinClearSite,
    site::kSinkerWanderClearSite, site::kSinkerTurnClearSite, site::kSinkerEngageClearSite};

// Every other equation-hook site met in one of the played set-ups, each with its native term.
TEST(Section32PlayedStoreRoads, TheNativeEnemyLayerHasATermAtEverySiteTheSetUpsMeet) {
    stage_overlay_test::expect_a_term_at_every_site_over_set_ups(
        kPlayedSetUps, [](const RecordedSetUp& s) { return PlayedSetUpRun{}.stores(s); },
        {VELM_SECTION32_HOOK_SITES(VELM_HOOK_SITE_KEY)}, kSitesNeverMet);
}

}  // namespace section32_stage_run_test
