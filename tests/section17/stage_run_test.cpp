// Section 17 as the world brings it in: loaded into slot C from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/item_use_road.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "../stage_overlays/stage_run_world.h"
#include "game/section00/progress_record.h"
#include "game/section01/message_window.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_kinds.h"
#include "game/section03/object_motion.h"
#include "game/section03/world_module.h"
#include "game/section17/circling_swimmer.h"
#include "game/section17/darters.h"
#include "game/section17/flag94_target.h"
#include "game/section17/item_giver.h"
#include "game/section17/kind_table.h"
#include "game/section17/leaping_swimmer.h"
#include "game/section17/lift_and_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

namespace section17_stage_run_test {

using namespace game::section17;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

// The kinds spawned at the start: the object kinds by the spawn routines of their descriptors, and
// the enemy kinds by the routines the cartridge's descriptors name, which the kind table leaves to
// the cartridge and which are planted in their descriptors here.
const std::vector<std::int16_t> kSpawned{300, 305, 377, 378, 393, 78, 495, 578};

// The giver's scene comes with item 42 used beside it in the area where it gives, and the block's
// with item 6, the giver's gift, used beside the block; their spawn points are the 6th and 8th.
constexpr std::int16_t kGivingArea = 200;
constexpr std::uint32_t kGiverItem = 42;
constexpr std::uint32_t kBlockItem = 6;
constexpr float kGiverX = 500.0f;
constexpr float kBlockX = 700.0f;
constexpr float kSpawnZ = 200.0f;
constexpr std::uint32_t kPlayerWork = 0x80600000;
// The ticks of the player's doings: it examines the giver, walks off out of the lift's reach to
// kFarX and comes back, and uses the giver's item and then the block's.
constexpr int kExamines = 20;
constexpr int kWalksOff = 30;
constexpr int kComesBack = 60;
constexpr int kGiverScene = 100;
constexpr int kBlockScene = 300;
constexpr float kFarX = 2000.0f;

// The lists name the animation slots their kinds set, as far as the list's room in the data
// allows: the giver's idle, talking and giving animations are its slots 5, 4 and 3.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kLeaperList, 300},
                      {kLeaperSegmentList, 301},
                      {kLeaperTailList, 302},
                      {kSplashList, 303, 1},
                      {kLeapWarningList, 304, 1},
                      {kCirclerList, 305},
                      {kCirclerSegmentList, 306},
                      {kCirclerTailList, 307},
                      {kOnePartDarterList, 377, 1},
                      {kTwoPartDarterList, 378, 1},
                      {kTargetList, 393},
                      {kLargeTargetList, 393},
                      {kGiverList, 78, 6},
                      {kLiftList, 495},
                      {kBlockList, 578},
                      // The world's list of the giver's pickup: a kind no spawn point names.
                      {game::section03::kPickup117List, 301}},
            .sprite_scripts = {kWarningScript, kSplashScript, kOnePartScriptB, kTwoPartScriptB,
                               kTwoPartScriptB + kThirdPartScriptOffset, kTargetScript},
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotC};
}

// The doubles of the played run: the leap's, the circler's and the giver's angle factors of a
// degree each, and a darter that steers by a tenth of the angle to the player. The player talks to
// the giver.
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    constexpr double kDegree = std::numbers::pi / 180.0;
    data.doubles = {{kLeapAngleFactor, kDegree, factor},
                    {kWiggleAngleFactor, kDegree, factor},
                    {kRockAngleFactor, kDegree, factor},
                    {kBobAngleFactor, kDegree, factor},
                    {kSteeringFactor, 0.1, factor}};
    data.examined = {78};
    return data;
}

// Every state the kinds' behaviours name. The effects have no states of their own and run in the
// one they are made in.
const stage_overlay_test::StatesReached kEveryState{
    {300, {1, 2, 10}}, {301, {1, 10}},       {302, {1, 10}},   {303, {1}},     {304, {1}},
    {305, {1, 10}},    {306, {1, 10}},       {307, {1, 10}},   {377, {1, 2}},  {378, {1, 2}},
    {393, {1, 10}},    {78, {1, 2, 3, 100}}, {495, {1, 2, 3}}, {578, {1, 100}}};
// The swimmers with their segments and effects, and the other kinds.
const std::vector<std::int16_t> kSwimmers{300, 301, 302, 303, 304, 305, 306, 307};
const std::vector<std::int16_t> kOthers{377, 378, 393, 78, 495, 578};

// The played stage's two set-ups: the swimmers alone, and the others in the giver's area (which
// the case sets) with the giver's item and the block's, given by the giver, not held at first.
const stage_overlay_test::PlayedSetUp kPlayedSwimmers{{300, 305}};
const stage_overlay_test::PlayedSetUp kPlayedOthers{kOthers, {{.item = kGiverItem}, {.item = kBlockItem, .count = 0}}};

// The part of kEveryState of `kinds`.
stage_overlay_test::StatesReached states_of(const std::vector<std::int16_t>& kinds) {
    stage_overlay_test::StatesReached part;
    for (const std::int16_t kind : kinds) {
        part.emplace(kind, kEveryState.at(kind));
    }
    return part;
}

// The enemy kinds' spawn routines, which the kind table leaves to the cartridge's descriptors and
// which are planted in them here.
class Section17World : public stage_overlay_test::StageRunTest {
protected:
    Section17World(stage_overlay_test::OverlayData data, World world)
        : stage_overlay_test::StageRunTest(velm_section17_definition(), std::move(data), world) {
        const std::pair<std::int16_t, std::uint32_t> spawns[] = {{300, fn::velm_s17_8023D6D0},
                                                                 {305, fn::velm_s17_8023E584},
                                                                 {377, fn::velm_s17_8023F004},
                                                                 {378, fn::velm_s17_8023F0DC},
                                                                 {393, fn::velm_s17_802402E8}};
        for (const auto& [kind, spawn] : spawns) {
            game::section03::velm_object_kind{mem, game::section03::object_kind_address(kind)}.spawn_routine = spawn;
        }
    }
};

class Section17StageRunTest : public Section17World {
protected:
    Section17StageRunTest() : Section17World(overlay_data(), World::Thin) {}

    // The lift and the block move by the object library's own vertical motion (the enemy world
    // records the call and moves nothing), on the world module's data: its degrees-to-radians
    // factors, and the common drop list, which holds no pickup here (a pickup's
    // kind belongs to the world, not to the overlay).
    void move_on_the_world() const {
        runtime::add_function_at(game::section03::fn::velm_object_set_vertical_velocity_from_pitch,
                                 velm_object_set_vertical_velocity_from_pitch);
        stage_overlay_test::let_objects_move(mem);
        mem.set_u16(game::section03::kDropListB, game::section03::object_description::kListEnd);
    }
    // The player steps up to the point (x, kSpawnZ), uses item `kind` there and steps back.
    bool use_item_at(float x, std::uint32_t kind) {
        const game::section00::velm_object_record player{mem, mem.u32(game::section03::kPlayerObject)};
        const float home_x = player.x;
        const float home_z = player.z;
        player.x = x;
        player.z = kSpawnZ;
        const bool used = stage_overlay_test::use_item(rdram, &ctx, kind);
        player.x = home_x;
        player.z = home_z;
        return used;
    }
    // The world's main update's steps of a world message: the player closes an open window every
    // 30 ticks, and the message stops pending once its window is closed.
    void read_messages(int t) {
        if (t % 30 == 0 && call(velm_message_is_open).v0() != 0) {
            call(velm_message_close);
        }
        call(velm_world_message_poll);
    }
};

TEST_F(Section17StageRunTest, LoadsIntoSlotCSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kLeaperList + 2), 300u) << "the overlay's data came with it";
    EXPECT_GT(runs_of(301), 0u) << "the segments follow";
}

TEST(Section17Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section17_definition());
}

TEST_F(Section17StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 600);
    stage_overlay_test::expect_a_term_at_every_store(found);
}

// Every state the kinds' behaviours name is reached as a player reaches it: the swimmers leap or
// circle and fall to the defeat with their segments, the darters dart off with the player close
// by, the lift, raised at first, sinks when the player walks off and rises when it comes back, the
// giver (in its giving area) talks when examined and gives item 6 in the scene of item 42, and
// item 6 used beside the block gives it its scene.
TEST_F(Section17StageRunTest, EveryStateOfEverySpawnedKindIsReached) {
    move_on_the_world();
    stage_overlay_test::prepare_item_uses(rdram, &ctx, mem.u32(game::section03::kPlayerObject), kPlayerWork);
    game::section00::velm_game_state{mem}.current_area_number = kGivingArea;
    const game::section00::velm_object_record player{mem, mem.u32(game::section03::kPlayerObject)};
    const float near_x = player.x;
    const stage_overlay_test::StatesReached reached = run_state_road(kSpawned, 600, [&](int t) {
        if (t == kExamines) {
            touch_every_object(4);  // of the kinds only the giver answers an examination
        } else if (t == kWalksOff) {
            player.x = kFarX;
        } else if (t == kComesBack) {
            player.x = near_x;
        } else if (t == kGiverScene) {
            EXPECT_TRUE(use_item_at(kGiverX, kGiverItem));
        } else if (t == kBlockScene) {
            EXPECT_TRUE(use_item_at(kBlockX, kBlockItem));
        }
        read_messages(t);
        stage_overlay_test::run_item_use(rdram, &ctx);
    });
    stage_overlay_test::expect_states_reached(reached, kEveryState);
    EXPECT_EQ(game::section03::velm_item_use{mem}.kind, game::section03::kNoItemInUse) << "both uses ended";
}

class Section17PlayedStageTest : public Section17World {
protected:
    Section17PlayedStageTest() : Section17World(played_overlay_data(), World::Played) {}
};

// The swimmers leap or circle with their segments and effects, and fall to the player's shots.
TEST_F(Section17PlayedStageTest, PlaysTheSwimmersOnTheRealObjectLibraryAndReachesEveryState) {
    const stage_overlay_test::StatesReached reached = run_played_stage(kPlayedSwimmers, 2400);
    stage_overlay_test::expect_states_reached(reached, states_of(kSwimmers));
}

// In the giver's area the player talks to the giver, uses item 42 beside it and is given item 6,
// which it then uses beside the block; it walks off from the lift and back, and shoots the rest.
TEST_F(Section17PlayedStageTest, PlaysTheOthersOnTheRealObjectLibraryAndReachesEveryState) {
    game::section00::velm_game_state{mem}.current_area_number = kGivingArea;
    const stage_overlay_test::StatesReached reached = run_played_stage(kPlayedOthers, 2400);
    // The giver's pickup, which this run's lists make a kind-301 object with no head to follow
    // (a kind no spawn point names), is met only in its defeat state here.
    stage_overlay_test::StatesReached expected = states_of(kOthers);
    expected.emplace(301, std::set<std::int32_t>{10});
    stage_overlay_test::expect_states_reached(reached, expected);
}

// The recorded floats whose start is left open on this stage (their value at u = 1 holds on every
// tick): waves of a work counter evaluated in double precision one step back, which miss what the
// game formed with its single-precision sine by a few units in the last place or more, and on the
// tick a state begins start from its set-up. The circling swimmer's (kind 305) work floats +0x58
// (0x8023E9A8) and +0x0C (0x8023EB6C) and its rotation about x (0x8023EB8C), which its segments
// (kinds 306 and 307) copy from its trail (0x8023EE28); kind 78's bobbing height (0x802402D0).
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{
    {305, 0x8023E9A8}, {305, 0x8023EB6C}, {305, 0x8023EB8C}, {306, 0x8023EE28}, {307, 0x8023EE28}, {78, 0x802402D0}};

// Every enemy of the played stage recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1; and presented at 144 Hz between the
// ticks, every recorded enemy's x, y, z and yaw on its way from one tick's value to the next (the
// segments replay rows of their head's trail).
TEST_F(Section17PlayedStageTest, EveryRecordedSwimmerGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, kPlayedSwimmers, 600);
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
    frames.expect_paths_hold(kStartsLeftOpen);
}

TEST_F(Section17PlayedStageTest, EveryRecordedOtherKindGivesTheTicksValuesAtZeroAndOne) {
    game::section00::velm_game_state{mem}.current_area_number = kGivingArea;
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, kPlayedOthers, 600);
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
    frames.expect_paths_hold(kStartsLeftOpen);
}

// Every store the played stage meets has its native term, in both played set-ups.
TEST_F(Section17PlayedStageTest, TheNativeEnemyLayerHasATermForEveryStoreTheSwimmersMake) {
    stage_overlay_test::expect_a_term_at_every_store(run_played_unreviewed_store_road(kPlayedSwimmers, 2400));
}

TEST_F(Section17PlayedStageTest, TheNativeEnemyLayerHasATermForEveryStoreTheOtherKindsMake) {
    game::section00::velm_game_state{mem}.current_area_number = kGivingArea;
    stage_overlay_test::expect_a_term_at_every_store(run_played_unreviewed_store_road(kPlayedOthers, 2400));
}

}  // namespace section17_stage_run_test
