// Section 47 as the world brings it in: loaded into slot C from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player beyond the
// spawn points in z (the sequence objects, the lifting object and an answering plate are made only
// so); and the stage played on the real object library with the scripted player.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "answer_table.h"
#include "game/section01/game_state.h"
#include "game/section03/object_creation.h"
#include "game/section03/world_globals.h"
#include "game/section47/addresses.h"
#include "game/section47/hook_sites.h"
#include "game/section47/kind_table.h"
#include "game/section47/movers_and_sign.h"
#include "game/section47/sequence.h"
#include "game/section47/sequence_objects.h"
#include "game/section47/shared_routines.h"
#include "game/section47/timed_mechanisms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace section47_stage_run_test {

using namespace game::section47;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

const std::vector<std::int16_t> kSpawned{81, 479, 480, 488, 514, 515, 516, 517, 537, 540, 542, 588};

// The lists name the animations the sequence objects and the weaver play; kind 540's group makes
// the weaver, and the world's lists that the plate and the master make give signs.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{0x8023FCB4, 488},
                      {kPieceLists[0], 515, 2},
                      {kPieceLists[1], 516, 2},
                      {kPieceLists[2], 517, 2},
                      {kLiftList, 514},
                      {kSwingerList, 537},
                      {kPulserList, 540},
                      {kShuttleList, 542},
                      {kSliderList, 479},
                      {kHopperList, 480},
                      {kPulseGroupList, 567, 1},
                      {kSignList, 81},
                      {kMasterList, 588},
                      {game::section03::kPlateChildList, 81},
                      {game::section03::kPlateEffectList, 81},
                      {kOddRingList, 81},
                      {kEvenRingList, 81}},
            .sprite_scripts = {kPieceShownScript, kPieceRestScript, kPiecePressedScript, kLiftClosedScript,
                               kLiftOpeningScript, kSliderRestScript, kSliderMovingScript, kWeaverScript},
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotC,
            .doubles = {{kPieceFullScale, 1.0},
                        {kPieceGrowStep, 0.125},
                        {kPieceShrinkStep, 0.125},
                        {kPiecePartStep, 0.25},
                        {kPieceShrinkEnd, 0.125},
                        {kSwingFactor, 0.0174532925199, factor},
                        {kPulseStep, 0.02},
                        {kWeaveFactor, 0.0174532925199, factor},
                        {kWeaverGrowStep, 0.05}}};
}

const std::vector<std::uint32_t> kEverySite{VELM_SECTION47_HOOK_SITES(VELM_HOOK_SITE_KEY)};

// The spawn points' places in the list of kSpawned.
enum SpawnPoint : std::size_t {
    kSignPoint = 0,
    kSliderPoint = 1,
    kPlatePoint = 3,
    kLiftPoint = 4,
    kFirstPiecePoint = 5,
    kSwingerPoint = 8,
    kPulserPoint = 9,
    kShuttlePoint = 10,
    kMasterPoint = 11
};

// The player beyond the spawn points in z, where the view point is; the overlay's answer table;
// the spawn points' parameters: the plate's and the master's answer row, the swinger's period and
// wait, the pulser's wait, the shuttle's mode and target, the slider's wait and run.
class Section47World : public stage_overlay_test::StageRunTest {
protected:
    explicit Section47World(World world)
        : stage_overlay_test::StageRunTest(velm_section47_definition(), overlay_data(), world) {
        const game::section00::velm_object_record player = game::section03::player_record(mem);
        player.z = 500.0f;
        mem.set_f32(game::section03::kViewPointZ, 500.0f);
        section47_world::plant_answer_table(mem);
        spawn_values[kSliderPoint] = {.yaw = 90, .parameters = {50, 200, 0}};
        spawn_values[kPlatePoint].parameters = {2, section47_world::kRightRow, 0};
        spawn_values[kSwingerPoint].parameters = {60, 10, 0};
        spawn_values[kPulserPoint].parameters = {30, 0, 0};
        spawn_values[kShuttlePoint].parameters = {1, 1500, 300};
        spawn_values[kMasterPoint].parameters = {2, section47_world::kRightRow, 0};
    }
};

class Section47StageRunTest : public Section47World {
protected:
    Section47StageRunTest() : Section47World(World::Thin) {}
};

// A played stage of this section: where its spawn points lie off the row, the states its kinds
// reach, and whether the master rises on it.
struct PlayedWalk {
    const char* name;
    std::map<std::size_t, stage_overlay_test::SpawnPlace> places;
    stage_overlay_test::StatesReached states;
    bool master_rises;
};

class Section47PlayedStageTest : public Section47World, public testing::WithParamInterface<PlayedWalk> {
protected:
    Section47PlayedStageTest() : Section47World(World::Played) {
        for (const auto& [point, place] : GetParam().places) {
            spawn_values[point].place = place;
        }
    }
};

// The master makes sequence objects of its own beside the spawned ones, and the plate's child is a
// sign, so the spawned kinds whose runs are counted leave those out.
TEST_F(Section47StageRunTest, LoadsIntoSlotCSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage({479, 480, 488, 514, 537, 540, 542, 588});
    EXPECT_EQ(mem.u16(kMasterList + 2), 588u) << "the overlay's data came with it";
}

TEST_F(Section47StageRunTest, EveryAddressOfTheKindTableResolvesToItsRoutineOnceLoaded) {
    install_cartridge({588});
    remove_overlay_functions();
    load_area();
    for (const game::ObjectKindRoutines& kind : velm_section47_definition().object_kinds) {
        SCOPED_TRACE(kind.kind);
        EXPECT_NE(runtime::g_function_map.find(kind.spawn), nullptr);
        EXPECT_NE(runtime::g_function_map.find(kind.per_frame), nullptr);
        EXPECT_NE(runtime::g_function_map.find(kind.contact), nullptr);
    }
    EXPECT_EQ(runtime::g_function_map.find(fn::velm_s47_8023E334), velm_s47_8023E334);
    EXPECT_EQ(runtime::g_function_map.find(0x8023F5C0), velm_current_object_destroy_with_drop);
    EXPECT_EQ(runtime::g_function_map.find(0x8023F358), velm_enemy_contact_standard);
}

TEST(Section47Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section47_definition());
}

// In the thin world the master arms the sequence and its objects grow; no entry comes, so the
// sequence runs out (100 frames with the plate and the master ticking): the objects shrink and come
// back hidden, and the plate, up and unpressed, rises in place and resets it. The world's lists
// name signs here, so that the plate's child and the master's objects are of this overlay's kinds;
// the child runs in state 7 as well.
TEST_F(Section47StageRunTest, EveryStateOfEverySpawnedKindIsReached) {
    const stage_overlay_test::StatesReached reached = run_state_road(kSpawned, 400);
    stage_overlay_test::expect_states_reached(reached, {{81, {1, 7}},
                                                        {479, {1}},
                                                        {480, {1}},
                                                        {488, {1, 3}},
                                                        {514, {1}},
                                                        {515, {1, 2, 10}},
                                                        {516, {1, 2, 10}},
                                                        {517, {1, 2, 10}},
                                                        {537, {1}},
                                                        {540, {1}},
                                                        {542, {1}},
                                                        {567, {1, 10}},
                                                        {588, {1}}});
}

TEST_F(Section47StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    stage_overlay_test::expect_a_term_at_every_store(run_unreviewed_store_road(kSpawned, 600));
}

// The played player starts at (-450, -450), short of the row in z.
// - Before the row: the plate lies aside, the lifting object is not made, and the player presses
//   the master's sequence objects in its own order of visits, each sequence judged wrong; its
//   visits to the row's east end lead the weaver on to the room's rim, where it ends.
// - Over the sequence: the plate, the lifting object and the sequence objects, made only with the
//   player beyond their points in z, lie behind it; the master, the nearest, lies ahead. So the
//   player's first walk, away from the master before it approaches, leads over the sequence objects
//   once the master has armed the sequence and they have grown. It presses kind 517 and, once its
//   hurt time after that touch is over, kind 515; then it stands at the walk's end on kind 516
//   until the next touch: the answer of row 2, within the sequence's time. The objects shrink and
//   are destroyed, the lifting object opens, rises 200 and is removed, and the master (flag 37
//   clear), the world frozen, rises 300 to its place and makes its ring of eight (the world's
//   pickup lists; +0x44 = 315, 270, ..., 0), then waits again with objects of its own. Later
//   visits press the plate, which sinks, arms and rises when a sequence runs out, and the objects
//   again, judged wrong. The player keeps to the west then (the master's rising effects are signs
//   it visits), so the weaver is culled before it meets the rim.
const PlayedWalk kPlayedWalks[] = {{"BeforeTheRow",
                                    {},
                                    {{81, {1}},
                                     {479, {1}},
                                     {480, {1}},
                                     {488, {kPlateAside}},
                                     {515, {1, 2, 3, 10}},
                                     {516, {1, 2, 3, 10}},
                                     {517, {1, 2, 3, 10}},
                                     {537, {1}},
                                     {540, {1}},
                                     {542, {1}},
                                     {567, {1, 10}},
                                     {588, {1}}},
                                    false},
                                   {"OverTheSequence",
                                    {{kPlatePoint, {-700, -600}},
                                     {kLiftPoint, {-200, -600}},
                                     {kFirstPiecePoint, {-450, -960}},
                                     {kFirstPiecePoint + 1, {-450, -1100}},
                                     {kFirstPiecePoint + 2, {-450, -700}},
                                     {kMasterPoint, {-450, -350}}},
                                    {{81, {1}},
                                     {479, {1}},
                                     {480, {1}},
                                     {488, {kPlateWaiting, kPlateSinking, kPlateRising}},
                                     {514, {1}},
                                     {515, {1, 2, 3, 10}},
                                     {516, {1, 2, 3, 10}},
                                     {517, {1, 2, 3, 10}},
                                     {537, {1}},
                                     {540, {1}},
                                     {542, {1}},
                                     {567, {1}},
                                     {588, {1, kMasterRising}}},
                                    true}};

INSTANTIATE_TEST_SUITE_P(Walks, Section47PlayedStageTest, testing::ValuesIn(kPlayedWalks),
                         [](const testing::TestParamInfo<PlayedWalk>& info) { return std::string(info.param.name); });

// The pickups the played world's lists at the ring's addresses make (played_world.h).
constexpr std::int16_t kOddRingKind = 114;
constexpr std::int16_t kEvenRingKind = 111;

TEST_P(Section47PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryStateOfItsWalk) {
    const stage_overlay_test::StatesReached reached = run_played_stage(kSpawned, 2400);
    stage_overlay_test::expect_states_reached(reached, GetParam().states);
    const bool flag = call().arg(kMasterFlag).call_at(game::section01::fn::velm_event_flag_test).v0() != 0;
    EXPECT_EQ(flag, GetParam().master_rises) << "flag 37";
    if (GetParam().master_rises) {
        const std::uint32_t master = live_record_of(588);
        ASSERT_NE(master, 0u);
        const float master_y = game::section00::velm_object_record{mem, master}.y;
        EXPECT_EQ(master_y, 0.0f) << "risen 300 to its spawn point";
        EXPECT_EQ(live_record_of(514), 0u) << "the lifting object was removed";
        std::multiset<std::int16_t> ring;
        for_each_live_object([&](const game::section00::velm_object_record& record) {
            const game::section03::velm_object_work work{mem, record.work};
            if (work.kind == kOddRingKind || work.kind == kEvenRingKind) {
                ring.insert(work.counter[8]);
            }
            return true;
        });
        EXPECT_EQ(ring, (std::multiset<std::int16_t>{315, 270, 225, 180, 135, 90, 45, 0}));
    }
}

// The recorded floats whose start is left open on this stage (their value at u = 1 holds on every
// tick): waves and sways of a work counter evaluated in double precision one step back, which miss
// what the game formed with its own single-precision sine and cosine, and on the tick a swing,
// weave, growth or shrink begins start from its set-up: kind 537's share and rotation, kind 567's
// heading and the sequence objects' size (a shrink that begins on a judged sequence starts from the
// size the growth left, a few ulps from the one its term takes back).
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{
    {537, site::kSwingShareSite}, {537, site::kSwingSite},      {567, site::kWeaveSite},
    {515, site::kGrowSizeSite},   {516, site::kGrowSizeSite},   {517, site::kGrowSizeSite},
    {515, site::kShrinkSizeSite}, {516, site::kShrinkSizeSite}, {517, site::kShrinkSizeSite}};

// Presented at 144 Hz between the ticks too, every recorded enemy's x, y, z and yaw keep to the way
// from one tick's value to the next (presented_frames.h).
TEST_P(Section47PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, kSpawned, 1200);
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
    frames.expect_paths_hold(kStartsLeftOpen);
}

TEST_P(Section47PlayedStageTest, TheNativeEnemyLayerHasATermForEveryStoreThePlayedStageMeets) {
    stage_overlay_test::expect_a_term_at_every_store(run_played_unreviewed_store_road(kSpawned, 1200));
}

}  // namespace section47_stage_run_test
