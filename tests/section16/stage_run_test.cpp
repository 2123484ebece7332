// Section 16 as the world brings it in: loaded into slot B from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/played_store_roads.h"
#include "game/section01/game_state.h"
#include "game/section16/addresses.h"
#include "game/section16/circling_creature.h"
#include "game/section16/event_props.h"
#include "game/section16/ferry.h"
#include "game/section16/hook_sites.h"
#include "game/section16/hovering_creatures.h"
#include "game/section16/mounted_shooter.h"
#include "game/section16/proximity_gate.h"
#include "game/section16/small_kinds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace section16_stage_run_test {

using namespace game::section16;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;
// Factors left unwatched: kKind368YawFactor. In this run their products take inputs (whole angles and
// counts, or a sum into a larger result) for which the double step rounds as the single one does,
// and the probe cannot tell the two apart there.

// The kinds placed at spawn points; the shots and the shooter's part come from other objects.
const std::vector<std::int16_t> kSpawned{325, 366, 367, 368, 382, 385, 386, 392, 398, 512, 584};

// Every state each kind's routines name. State 2 of kind 368: no routine of the section enters
// it. Kinds 367 and 392 never read their state word.
const stage_overlay_test::StatesReached kEveryState{
    {325, {1}},     {366, {1, 2, 3, 10}}, {367, {1}},     {368, {1, 3, 4, 10}}, {369, {1, 10}},
    {382, {1, 10}}, {383, {1}},           {384, {1, 10}}, {385, {1, 2}},        {386, {1, 100}},
    {392, {1}},     {398, {1, 10}},       {512, {1}},     {584, {1, 2, 3}}};

stage_overlay_test::StatesReached only(const std::vector<std::int16_t>& kinds) {
    stage_overlay_test::StatesReached states;
    for (const std::int16_t kind : kinds) {
        states[kind] = kEveryState.at(kind);
    }
    return states;
}

// Which kinds the lists create is cartridge data: the creatures' shot is kind 369, the shooter's
// part and shot kinds 383 and 384. The lists name the animation slots each kind sets, as their
// room in the data allows.
stage_overlay_test::OverlayData overlay_data() {
    return {
        .lists = {{kKind325List, 325},
                  {kKind512List, 512},
                  {kKind366List, 366},
                  {kKind367List, 367},
                  {kKind368List, 368, 1},
                  {kCreatureShotList, 369},
                  {kKind382List, 382, 1},
                  {kAttachedPartList, 383},
                  {kShooterShotList, 384, 1},
                  {kKind385List, 385, 1},
                  {kKind386List, 386},
                  {kKind392List, 392, 1},
                  {kKind584List, 584, 1},
                  {kKind398List, 398, 3}},
        .sprite_scripts = {kWalkerScript, kFerryScript, kShooterIdleScript, kShooterAlertScript, kLargePropScript,
                           kGateScript, kGateSealedScript, kCirclerScripts[0], kCirclerScripts[1], kCirclerScripts[2]},
        .jump_tables = {{kKind368StateTable, 10}},
        .slot = stage_overlay_test::kStageSlotB};
}

// The doubles of the played run, values chosen for it: the ferry arrives within a unit per unit of
// its speed and turns by its whole difference; the creatures' down state tilts and turns by half;
// the prop grows and shrinks by a degree's radians; the circler's rate decays by half.
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    constexpr double kDegree = 3.14159265358979323846 / 180.0;
    data.doubles = {{kFerryArrivalTolerance, 1.0, factor}, {kFerryTurnFactor, 1.0, factor},
                    {kKind366TiltFactor, 0.5, factor},     {kKind366YawFactor, 0.5, factor},
                    {kKind368TiltFactor, 0.5, factor},     {kKind368YawFactor, 0.5},
                    {kGrowRadians, kDegree, factor},       {kShrinkRadians, kDegree, factor},
                    {kCirclerDecay, 0.5, factor},          {kCirclerRadians, kDegree, factor}};
    return data;
}

class Section16StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section16StageRunTest() : stage_overlay_test::StageRunTest(velm_section16_definition(), overlay_data()) {}
};

class Section16PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section16PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section16_definition(), played_overlay_data(), World::Played) {}
};

TEST_F(Section16StageRunTest, LoadsIntoSlotBSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind398List + 2), 398u) << "the overlay's data came with it";
}

TEST_F(Section16StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road(kSpawned, 1200)), 0u);
}

TEST_F(Section16StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    stage_overlay_test::expect_a_term_at_every_store(run_unreviewed_store_road(kSpawned, 1200));
}

// The world of the state road: the player among the kinds, then off beyond the gates' and the
// shooters' reach and back, flag 96 set a while in (so that the large prop takes its later
// arrangement), and the player's shot hitting every object now and then.
class Section16StateRoadTest : public Section16StageRunTest {
protected:
    static constexpr PlayerStop kPlayerStops[] = {{0, 150.0f, 0.0f}, {300, 150.0f, -2500.0f}, {500, 250.0f, 100.0f}};
    static constexpr int kHits[] = {150, 560, 600, 640, 1000};
    void stage(int t) {
        if (t == 400) {
            call(velm_event_flag_set, {game::section16::kPropEventFlag});
        }
        walk_and_shoot(t, kPlayerStops, kHits);
    }
};

// The thin world brings the large prop its event and the creatures, shooters and circler their
// last hit points; its animations never end, so the gate here is the sealed one, and the shots of
// the creatures, which fire only at a player in front of them, play in the played runs below.
TEST_F(Section16StateRoadTest, EveryStateOfTheSpawnedKindsIsReachedButTheGatesAndShots) {
    spawn_values[10].extra = 1;
    const stage_overlay_test::StatesReached reached = run_state_road(kSpawned, 1200, [&](int t) { stage(t); });
    stage_overlay_test::StatesReached expected = only({325, 366, 367, 368, 382, 383, 384, 385, 392, 398, 512});
    expected[386] = {1};
    expected[584] = {3};
    stage_overlay_test::expect_states_reached(reached, expected);
}

TEST_F(Section16PlayedStageTest, PlaysTheCreaturesAndTheirShotsOnTheRealObjectLibrary) {
    const stage_overlay_test::StatesReached reached = run_played_stage({366, 368, 382}, 1800, {}, {369, 383, 384});
    stage_overlay_test::expect_states_reached(reached, only({366, 368, 369, 382, 383, 384}));
}

// The hidden prop's reveal comes from item 31 used beside it; the large prop's event and the
// circler's fall come on the state road above.
TEST_F(Section16PlayedStageTest, PlaysTheSmallKindsThePropsAndTheCirclerOnTheRealObjectLibrary) {
    const stage_overlay_test::StatesReached reached = run_played_stage({325, 367, 392, 385, 386, 398}, 1800, {{31}});
    stage_overlay_test::StatesReached expected = only({325, 367, 392, 386});
    expected[385] = {1};
    expected[398] = {1};
    stage_overlay_test::expect_states_reached(reached, expected);
}

TEST_F(Section16PlayedStageTest, PlaysTheFerryAndTheGatesOnTheRealObjectLibrary) {
    spawn_values[2].extra = 1;
    const stage_overlay_test::StatesReached reached = run_played_stage({512, 584, 584}, 1800);
    stage_overlay_test::expect_states_reached(reached, only({512, 584}));
}

// A played set-up of the section: the kinds spawned, those other objects bring, the items the party
// holds.
struct PlayedSetUp {
    const char* name;
    std::vector<std::int16_t> spawned;
    std::vector<std::int16_t> later;
    std::vector<stage_overlay_test::ItemUse> items;
};

const std::vector<PlayedSetUp> kPlayedSetUps{{"Creatures", {366, 368, 382}, {369, 383, 384}, {}},
                                             {"SmallKindsAndProps", {325, 367, 392, 385, 386, 398}, {}, {{31}}},
                                             {"FerryAndGates", {512, 584}, {}, {}}};

// One played set-up in a fixture of its own, so that the section's rows and sites can be checked
// over the set-ups together.
class PlayedSetUpRun : public Section16PlayedStageTest {
public:
    void TestBody() override {}
    stage_overlay_test::StoreRowRoad rows(const PlayedSetUp& s) {
        return run_played_store_row_road(s.spawned, 1800, s.items, s.later);
    }
    stage_overlay_test::UnreviewedStores stores(const PlayedSetUp& s) {
        return run_played_unreviewed_store_road(s.spawned, 1800, s.items, s.later);
    }
    void recorded(stage_overlay_test::RecordedTickCheck& check, const PlayedSetUp& s) {
        run_recorded_played_stage(check, s.spawned, 600, s.items, s.later);
    }
};

// The rows and sites the played set-ups never meet: kind 368's wander (state 2, which no routine of
// the section enters); kind 366's turns and recoils of its wander, which run only after 30 frames
// of wandering unseen, and the played player comes within its 800 sooner; the ferry's turns, which
// only a player standing on its deck at its very height starts; and the circler's fall, beyond the
// played player's reach (the state road above brings it down).
const std::set<std::uint32_t> kRowsNeverMet{site::kHoverWanderTurnSite, site::kHoverWanderRecoilSite,
                                            site::kLeaperWanderTurnSite, site::kLeaperWanderSpeedUpSite,
                                            site::kLeaperWanderRecoilSite};
const std::set<std::uint32_t> kSitesNeverMet{
    site::kHoverWanderTurnSite,     site::kHoverWanderRecoilSite,  site::kLeaperWanderTurnSite,
    site::kLeaperWanderSpeedUpSite, site::kLeaperWanderRecoilSite, site::kLeaperWanderYawSite,
    site::kFerryHalfTurnSite,       site::kFerryTurnSite,          site::kCirclerDecaySite};

TEST(Section16PlayedStoreRoads, EveryStoreRowIsMetAndLandsWhereItSays) {
    stage_overlay_test::expect_rows_met_over_set_ups(
        kPlayedSetUps, [](const PlayedSetUp& s) { return PlayedSetUpRun{}.rows(s); }, kRowsNeverMet);
}

TEST(Section16PlayedStoreRoads, TheNativeEnemyLayerHasATermAtEverySiteTheSetUpsMeet) {
    stage_overlay_test::expect_a_term_at_every_site_over_set_ups(
        kPlayedSetUps, [](const PlayedSetUp& s) { return PlayedSetUpRun{}.stores(s); },
        {VELM_SECTION16_HOOK_SITES(VELM_HOOK_SITE_KEY)}, kSitesNeverMet);
}

// Every enemy of each played set-up recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1. The circler's place on its circle is left
// open at its start: the game takes its own single-precision sine and cosine of the angle, which the
// term's double-precision ones miss by a few units in the last place, and on its first tick the
// circler jumps from its spawn point onto the circle.
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{{398, site::kCirclerXSite},
                                                                 {398, site::kCirclerZSite}};

class Section16RecordedStageTest : public PlayedSetUpRun, public ::testing::WithParamInterface<PlayedSetUp> {};

TEST_P(Section16RecordedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    recorded(check, GetParam());
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
}

INSTANTIATE_TEST_SUITE_P(PlayedSetUps, Section16RecordedStageTest, ::testing::ValuesIn(kPlayedSetUps),
                         [](const ::testing::TestParamInfo<PlayedSetUp>& info) {
                             return std::string{info.param.name};
                         });

}  // namespace section16_stage_run_test
