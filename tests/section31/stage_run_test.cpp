// Section 31 as the world brings it in: loaded into slot A from a synthetic cartridge by the
// spawner's set-up, its translated kinds spawned from the area's list, and 600 ticks with the
// player close by; and the stage played on the real object library with the scripted player.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/stage_run_world.h"
#include "game/section31/addresses.h"
#include "game/section31/biters.h"
#include "game/section31/crouching_charger.h"
#include "game/section31/droppers.h"
#include "game/section31/hook_sites.h"
#include "game/section31/jumping_glider.h"
#include "game/section31/shared_routines.h"
#include "game/section31/shooting_stand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace section31_stage_run_test {

using namespace game::section31;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

// Every kind of the section.
const std::vector<std::int16_t> kSpawned{269, 270, 271, 277, 278, 280, 281, 282};

// Every state each kind's routines name, which the state road and the played run both reach.
const stage_overlay_test::StatesReached kEveryState{
    {269, {1, 2, 10}},    {270, {1, 2, 10}},       {271, {1, 2, 10}},
    {277, {1, 2, 3, 10}}, {278, {1, 2, 3, 10}},    {279, {1, 2, 3, 4, 10}},
    {280, {1, 10}},       {281, {1, 2, 3, 4, 10}}, {282, {1, 2, 3, 4, 5, 10}}};

// The states of `kinds` of every state.
stage_overlay_test::StatesReached only(const std::vector<std::int16_t>& kinds) {
    stage_overlay_test::StatesReached states;
    for (const std::int16_t kind : kinds) {
        states[kind] = kEveryState.at(kind);
    }
    return states;
}

// The lists name the animation slots each kind sets: the biters' and the strafer's five, the
// glider's five, the crouching charger's four, the stand's three, the droppers' and the diver's two;
// and the hit-shape entries their mouths pick: walking, moving and biting (the glider only walks).
stage_overlay_test::OverlayData overlay_data() {
    return {
        .lists = {{kKind269List, 269, 2},
                  {kKind270List, 270, 2},
                  {kKind271List, 271, 2},
                  {kKind277List, 277, 5, 3},
                  {kKind278List, 278, 5, 3},
                  {kKind280List, 280, 3},
                  {kKind281List, 281, 4},
                  {kKind282List, 282, 5, 1},
                  {kKind280ShotList, 279, 5, 3}},
        .sprite_scripts = {kKind280StandScript, kKind280DefeatScript},
        .jump_tables = {
            {kKind279StateTable, 10}, {kKind281StateTable, 10}, {kKind282StateTable, 10}, {kKind282JumpStepTable, 7}}};
}

class Section31StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section31StageRunTest() : stage_overlay_test::StageRunTest(velm_section31_definition(), overlay_data()) {}
};

// The emerging biter's sizes (cartridge data): it grows past 1.2 toward 1.5 and settles back
// toward 1.0 until it is within 1.05.
const std::vector<stage_overlay_test::DoubleConstant> kEmergeSizes{
    {kEmergeRiseLimit, 1.2},    {kEmergeRiseTarget, 1.5},   {kEmergeRiseShare, 0.5, factor},
    {kEmergeSettleLimit, 1.05}, {kEmergeSettleTarget, 1.0}, {kEmergeSettleShare, 0.5, factor}};

// The doubles of the played run besides the emerging sizes: the biters and the strafer turn by a
// tenth of their drawn rate and shrink away by a tenth a tick down to a tenth; the diver's tilt
// eases back by a tenth, and in its defeat it narrows by a tenth a tick and stretches by a tenth
// until it is a tenth wide; the circling dropper speeds up by a hundredth of its facing.
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    data.doubles = kEmergeSizes;
    data.doubles.insert(data.doubles.end(), {{kBiterTurnFactor, 0.1, factor},
                                             {kBiterLastScale, 0.1},
                                             {kBiterShrinkShare, 0.1, factor},
                                             {kStraferPitchFactor, 0.1, factor},
                                             {kStraferLastScale, 0.1},
                                             {kStraferShrinkShare, 0.1, factor},
                                             {kDiverTiltReturn, 0.1, factor},
                                             {kDiverStretch, 0.1, factor},
                                             {kDiverSquash, 0.1, factor},
                                             {kCirclingSpeedFactor, 0.01, factor}});
    return data;
}

class Section31PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section31PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section31_definition(), played_overlay_data(), World::Played) {}
};

// The world of the state road. The player starts among the kinds, walks up to the strafer (within
// its 200), comes back, and then keeps far off for a long stretch, so that the crouching charger
// roams its full stretches instead of charging and its one-in-fifty pause draw comes up. The
// player's shot hits every object twice, through the world's contact handling, which takes a hit
// point: the biters and the strafer pursue once hurt. The hits keep clear of the common world's
// touches, whose hit flash would make the contact handling pass them over.
class Section31StateRoadTest : public Section31StageRunTest {
protected:
    static constexpr PlayerStop kPlayerStops[] = {
        {0, 150.0f, 0.0f}, {100, 400.0f, 100.0f}, {300, 150.0f, 0.0f}, {450, 150.0f, -1500.0f}, {850, 150.0f, 0.0f}};
    static constexpr int kHits[] = {130, 330};

    Section31StateRoadTest() {
        stage_overlay_test::let_angles_be_measured(mem);  // the kinds aim at the player
        for (const stage_overlay_test::DoubleConstant& size : kEmergeSizes) {
            mem.set_f64(size.address, size.value);
        }
    }

    void stage(int t) { walk_and_shoot(t, kPlayerStops, kHits); }
};

TEST_F(Section31StageRunTest, LoadsIntoSlotASpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind280List + 2), 280u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(279), 0u) << "the stand's shots, planted as emerging biters";
}

TEST_F(Section31StageRunTest, EachStoreRowNamesTheFieldItsOwnRoutineStoresTo) {
    EXPECT_GT(stage_overlay_test::expect_rows_met_to_land(run_store_row_road(kSpawned, 1200)), 0u);
}

TEST_F(Section31StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 1200);
    stage_overlay_test::expect_a_term_at_every_store(found);
}

TEST_F(Section31StateRoadTest, EveryStateOfEverySpawnedKindIsReached) {
    const stage_overlay_test::StatesReached reached = run_state_road(kSpawned, 1200, [&](int t) { stage(t); });
    stage_overlay_test::expect_states_reached(reached, kEveryState);
}

// The section's kinds over two played runs: the fliers and jumpers (two gliders, so that one is hit
// outside its jump attack and knocked back), then the biters, the strafer and the stand with its
// shots.
TEST_F(Section31PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryState) {
    const stage_overlay_test::StatesReached reached = run_played_stage({269, 270, 282, 271, 281, 282}, 3600);
    stage_overlay_test::expect_states_reached(reached, only({269, 270, 271, 281, 282}));
}

// The player shoots with the spinning shot, whose contact type 6 takes a hit point: the biters and
// the strafer pursue once hurt, and are down once their hit points are gone.
TEST_F(Section31PlayedStageTest, PlaysTheBitersAndTheStandOnTheRealObjectLibraryAndReachesEveryState) {
    played_weapon = stage_overlay_test::played_world::kSpinningShotItem;
    const stage_overlay_test::StatesReached reached = run_played_stage({277, 278, 280}, 3600, {}, {279});
    stage_overlay_test::expect_states_reached(reached, only({277, 278, 279, 280}));
}

// The straight shot strikes with contact type 7, which defeats the biters and the strafer outright:
// they go down without ever pursuing.
TEST_F(Section31PlayedStageTest, TheStraightShotDefeatsTheBitersOutright) {
    const stage_overlay_test::StatesReached reached = run_played_stage({277, 278, 280}, 3600, {}, {279});
    for (const std::int16_t kind : {277, 278, 279}) {
        EXPECT_EQ(reached.at(kind).count(10), 1u) << kind;
        EXPECT_EQ(reached.at(kind).count(3), 0u) << kind;
    }
}

// The recorded float whose start is left open on this stage (its value at u = 1 holds on every
// tick): kind 281's clamped scale term (0x802218D4) starts on its first tick from the scale its
// set-up gives, not from the word the spawn left.
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{{281, 0x802218D4}};

// Every enemy of the played stage recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1.
// Presented at 144 Hz between the ticks too, every recorded enemy's x, y, z and yaw keep to the way
// from one tick's value to the next (presented_frames.h).
TEST_F(Section31PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, {269, 270, 282, 271, 281, 282}, 600);
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
    frames.expect_paths_hold(kStartsLeftOpen);
}

TEST_F(Section31PlayedStageTest, EveryRecordedBiterAndTheStandGiveTheTicksValuesAtZeroAndOne) {
    played_weapon = stage_overlay_test::played_world::kSpinningShotItem;
    stage_overlay_test::RecordedTickCheck check;
    run_recorded_played_stage(check, {277, 278, 280}, 600, {}, {279});
    stage_overlay_test::expect_recorded_ticks_hold(check);
}

// The store rows and sites over the two played set-ups, each checking those in its own kinds'
// code: the biters', the strafer's and the stand's lies before the droppers' first routine, the
// fliers' and jumpers' from there on. The biters' set-up holds a second strafer, so that one
// touches the other as they strafe and recoils (0x8021ECAC); and its player shoots with the
// spinning shot, so that the biters pursue and, touched, back off (0x8021E1B4). No set-up meets
// the strafer's recoil in pursuit (0x8021F290): it comes only of a touch of another object, and
// none meets a strafer that pursues.
struct StoreRoadSetUp {
    const char* name;
    std::vector<std::int16_t> spawned;
    std::vector<std::int16_t> later;
    std::int32_t weapon;
    bool biters;  // the set-up of the code before the droppers'
    std::set<std::uint32_t> never_met;
};

void PrintTo(const StoreRoadSetUp& s, std::ostream* os) { *os << s.name; }

class Section31StoreRoadTest : public Section31PlayedStageTest, public ::testing::WithParamInterface<StoreRoadSetUp> {
protected:
    Section31StoreRoadTest() { played_weapon = GetParam().weapon; }

    // The addresses of the set-up's rows and sites it cannot meet: those of the other set-up's
    // kinds, and those it names.
    std::set<std::uint32_t> never_met(const std::vector<std::uint32_t>& addresses) const {
        std::set<std::uint32_t> named = GetParam().never_met;
        for (const std::uint32_t at : addresses) {
            if ((at < fn::velm_s31_k269_hover) != GetParam().biters) {
                named.insert(at);
            }
        }
        return named;
    }
};

TEST_P(Section31StoreRoadTest, EveryStoreRowIsMetAndLandsWhereItSays) {
    const stage_overlay_test::StoreRowRoad road =
        run_played_store_row_road(GetParam().spawned, 3600, {}, GetParam().later);
    std::vector<std::uint32_t> rows;
    for (const game::EnemyStoreRow& row : road.rows()) {
        rows.push_back(row.pc);
    }
    stage_overlay_test::expect_rows_met_to_land(road);
    stage_overlay_test::expect_rows_never_met(road, never_met(rows));
}

TEST_P(Section31StoreRoadTest, TheNativeEnemyLayerHasATermAtEverySiteTheSetUpMeets) {
    const std::vector<std::uint32_t> sites{VELM_SECTION31_HOOK_SITES(VELM_HOOK_SITE_KEY)};
    stage_overlay_test::expect_a_term_at_every_site(
        run_played_unreviewed_store_road(GetParam().spawned, 3600, {}, GetParam().later), sites, never_met(sites));
}

INSTANTIATE_TEST_SUITE_P(PlayedSetUps, Section31StoreRoadTest,
                         ::testing::Values(StoreRoadSetUp{"FliersAndJumpers",
                                                          {269, 270, 282, 271, 281, 282},
                                                          {},
                                                          stage_overlay_test::played_world::kShootingItem,
                                                          false,
                                                          {}},
                                           StoreRoadSetUp{"BitersTwoStrafersAndTheStand",
                                                          {277, 278, 278, 280},
                                                          {279},
                                                          stage_overlay_test::played_world::kSpinningShotItem,
                                                          true,
                                                          {site::kStraferPursueRecoilSite}}),
                         [](const ::testing::TestParamInfo<StoreRoadSetUp>& info) {
                             return std::string{info.param.name};
                         });

}  // namespace section31_stage_run_test
