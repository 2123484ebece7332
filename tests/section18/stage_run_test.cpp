// Section 18 as the world brings it in: loaded into slot B from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list and run on translated code; the stage
// played on the real object library with the scripted player, who examines every talker; and a
// native term for every store the played stage meets.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "game/section01/game_state.h"
#include "game/section18/addresses.h"
#include "game/section18/figures_and_flyers.h"
#include "game/section18/hook_sites.h"
#include "game/section18/jumping_and_hidden.h"
#include "game/stage_overlays/character_talk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <set>
#include <vector>

namespace section18_stage_run_test {

using namespace game::section18;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

// Every kind, by its spawn point's place in the row; kind 68 stands hidden at place 18.
const std::vector<std::int16_t> kSpawned{29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
                                         40, 41, 42, 43, 44, 45, 46, 68, 70, 69};
constexpr std::size_t kHiddenPlace = 18;

// The companions the figures make from the world's list are jumpers of kind 46 here, which make no
// companions of their own, and the world's list of item 13 makes the pickup kind 70 hands over;
// every kind spawns within 4000 units of the view, so the whole row comes.
std::vector<stage_overlay_test::KindDescriptor> far_spawning_kinds() {
    std::vector<stage_overlay_test::KindDescriptor> kinds;
    for (const std::int16_t kind : kSpawned) {
        kinds.push_back({kind, 0, 4000u * 4000u});
    }
    return kinds;
}

stage_overlay_test::OverlayData overlay_data() {
    constexpr double kDegree = std::numbers::pi / 180.0;
    return {.lists = {{0x80232D00, 29, 6}, {0x80232D2C, 30, 6},
                      {0x80232DEC, 31, 6}, {0x80232E1C, 32, 6},
                      {0x80232E60, 33, 1}, {0x80232E80, 34, 1},
                      {0x802330CC, 35, 6}, {0x802330FC, 36, 6},
                      {0x80233170, 37, 6}, {0x802331A0, 38, 6},
                      {0x8023325C, 39, 6}, {0x80233290, 40, 6},
                      {0x80233304, 41, 6}, {0x80233344, 42, 1},
                      {0x80233364, 43, 1}, {0x80233398, 44, 1},
                      {0x802333B4, 45, 1}, {0x802334D8, 46, 6},
                      {0x80233608, 68, 6}, {0x8023366C, 69, 6},
                      {0x8023373C, 70, 6}, {game::stage_overlays::kCompanionList, 46, 6},
                      {kItem13List, 128}},
            .sprite_scripts = {0x80232CD0, 0x80232CDC, 0x80232CE8, 0x80232CF4, 0x80232DBC, 0x80232DC8, 0x80232DD4,
                               0x80232DE0, 0x80232E54, 0x8023309C, 0x802330A8, 0x802330B4, 0x802330C0, 0x80233140,
                               0x80233158, 0x8023322C, 0x80233238, 0x80233244, 0x80233250, 0x802332EC, 0x80233338,
                               0x8023338C, 0x802334A8, 0x802334B4, 0x802334C0, 0x802334CC, 0x802335E4, 0x802335F0,
                               0x802335FC, 0x80233654, 0x80233660, 0x80233718, 0x80233724, 0x80233730},
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotB,
            // Degrees to radians for the walkers' lines, the flyers' circle and the jump; a fifth of the
            // way back a frame for the five-frame talks.
            .doubles = {{0x80233B88, kDegree, factor},
                        {0x80234560, kDegree, factor},
                        {0x802347C0, kDegree, factor},
                        {kFlyerRadians, kDegree, factor},
                        {kJumpRadians, kDegree, factor},
                        {0x802338D8, 0.2, factor},
                        {0x80233B90, 0.2, factor},
                        {0x80234558, 0.2, factor},
                        {0x80234568, 0.2, factor},
                        {0x80235160, 0.2, factor}},
            .examined = {29, 30, 31, 32, 35, 36, 37, 38, 39, 40, 41, 46, 68, 69, 70},
            .descriptors = far_spawning_kinds()};
}

class Section18StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section18StageRunTest() : stage_overlay_test::StageRunTest(velm_section18_definition(), overlay_data()) {}
};

// The story stands where kind 46 jumps (flags 112 and 113) and kind 69 leaves (97 and 98).
class Section18PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section18PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section18_definition(), overlay_data(), World::Played) {
        for (const std::uint32_t flag : {97u, 98u, 112u, 113u}) {
            call(velm_event_flag_set, {flag});
        }
    }
};

// The states of the kinds' descriptions that a played stage reaches. Kind 70's state 100 is the
// scene the use of item 46 hands it near the player (no routine of the section enters it); kind
// 68's is the hidden wait of the run below.
const stage_overlay_test::StatesReached kPlayedStates{
    {29, {1, 2}},    {30, {1, 2}},      {31, {1, 2, 3}},  {32, {1, 2, 3}}, {33, {1}},    {34, {1}},
    {35, {1, 2}},    {36, {1, 2}},      {37, {1, 2, 3}},  {38, {1, 2, 3}}, {39, {1, 2}}, {40, {1, 2}},
    {41, {1, 2, 3}}, {42, {1}},         {43, {1}},        {44, {1}},       {45, {1}},    {46, {1, 2, 3}},
    {68, {1, 2}},    {69, {1, 2, 100}}, {70, {1, 2, 100}}};

// Every kind but the companions' kind 46, whose companions would run its routine beside it.
TEST_F(Section18StageRunTest, LoadsIntoSlotBSpawnsItsKindsAndRunsOnTranslatedCode) {
    std::vector<std::int16_t> spawned = kSpawned;
    std::erase(spawned, 46);
    run_stage(spawned);
    EXPECT_EQ(mem.u16(0x8023373C + 2), 70u) << "the overlay's data came with it";
}

TEST(Section18Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section18_definition());
}

// The row played in two halves, each visited by the scripted player within its run; the kinds
// nobody talks to close each half's row.
const std::vector<std::int16_t> kFirstHalf{29, 30, 31, 32, 35, 36, 37, 38, 33, 34};
const std::vector<std::int16_t> kSecondHalf{39, 40, 41, 46, 68, 70, 69, 42, 43, 44, 45};
// The party holds item 46, whose use near kind 70 hands it its scene.
const std::vector<stage_overlay_test::ItemUse> kSceneItems{{.item = 46}};

TEST_F(Section18PlayedStageTest, PlaysTheStandingAndWalkingTalkersAndReachesEveryState) {
    const std::vector<std::int16_t>& first = kFirstHalf;
    stage_overlay_test::StatesReached expected;
    for (const std::int16_t kind : first) {
        expected[kind] = kPlayedStates.at(kind);
    }
    expected[46] = {1};  // the figures' companions
    stage_overlay_test::expect_states_reached(run_played_stage(first, 2400), expected);
}

TEST_F(Section18PlayedStageTest, PlaysTheGreetersJumperFiguresAndEventTalkersAndReachesEveryState) {
    const std::vector<std::int16_t>& second = kSecondHalf;
    stage_overlay_test::StatesReached expected;
    for (const std::int16_t kind : second) {
        expected[kind] = kPlayedStates.at(kind);
    }
    stage_overlay_test::expect_states_reached(run_played_stage(second, 2400, kSceneItems), expected);
}

// The use of item 46 by kind 70 hands it its scene through the world's own item use: the world
// stands still while it waits and speaks, and once it reports the scene's end the use is over, the
// world runs again, flag 100 is set and, with flag 80 set before, item 13 is given with flag 101.
TEST_F(Section18PlayedStageTest, TheUseOfItem46HandsKind70ItsSceneAndItsEndGivesItem13) {
    call(velm_event_flag_set, {80});
    const std::vector<std::int16_t> spawned{70};
    EXPECT_EQ(run_played_stage(spawned, 1200, kSceneItems).at(70), (std::set<std::int32_t>{1, 2, 100}));
    EXPECT_EQ(game::section03::velm_item_use{mem}.kind, game::section03::kNoItemInUse) << "the scene ended the use";
    EXPECT_NE(call(velm_player_in_free_state).v0(), 0u) << "the world runs again";
    EXPECT_NE(call(velm_event_flag_test, {100}).v0(), 0u);
    EXPECT_NE(call(velm_event_flag_test, {101}).v0(), 0u);
    EXPECT_EQ(game::section00::velm_game_state{mem}.item_count(13), 1);
    EXPECT_EQ(game::section00::velm_game_state{mem}.item_count(46), 1) << "the item is kept";
}

// Kind 68 spawned with mode 2 before flag 98 waits hidden, and comes out on the tick the flag is
// set.
TEST_F(Section18StageRunTest, TheHiddenTalkerComesOutOnceFlag98IsSet) {
    spawn_values[kHiddenPlace].extra = 2;
    const stage_overlay_test::StatesReached reached =
        run_state_road({29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 68}, 60, [this](int t) {
            if (t == 30) {
                call(velm_event_flag_set, {98});
            }
        });
    EXPECT_EQ(reached.at(68), (std::set<std::int32_t>{1, 100}));
}

// Every store the played stage meets, the turn backs, pauses, circles, jump and way out, has its
// native term.
TEST_F(Section18PlayedStageTest, TheNativeEnemyLayerHasATermForEveryStoreThePlayedStageMeets) {
    const stage_overlay_test::UnreviewedStores found = run_played_unreviewed_store_road(kSpawned, 1800, kSceneItems);
    EXPECT_GT(found.stores, 0u);
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        ADD_FAILURE() << "kind " << store.first << std::hex << " site 0x" << store.second;
    }
}

// A half of the played row, named.
struct PlayedHalf {
    const char* name;
    const std::vector<std::int16_t>* spawned;
    std::vector<stage_overlay_test::ItemUse> items;
};

const std::vector<PlayedHalf> kPlayedHalves{{"StandingAndWalkingTalkers", &kFirstHalf, {}},
                                            {"GreetersJumperFiguresAndEventTalkers", &kSecondHalf, kSceneItems}};

// The recorded floats whose start is left open (their value at u = 1 holds on every tick), all waves
// of a work counter evaluated in double precision, which start one step back along the counter
// where the game takes its own single-precision sine of the angle and misses by a few units in the
// last place: the flyers' circle and bob (kinds 44 and 45) and the jumper's height (kind 46). On a
// flyer's first tick it also jumps from its spawn point onto its circle, 800 out along z, which is
// not where the previous tick left it.
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{
    {44, site::kFlyerXSite}, {44, site::kFlyerZSite},      {44, site::kFlyerHeightSite}, {45, site::kFlyerXSite},
    {45, site::kFlyerZSite}, {45, site::kFlyerHeightSite}, {46, site::kJumpHeightSite}};

class Section18RecordedStageTest : public Section18PlayedStageTest, public ::testing::WithParamInterface<PlayedHalf> {};

// Every enemy of each half recorded by the native enemy layer on each of its 2400 ticks, each
// recorded float on the tick's values at u = 0 and u = 1.
// Presented at 144 Hz between the ticks too, every recorded enemy's x, y, z and yaw keep to the way
// from one tick's value to the next (presented_frames.h).
TEST_P(Section18RecordedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, *GetParam().spawned, 2400, GetParam().items);
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
    frames.expect_paths_hold(kStartsLeftOpen);
}

INSTANTIATE_TEST_SUITE_P(PlayedHalves, Section18RecordedStageTest, ::testing::ValuesIn(kPlayedHalves),
                         [](const ::testing::TestParamInfo<PlayedHalf>& info) { return std::string{info.param.name}; });

}  // namespace section18_stage_run_test
