// Section 8 as the world brings it in: loaded into slot B from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list and run on translated code; and the
// stage played on the real object library with the scripted player, who examines every
// character.
#include "../stage_overlays/stage_run.h"
#include "game/section01/game_state.h"
#include "game/section08/addresses.h"
#include "game/section08/linked_pair.h"
#include "game/section08/simple_characters.h"
#include "game/section08/townsfolk_talks.h"
#include "game/stage_overlays/character_talk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace section08_stage_run_test {

using namespace game::section08;

// The walking townsfolk's description lists, by kind.
constexpr std::uint32_t kKind13List = 0x80232DB8;
constexpr std::uint32_t kKind14List = 0x80232E64;
constexpr std::uint32_t kKind15List = 0x80232F04;
constexpr std::uint32_t kKind16List = 0x80232FAC;
constexpr std::uint32_t kKind17List = 0x80233048;
constexpr std::uint32_t kKind20List = 0x802331A8;
constexpr std::uint32_t kKind21List = 0x80233248;
constexpr std::uint32_t kKind22List = 0x802332F4;

// Every kind with a spawn routine; kind 19 comes with kind 18.
const std::vector<std::int16_t> kSpawned{7, 13, 14, 15, 16, 17, 18, 20, 21, 22, 9};
const std::vector<std::int16_t> kWalkers{13, 14, 15, 16, 17, 20, 21, 22};

// Every face script a character starts: the single ones, and those of the face sets its variants
// use (13: 2 and 4; 16: 1 and 3; the others 0 and 2).
std::vector<std::uint32_t> face_scripts() {
    std::vector<std::uint32_t> scripts{0x80232CD4, 0x80232CE0, 0x80232D18, 0x80232E40, 0x80232E58, 0x80232EE0,
                                       0x80232EF8, 0x80233030, 0x80233184, 0x8023319C, 0x8023320C, 0x80233218,
                                       0x80233224, 0x8023323C, 0x802332D0, 0x802332E8, 0x802330E8, 0x80233100};
    struct FaceSets {
        std::uint32_t base;
        std::uint32_t first;
        std::uint32_t second;
    };
    const FaceSets by_set[] = {{0x80232D70, 2, 4}, {0x80232D7C, 2, 4}, {0x80232E28, 0, 2}, {0x80232E34, 0, 2},
                               {0x80232EC8, 0, 2}, {0x80232ED4, 0, 2}, {0x80232F70, 1, 3}, {0x80232F7C, 1, 3},
                               {0x80233018, 0, 2}, {0x80233024, 0, 2}, {0x8023316C, 0, 2}, {0x80233178, 0, 2},
                               {0x802332B8, 0, 2}, {0x802332C4, 0, 2}, {0x802330D0, 0, 2}, {0x802330DC, 0, 2}};
    for (const FaceSets& f : by_set) {
        scripts.push_back(f.base + 12 * f.first);
        scripts.push_back(f.base + 12 * f.second);
    }
    return scripts;
}

// The companions the lists of kind 7, kind 18 and the resting characters make are objects of
// kind 19 here, the one kind of the overlay without a spawn routine of its own.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kKind7List, 7, 6},
                      {kKind9List, 9, 6},
                      {kKind13List, 13, 6},
                      {kKind14List, 14, 6},
                      {kKind15List, 15, 6},
                      {kKind16List, 16, 6},
                      {kKind17List, 17, 6},
                      {kKind18List, 18, 6},
                      {kKind20List, 20, 6},
                      {kKind21List, 21, 6},
                      {kKind22List, 22, 6},
                      {kKind7CompanionList, 19, 6},
                      {kKind18CompanionList, 19, 6},
                      {game::stage_overlays::kCompanionList, 19, 6}},
            .sprite_scripts = face_scripts(),
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotB,
            // The standing characters turn back to their facing by a fifth of what is left each
            // tick, a double product that the plain played runs hold to double precision.
            .doubles = {{kStandingTurnBackFactor, 0.2, stage_overlay_test::DoubleUse::factor}},
            .examined = {7, 9, 13, 14, 15, 16, 17, 18, 20, 21, 22}};
}

class Section08StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section08StageRunTest() : stage_overlay_test::StageRunTest(velm_section08_definition(), overlay_data()) {}
};

class Section08PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section08PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section08_definition(), overlay_data(), World::Played) {
        // The walkers along z face along it (kind 22 toward the end it watches first); those along
        // x keep the row's yaw of 90.
        for (const std::size_t along_z : {1, 2, 5}) {
            spawn_values[along_z].yaw = 0;
        }
        spawn_values[9].yaw = 180;
        played_waits_by = {20, 22};
    }
};

TEST_F(Section08StageRunTest, LoadsIntoSlotBSpawnsItsKindsAndRunsOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind18List + 2), 18u) << "the overlay's data came with it";
}

// Kind 19 is the one kind whose contact word names no routine of the overlay: its objects are
// always children, and a contact with a child runs its parent's contact routine.
TEST(Section08Kinds, EveryKindButTheCompanionNamesAContactRoutineOfTheOverlay) {
    const game::SectionDefinition& overlay = velm_section08_definition();
    for (const game::ObjectKindRoutines& row : overlay.object_kinds) {
        const bool answered =
            std::any_of(overlay.functions.begin(), overlay.functions.end(),
                        [&](const runtime::FunctionEntry& f) { return overlay.ram_addr + f.offset == row.contact; });
        EXPECT_EQ(answered, row.kind != 19) << "kind " << row.kind;
    }
}

// With no story flag set: the walkers walk, wait and talk, kinds 7 and 18 stand and talk, kind 9
// takes the player away, and kind 19 follows kind 18. Kinds 20 and 22 walk between fixed ends far
// off the row, where the scripted player does not follow them; their talk is met in the run below.
TEST_F(Section08PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryState) {
    const stage_overlay_test::StatesReached reached = run_played_stage(kSpawned, 2400);
    stage_overlay_test::expect_states_reached(reached, {{7, {1, 2}},
                                                        {9, {1, 2}},
                                                        {13, {1, 2, 3}},
                                                        {14, {1, 2, 3}},
                                                        {15, {1, 2, 3}},
                                                        {16, {1, 2, 3}},
                                                        {17, {1, 2, 3}},
                                                        {18, {1, 2}},
                                                        {19, {1}},
                                                        {20, {1, 2}},
                                                        {21, {1, 2, 3}},
                                                        {22, {1, 2}}});
}

// The story's flags as the spawns read them: with flag 1 every walker and kind 18 rest (state
// 100) beside their companions; with flag 126 kind 21 stands (state 200) and, examined, talks
// standing (201), and the walkers of fixed ends, examined on their way, talk (3).
TEST_F(Section08StageRunTest, TheStorysFlagsGiveTheRestingAndStandingStates) {
    call(velm_event_flag_set, {1});
    const stage_overlay_test::StatesReached resting = run_state_road(kSpawned, 60);
    stage_overlay_test::expect_states_reached(resting, {{7, {1}},
                                                        {9, {1}},
                                                        {13, {100}},
                                                        {14, {100}},
                                                        {15, {100}},
                                                        {16, {100}},
                                                        {17, {100}},
                                                        {18, {100}},
                                                        {19, {1}},
                                                        {20, {100}},
                                                        {21, {100}},
                                                        {22, {100}}});
}

TEST_F(Section08StageRunTest, TheLaterStoryStandsKind21AndEveryExaminedWalkerTalks) {
    call(velm_event_flag_set, {126});
    const stage_overlay_test::StatesReached later = run_state_road(kSpawned, 60, [this](int t) {
        if (t == 30) {
            touch_every_object(4);
        }
    });
    stage_overlay_test::expect_states_reached(later, {{7, {1, 2}},
                                                      {9, {1, 2}},
                                                      {13, {2, 3}},
                                                      {14, {2, 3}},
                                                      {15, {2, 3}},
                                                      {16, {2, 3}},
                                                      {17, {2, 3}},
                                                      {18, {1, 2}},
                                                      {19, {1}},
                                                      {20, {1, 2, 3}},
                                                      {21, {200, 201}},
                                                      {22, {2, 3}}});
}

}  // namespace section08_stage_run_test
