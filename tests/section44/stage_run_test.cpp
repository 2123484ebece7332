// Section 44 as the world brings it in: loaded into slot B from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list and run on translated code; the stage
// played on the real object library with the scripted player, who examines every character; every
// enemy recorded on its ticks, and a native term for every store the played stage meets.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "game/section00/progress_record.h"
#include "game/section01/game_state.h"
#include "game/section44/addresses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace section44_stage_run_test {
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

const std::vector<std::int16_t> kSpawned{24, 25, 26, 27, 28, 47, 48, 49, 50, 51, 52, 53,
                                         54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65};

// Every kind spawns within 4000 units of the view, so the whole row comes.
std::vector<stage_overlay_test::KindDescriptor> far_spawning_kinds() {
    std::vector<stage_overlay_test::KindDescriptor> kinds;
    for (const std::int16_t kind : kSpawned) {
        kinds.push_back({kind, 0, 4000u * 4000u});
    }
    return kinds;
}

// The played row lies 200 units apart: a touch 30 units from one character also touches its
// neighbour 70 units off, and the player's contact scan takes the earlier record, so on a 100-unit
// row the last character visited was never examined. The thin run keeps its row of 100, within the
// spawn distance of the view.
stage_overlay_test::OverlayData overlay_data(std::int16_t row_spacing) {
    constexpr double kDegree = std::numbers::pi / 180.0;
    return {.lists = {{0x80232A68, 24, 6}, {0x80232BAC, 25, 6}, {0x80232CD0, 26, 6}, {0x80232E94, 27, 6},
                      {0x80232E10, 28, 1}, {0x80232FBC, 47, 4}, {0x80232FE4, 48, 4}, {0x8023300C, 49, 4},
                      {0x80233034, 50, 4}, {0x8023305C, 51, 4}, {0x80233088, 52, 4}, {0x802330B4, 53, 4},
                      {0x802330E0, 54, 4}, {0x8023310C, 55, 4}, {0x80233194, 56, 6}, {0x802331C0, 57, 6},
                      {0x802331EC, 58, 6}, {0x80233218, 59, 6}, {0x80233244, 60, 6}, {0x80233274, 61, 6},
                      {0x802332A4, 62, 6}, {0x802332D4, 63, 6}, {0x80233304, 64, 6}, {0x8023338C, 65, 6}},
            .sprite_scripts = {0x80232CB8, 0x80232CC4, 0x80232DF8, 0x80232E04, 0x80232E7C, 0x80232E88, 0x80232FA4,
                               0x80232FB0, 0x8023317C, 0x80233188, 0x80233374, 0x80233380},
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotB,
            // The gift's scale; a fifth of the way back a frame for the counted talks; degrees to
            // radians for the pacers' circle.
            .doubles = {{0x802346F0, 0.75, factor},
                        {0x802346F8, 0.2, factor},
                        {0x80235870, 0.2, factor},
                        {0x80235878, 0.2, factor},
                        {0x80236350, kDegree, factor}},
            .examined = kSpawned,
            .descriptors = far_spawning_kinds(),
            .row_spacing = row_spacing};
}

class Section44StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    explicit Section44StageRunTest(World world = World::Thin)
        : stage_overlay_test::StageRunTest(velm_section44_definition(),
                                           overlay_data(world == World::Played ? 200 : 100), world) {
        // The pacers walk a radius of 30 across the row (their first spawn parameter and yaw), kind 53 says its second
        // reply and kind 51 its first (their spawn values); kind 24 faces along z, its line.
        for (std::size_t n = 0; n < kSpawned.size(); ++n) {
            SpawnValues values;
            if (kSpawned[n] >= 56 && kSpawned[n] <= 64) {
                values.parameters = {30, 0, 0};
                values.yaw = 0;
            }
            if (kSpawned[n] == 53) {
                values.extra = 2;
            }
            if (kSpawned[n] == 51) {
                values.extra = 1;
            }
            if (kSpawned[n] == 24) {
                values.yaw = 0;
            }
            spawn_values[n] = values;
        }
    }
};

// The story stands after kind 27's first call-out (flag 43), so it talks with animations 1-3, which
// the world's six resident animation slots hold. The player begins a use only once the last has
// ended: kind 24's announcement lets the world run on when its message closes, before it reports,
// and a use of item 13 begun then would take over the running use of item 16, never used up.
class Section44PlayedStageTest : public Section44StageRunTest {
protected:
    Section44PlayedStageTest() : Section44StageRunTest(World::Played) { call(velm_event_flag_set, {43}); }
};

TEST_F(Section44StageRunTest, LoadsIntoSlotBSpawnsItsKindsAndRunsOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(0x8023338C + 2), 65u) << "the overlay's data came with it";
}

TEST(Section44Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section44_definition());
}

// The states of the kinds' descriptions that a played stage reaches (kind 25's in area 192). The
// scenes come through the world's item uses, each handing the character near the player its scene
// in a frozen world until the character reports its end: item 16 kind 24's announcement (100) and
// item 13 its reward (200), after which it stands (4); item 46 kind 27's call-out (100, with flag
// 42); item 33 kind 28's announcement (100, with flag 75) and item 17 its giving (200, with flags
// 93, 84 and 44); item 27 kind 65's step aside (100, in area 190 before flag 41). Kind 26's pace
// and rest (100, 101) follow only a store from outside the overlay that no item use makes, and are
// shown by the unit cases.
const stage_overlay_test::StatesReached kPlayedStates{{24, {1, 2, 3, 4, 100, 200}},
                                                      {25, {100, 101, 102}},
                                                      {26, {1, 102}},
                                                      {27, {1, 2, 100}},
                                                      {28, {1, 2, 100, 200}},
                                                      {47, {1, 2}},
                                                      {48, {1, 2}},
                                                      {49, {1, 2}},
                                                      {50, {1, 2}},
                                                      {51, {1, 2}},
                                                      {52, {1, 2}},
                                                      {53, {1, 2}},
                                                      {54, {1, 2}},
                                                      {55, {1, 2}},
                                                      {56, {1, 2, 3}},
                                                      {57, {1, 2, 3}},
                                                      {58, {1, 2, 3}},
                                                      {59, {1, 2, 3}},
                                                      {60, {1, 2, 3}},
                                                      {61, {1, 2, 3}},
                                                      {62, {1, 2, 3}},
                                                      {63, {1, 2, 3}},
                                                      {64, {1, 2, 3}},
                                                      {65, {1, 2, 100}}};

// The row played in parts, each visited by the scripted player within its run, in an area where
// its kinds have something to do (in area 192 kind 25 paces and talks while pacing), with the items
// whose uses hand the part's characters their scenes and the story's flags those uses ask for.
// Kind 25 stands and talks in area 161 (1, 2), and kind 24 stands from its spawn in area 240 once
// flag 123 is set (4, its talk 3).
struct PlayedPart {
    const char* name;
    std::vector<std::int16_t> spawned;
    std::int16_t area;
    std::vector<stage_overlay_test::ItemUse> items = {};
    std::vector<std::uint32_t> flags = {};
    stage_overlay_test::StatesReached states = {};
};

const std::vector<PlayedPart> kPlayedParts{
    {"PreviewedCharacters",
     {24, 25, 26, 27, 28},
     192,
     {{.item = 16}, {.item = 13}, {.item = 46}, {.item = 33}, {.item = 17, .count = 3}},
     {42, 75, 93, 84, 44}},
    {"StandingTalkers", {47, 48, 49, 50, 51, 52, 53, 54, 55}, 189},
    {"CirclePacersAndTheCharacterThatStepsAside", {56, 57, 58, 59, 60, 61, 62, 63, 64, 65}, 190, {{.item = 27}}},
    {"TheStander", {24}, 240, {}, {123}, {{24, {3, 4}}}},
    {"TheGiversStandingTalk", {25}, 161, {}, {}, {{25, {1, 2}}}}};

class Section44PlayedPartTest : public Section44PlayedStageTest, public ::testing::WithParamInterface<PlayedPart> {
protected:
    // A part's spawn values are the whole row's, by each kind's place in the half.
    Section44PlayedPartTest() {
        std::map<std::size_t, SpawnValues> by_place;
        for (std::size_t n = 0; n < GetParam().spawned.size(); ++n) {
            const auto at = std::find(kSpawned.begin(), kSpawned.end(), GetParam().spawned[n]);
            by_place[n] = spawn_values.at(static_cast<std::size_t>(at - kSpawned.begin()));
        }
        spawn_values = by_place;
        game::section00::velm_game_state{mem}.current_area_number = GetParam().area;
        for (const std::uint32_t flag : GetParam().flags) {
            call(velm_event_flag_set, {flag});
        }
    }
};

TEST_P(Section44PlayedPartTest, PlaysItsCharactersAndReachesEveryState) {
    stage_overlay_test::StatesReached expected;
    for (const std::int16_t kind : GetParam().spawned) {
        const auto in_area = GetParam().states.find(kind);
        expected[kind] = in_area != GetParam().states.end() ? in_area->second : kPlayedStates.at(kind);
    }
    stage_overlay_test::expect_states_reached(run_played_stage(GetParam().spawned, 2400, GetParam().items), expected);
}

INSTANTIATE_TEST_SUITE_P(PlayedParts, Section44PlayedPartTest, ::testing::ValuesIn(kPlayedParts),
                         [](const ::testing::TestParamInfo<PlayedPart>& info) { return std::string{info.param.name}; });

// The scenes of the first part end as the game ends them: every use is over and the world runs
// again; kind 24 announced (flag 79) and rewarded (flag 81), kind 28 gave item 15 (flag 78); items
// 16, 13 and the three units of 17 were used up, items 46 and 33 kept, and item 33's use marked
// flag 77.
TEST_F(Section44PlayedStageTest, TheScenesEndTheirUsesAndLeaveTheirMarks) {
    const PlayedPart& part = kPlayedParts.front();
    game::section00::velm_game_state{mem}.current_area_number = part.area;
    for (const std::uint32_t flag : part.flags) {
        call(velm_event_flag_set, {flag});
    }
    run_played_stage(part.spawned, 2400, part.items);
    EXPECT_EQ(game::section03::velm_item_use{mem}.kind, game::section03::kNoItemInUse);
    EXPECT_NE(call(velm_player_in_free_state).v0(), 0u) << "the world runs again";
    for (const std::uint32_t flag : {79u, 81u, 78u, 77u}) {
        EXPECT_NE(call(velm_event_flag_test, {flag}).v0(), 0u) << "flag " << flag;
    }
    const game::section00::velm_game_state state{mem};
    const std::vector<std::pair<std::int32_t, int>> counts{{15, 1}, {16, 0}, {13, 0}, {17, 0}, {46, 1}, {33, 1}};
    for (const auto& [item, count] : counts) {
        EXPECT_EQ(state.item_count(item), count) << "item " << item;
    }
}

// The parts of enemy kinds (47-65; kinds 24-28 are the gameplay preview's, with no rows in the
// native kind tables).
const std::vector<PlayedPart> kEnemyParts{kPlayedParts[1], kPlayedParts[2]};

class Section44RecordedStageTest : public Section44PlayedPartTest {};

// Every store the played part meets, the talkers' and pacers' turn backs and kind 65's, has its
// native term.
TEST_P(Section44RecordedStageTest, TheNativeEnemyLayerHasATermForEveryStoreItMeets) {
    const stage_overlay_test::UnreviewedStores found =
        run_played_unreviewed_store_road(GetParam().spawned, 2400, GetParam().items);
    EXPECT_GT(found.stores, 0u);
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        ADD_FAILURE() << "kind " << store.first << std::hex << " site 0x" << store.second;
    }
}

// Every enemy of the part recorded by the native enemy layer on each of its ticks, each recorded
// float on the tick's values at u = 0 and u = 1.
// Presented at 144 Hz between the ticks too, every recorded enemy's x, y, z and yaw keep to the way
// from one tick's value to the next (presented_frames.h).
TEST_P(Section44RecordedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, GetParam().spawned, 2400, GetParam().items);
    stage_overlay_test::expect_recorded_ticks_hold(check, {});
    frames.expect_paths_hold({});
}

INSTANTIATE_TEST_SUITE_P(PlayedParts, Section44RecordedStageTest, ::testing::ValuesIn(kEnemyParts),
                         [](const ::testing::TestParamInfo<PlayedPart>& info) { return std::string{info.param.name}; });

}  // namespace section44_stage_run_test
