// Section 12 as the world brings it in: loaded into slot C from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/item_use_road.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "../stage_overlays/stage_run_world.h"
#include "game/section01/game_state.h"
#include "game/section03/contact_handling.h"
#include "game/section03/item_use.h"
#include "game/section03/object_creation.h"
#include "game/section12/floating_object.h"
#include "game/section12/kind_table.h"
#include "game/section12/plates_and_risers.h"
#include "game/section12/spinning_object.h"
#include "game/section12/switches.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace section12_stage_run_test {

using namespace game::section12;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;

// The kinds whose descriptors name a spawn routine of the overlay that makes them at the start. The
// ground-enemy family's spawn routine is named by no descriptor, kind 583 has none, and kind 582
// is made only once flag 78 is set.
const std::vector<std::int16_t> kSpawned{489, 497, 498, 499, 500, 559, 560, 561};

// The lists name the animation slots each kind sets.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kPlateList, 489},
                      {kGroupOneRiserList, 497},
                      {kGroupTwoRiserList, 498},
                      {kSliderList, 499},
                      {kFlagObjectList, 500, 1},
                      {kFloatingList, 559},
                      {kFirstSwitchList, 560},
                      {kSecondSwitchList, 561},
                      {kSpinnerList, 582},
                      {kLeftBehindList, 583, 1},
                      // The world's lists of the plate's child and effect: a kind no spawn point
                      // names.
                      {game::section03::kPlateChildList, 356},
                      {game::section03::kPlateEffectList, 356}},
            .sprite_scripts = {},
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotC};
}

// The doubles of the played run: the floating object bobs 10 units about its creation height
// (offset 0) a degree a step; the spinning object pulses and the follow-up object swells and
// squashes a degree a step, the swell 10 units high, and it shrinks by a twentieth down to a tenth.
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    constexpr double kDegree = std::numbers::pi / 180.0;
    data.doubles = {{kBobScale, 10.0, factor},
                    {kBobOffset, 0.0},
                    {kBobAngleFactor, kDegree, factor},
                    {kPulseAngleFactor, kDegree, factor},
                    {kSwellAngleFactor, kDegree, factor},
                    {kSwellHeight, 10.0, factor},
                    {kSquashAngleFactor, kDegree, factor},
                    {kShrinkStep, 0.05},
                    {kShrinkEnd, 0.1}};
    return data;
}

// The states the kinds' routines name, in three parts: those of the objects made before the
// switches are pressed, a plate's rising again once its riser is down, and the floating object's
// bobbing, which it starts in when made after its switch was.
const stage_overlay_test::StatesReached kBeforeTheSwitches{
    {489, {1, 2}},
    {497, {1, 2, 3}},
    {498, {1, 2, 3}},
    {499, {1, 100}},
    {500, {1}},
    {559, {1}},
    {560, {1, 2}},
    {561, {1, 2}},
    {582, {1, 100}},
    {583, {1}},
    // the child and effect of plates and switches
    {356, {1}},
    // 354 and 355 (states 1 and 10): only the ground-enemy family's spawn routine, which no kind
    // descriptor names, makes them.
};
const stage_overlay_test::StatesReached kPlatesRiseAgain{{489, {3}}};
const stage_overlay_test::StatesReached kAfterTheSwitches{{559, {2}}};

stage_overlay_test::StatesReached every_state() {
    stage_overlay_test::StatesReached states;
    for (const stage_overlay_test::StatesReached* part : {&kBeforeTheSwitches, &kPlatesRiseAgain, &kAfterTheSwitches}) {
        for (const auto& [kind, reached] : *part) {
            states[kind].insert(reached.begin(), reached.end());
        }
    }
    return states;
}

class Section12StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section12StageRunTest() : stage_overlay_test::StageRunTest(velm_section12_definition(), overlay_data()) {}
};

class Section12PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section12PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section12_definition(), played_overlay_data(), World::Played) {}

    // The stage before the switches are pressed: the first two plates in groups 1 and 2, the
    // floating object on flag 1, the spinning object at a tilt of 45, flag 78 set, the party
    // holding items 6 and 15, and the follow-up object the spinner's scene makes visited too.
    stage_overlay_test::PlayedSetUp before_the_switches() {
        spawn_values[0].extra = 1;
        spawn_values[1].extra = 2;
        spawn_values[6].extra = 1;
        spawn_values[9].parameters[0] = 45;
        call(velm_event_flag_set, {78});
        return {{489, 489, 497, 498, 499, 500, 559, 560, 561, 582}, {{.item = 6}, {.item = 15}}, {583}};
    }
    // The floating object made after switch 560 was pressed.
    stage_overlay_test::PlayedSetUp after_the_first_switch() {
        spawn_values[0].extra = 1;
        call(velm_event_flag_set, {kFirstSwitchFlag});
        return {{559}};
    }
};

TEST_F(Section12StageRunTest, LoadsIntoSlotCSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kFloatingList + 2), 559u) << "the overlay's data came with it";
}

TEST(Section12Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section12_definition());
}

TEST_F(Section12StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 600);
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        ADD_FAILURE() << "kind " << store.first << " at 0x" << std::hex << store.second << " has no term";
    }
}

// The world as the player changes it, tick by tick. The spawn points: a plate of group 1 and one of
// group 2 (each pairs with its riser), the floating object on switch 560's flag, and the spinning
// object at a tilt of 45, made while flag 78 is set. The player uses item 6 beside the slider
// (499) and, later, item 15 beside the spinning object (582), whose scene leaves the follow-up
// object (583) behind; the player's touches land on the plates and switches themselves, and he
// walks off so that the risers come down; then he goes away until every object is gone and comes
// back, so that the floating object is made again after its switch was pressed.
TEST_F(Section12StageRunTest, EveryStateOfEverySpawnedKindIsReached) {
    constexpr int kUseSliderItem = 60;
    constexpr int kLeave = 250;
    constexpr int kComeBack = 350;
    constexpr int kUseSpinnerItem = 450;
    constexpr std::uint32_t kSliderItem = 6;
    constexpr std::uint32_t kSpinnerItem = 15;
    // The player walks off beyond the risers' reach, before the plates are touched and after.
    const auto walked_off = [](int t) { return (t >= 100 && t < 140) || (t >= 180 && t < 220); };
    const std::vector<std::int16_t> spawned{489, 489, 497, 498, 499, 500, 559, 560, 561, 582};
    spawn_values[0].extra = 1;
    spawn_values[1].extra = 2;
    spawn_values[6].extra = 1;
    spawn_values[9].parameters[0] = 45;
    const auto stand_at = [&](float x, float z) {
        const game::section00::velm_object_record player{mem, mem.u32(game::section03::kPlayerObject)};
        player.x = x;
        player.z = z;
    };
    const stage_overlay_test::StatesReached reached = run_state_road(spawned, 800, [&](int t) {
        if (t == 0) {
            stage_overlay_test::let_objects_move(mem);
            stage_overlay_test::let_objects_grow_and_shrink(mem);
            stage_overlay_test::reset_item_use(ram.rdram(), &ctx);
            call(velm_event_flag_set, {78});
        }
        mem.set_s32(game::section03::kHitPart, game::section03::kNoHitPart);
        stand_at(150.0f, walked_off(t) ? 3000.0f : 0.0f);
        if (t == kUseSliderItem) {
            stand_at(400.0f, 200.0f);
            EXPECT_TRUE(stage_overlay_test::use_item(ram.rdram(), &ctx, kSliderItem));
        } else if (t == kUseSpinnerItem) {
            stand_at(900.0f, 200.0f);
            EXPECT_TRUE(stage_overlay_test::use_item(ram.rdram(), &ctx, kSpinnerItem));
        }
        mem.set_f32(game::section03::kViewPointX, t >= kLeave && t < kComeBack ? 20000.0f : 150.0f);
        stage_overlay_test::world_update_step(ram.rdram(), &ctx);
    });
    stage_overlay_test::expect_states_reached(reached, every_state());
}

// The follow-up object (kind 583) that the culler takes: it is made at depth -4000, 4200 units from
// the view point by the spawning object's row, and with the overlay's doubles at 0 it would never
// end its phases itself. Made by the spinning object's scene (item 15 used beside it, which stops
// the world and waits for the scene's end), it ends the scene as it goes, and the item's use lets
// the world run and finishes; made outside a scene, in a running world or in one that a heal (item
// 1) holds still, it leaves the world as it found it. The object itself never stops or starts the
// world: the stops and starts are the item uses' own.
struct CulledFollowUp {
    const char* name;
    bool made_by_the_scene;
    bool made_in_a_stopped_world;
    bool world_stopped_after;
    std::int16_t item_in_use_after;
};

void PrintTo(const CulledFollowUp& c, std::ostream* os) { *os << c.name; }

// The spinning objects' row with the player beside the first, at (0, 0, 200), where item 15 is
// used: its scene (every spinner pulsing in a stopped world) waits for the end that the follow-up
// object (kind 583), left by a spinner at a tilt of 45, reports. The common drop list of a spinner
// that goes holds no pickup here.
class Section12SpinnerSceneTest : public Section12StageRunTest {
protected:
    static constexpr std::uint32_t kSpinnerItem = 15;

    void stand_beside_the_spinners(const std::vector<std::int16_t>& spawned) {
        install_cartridge(spawned);
        mem.set_u16(game::section03::kDropListB, game::section03::object_description::kListEnd);
        call(velm_event_flag_set, {78});
        load_area();
        constexpr std::uint32_t kPlayerWork = 0x80600000;
        stage_overlay_test::prepare_item_uses(rdram, &ctx, mem.u32(game::section03::kPlayerObject), kPlayerWork);
        stage_overlay_test::let_objects_move(mem);
        stage_overlay_test::let_objects_grow_and_shrink(mem);
        count_world_stops_and_starts();
        const game::section00::velm_object_record player{mem, mem.u32(game::section03::kPlayerObject)};
        player.x = 0.0f;
        player.z = 150.0f;
    }
    void tick_world() {
        stage_overlay_test::run_item_use(rdram, &ctx);
        tick();
    }
};

class Section12CulledFollowUpTest : public Section12SpinnerSceneTest,
                                    public ::testing::WithParamInterface<CulledFollowUp> {
protected:
    static constexpr float kFollowUpDepth = -4000.0f;

    void SetUp() override {
        spawn_values[0].parameters[0] = 45;  // the spinning object's tilt: its scene leaves kind 583
        stand_beside_the_spinners({582});
    }
};

TEST_P(Section12CulledFollowUpTest, EndsItsSceneWhenItGoesAndTheWorldRunsOnlyIfTheSceneStoppedIt) {
    const CulledFollowUp& c = GetParam();
    tick_world();
    ASSERT_NE(live_record_of(582), 0u);
    if (c.made_in_a_stopped_world) {
        ASSERT_TRUE(stage_overlay_test::begin_a_long_heal(rdram, &ctx));
        tick_world();
    }
    if (c.made_by_the_scene) {
        ASSERT_TRUE(stage_overlay_test::use_item(rdram, &ctx, kSpinnerItem)) << "no spinning object near the player";
        for (int t = 0; t < 40 && live_record_of(583) == 0; ++t) {
            tick_world();
        }
    } else {
        call()
            .arg(kLeftBehindList)
            .arg_float_bits(0.0f)
            .arg_float_bits(90.0f)
            .arg_float_bits(kFollowUpDepth)
            .arg_float_bits(0.0f)
            .call(velm_object_create_group);
    }
    const game::section00::velm_object_record made{mem, live_record_of(583)};
    ASSERT_NE(made.address(), 0u);
    EXPECT_EQ(made.z, kFollowUpDepth);
    EXPECT_EQ(world_stopped(), c.made_by_the_scene || c.made_in_a_stopped_world);
    tick_until_culled(583, [&] { tick_world(); });
    tick_world();  // the item in use sees the scene's end
    EXPECT_TRUE(world_stops_and_starts().empty());
    EXPECT_EQ(world_stopped(), c.world_stopped_after);
    EXPECT_EQ(game::section03::velm_item_use{mem}.kind, c.item_in_use_after);
}

INSTANTIATE_TEST_SUITE_P(
    TakenByTheCuller, Section12CulledFollowUpTest,
    ::testing::Values(CulledFollowUp{"MadeByTheSpinningObjectsScene", true, false, false,
                                     game::section03::kNoItemInUse},
                      CulledFollowUp{"MadeInARunningWorld", false, false, false, game::section03::kNoItemInUse},
                      CulledFollowUp{"MadeWhileAHealHoldsTheWorld", false, true, true, 1}),
    [](const ::testing::TestParamInfo<CulledFollowUp>& info) { return std::string{info.param.name}; });

// Two spinners in one scene, at tilts of 45 and 30: both finish their pulse on the same tick, the
// first leaving the follow-up object, the second going without a word. The scene goes on, the world
// stopped and item 15 in use, for as long as the follow-up object lives (the culler takes it at its
// depth, and it ends the scene as it goes); then the world runs and the use finishes.
TEST_F(Section12SpinnerSceneTest, ASpinnerAtAnotherTiltLeavesTheScenesEndToTheFollowUpObject) {
    spawn_values[0].parameters[0] = 45;
    spawn_values[1].parameters[0] = 30;
    stand_beside_the_spinners({582, 582});
    tick_world();
    ASSERT_EQ(live_kinds()[582], 2);
    ASSERT_TRUE(stage_overlay_test::use_item(rdram, &ctx, kSpinnerItem)) << "no spinning object near the player";
    for (int t = 0; t < 40 && live_record_of(583) == 0; ++t) {
        tick_world();
    }
    ASSERT_NE(live_record_of(583), 0u);
    EXPECT_EQ(live_kinds()[582], 1) << "the spinner at a tilt of 30 is gone";
    for (int t = 0; t < 20 && live_record_of(583) != 0; ++t) {
        EXPECT_TRUE(world_stopped()) << "tick " << t << " of the follow-up object";
        EXPECT_EQ(game::section03::velm_item_use{mem}.kind, static_cast<std::int16_t>(kSpinnerItem));
        tick_world();
    }
    ASSERT_EQ(live_record_of(583), 0u);
    EXPECT_FALSE(world_stopped());
    EXPECT_EQ(game::section03::velm_item_use{mem}.kind, game::section03::kNoItemInUse);
}

// The spawn points of the thin run's: a plate of group 1 and one of group 2 (each pairs with its
// riser), the floating object on switch 560's flag, and the spinning object at a tilt of 45. Flag
// 78 is set before the player comes; the party holds item 6, whose use beside the slider starts
// it, and item 15, whose use beside the spinning object starts its scene; the follow-up object the
// scene leaves at depth -4000 is beyond the culler's reach, and ends the scene as it goes, after
// which the world runs for the switches to be pressed. A plate's rising again
// (kPlatesRiseAgain) is played in the case below: its riser comes down only once the player is 900
// units off, and the visits to this row of objects never take it that far.
TEST_F(Section12PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryState) {
    const stage_overlay_test::StatesReached reached = run_played_stage(before_the_switches(), 2400);
    stage_overlay_test::expect_states_reached(reached, kBeforeTheSwitches);
}

// The plates of both groups and their risers, and far down the row one object that an event flag
// removes: the spawn points between them watch a flag that is set, so they make nothing. Touched,
// a plate sinks and raises its riser; the visit to the far object takes the player more than 900
// units from both risers, which come down, and each plate rises again.
TEST_F(Section12PlayedStageTest, PlaysThePlatesRisingAgainOnceThePlayerLeavesTheirRisers) {
    constexpr std::int16_t kSetFlag = 79;
    constexpr std::size_t kFarPoint = 13;  // 1300 units along the row
    std::vector<std::int16_t> spawned{489, 489, 497, 498};
    spawned.resize(kFarPoint + 1, 500);
    spawn_values[0].extra = 1;
    spawn_values[1].extra = 2;
    for (std::size_t n = 4; n < kFarPoint; ++n) {
        spawn_values[n].extra = kSetFlag;
    }
    call(velm_event_flag_set, {kSetFlag});
    const stage_overlay_test::StatesReached reached = run_played_stage(spawned, 2400);
    const stage_overlay_test::StatesReached every = every_state();
    stage_overlay_test::StatesReached expected;
    for (const std::int16_t kind : {489, 497, 498, 500, 356}) {
        expected[kind] = every.at(kind);
    }
    stage_overlay_test::expect_states_reached(reached, expected);
}

// Made after switch 560 was pressed, the floating object on its flag bobs.
TEST_F(Section12PlayedStageTest, PlaysTheFloatingObjectMadeAfterItsSwitchOnTheRealObjectLibrary) {
    const stage_overlay_test::StatesReached reached = run_played_stage(after_the_first_switch(), 600);
    stage_overlay_test::expect_states_reached(reached, kAfterTheSwitches);
}

// The world's grow and shrink, with the object that an event flag removes (kind 500) standing
// still. Made in the first spawn pass it is whole at once; left, it shrinks out over eight ticks
// and is released on the next cull; when the player comes back its spawn point makes it again,
// growing in over eight ticks, after which the player's touch meets it. The player's moves take
// effect on the tick after them, when the view point they set is read.
TEST_F(Section12PlayedStageTest, ALeftObjectIsReleasedAndItsPointMakesItAgainToBeTouched) {
    namespace s0 = game::section00;
    namespace s3 = game::section03;
    begin_played_stage({500});
    stage_overlay_test::ScriptedPlayer standing_still{{}, {}};
    const s0::velm_object_record player{mem, s3::kPlayerRecord};
    const auto play = [&](int n) {
        for (int t = 0; t < n; ++t) {
            played_tick(standing_still);
        }
    };
    const auto the_object = [&]() -> std::uint32_t {
        for (std::int32_t slot = s3::kFirstWorldObjectSlot; slot < s3::kPoolSlots; ++slot) {
            const s0::velm_object_record record{mem, s3::object_record_address(slot)};
            if (record.state != 0 && record.work != 0 && s3::velm_object_work{mem, record.work}.kind == 500) {
                return record.address();
            }
        }
        return 0;
    };
    const auto work_of = [&](std::uint32_t record) {
        return s3::velm_object_work{mem, s0::velm_object_record{mem, record}.work};
    };
    play(1);
    ASSERT_NE(the_object(), 0u);
    EXPECT_EQ(static_cast<int>(work_of(the_object()).grow_mode), 0);

    player.x = 3000.0f;
    player.z = -3000.0f;
    play(9);
    ASSERT_NE(the_object(), 0u) << "still shrinking out";
    EXPECT_EQ(work_of(the_object()).grow_scale, 0.0f);
    play(1);
    EXPECT_EQ(the_object(), 0u) << "released once it has shrunk out";

    player.x = stage_overlay_test::played_world::kPlayerStartX;
    player.z = stage_overlay_test::played_world::kPlayerStartZ;
    play(2);
    ASSERT_NE(the_object(), 0u) << "made again";
    const s0::velm_object_record made{mem, the_object()};
    const s3::velm_object_work work = work_of(made.address());
    EXPECT_EQ(static_cast<int>(work.grow_mode), s3::kGrowIn);
    EXPECT_EQ(work.grow_scale, 0.125f);
    play(7);
    EXPECT_EQ(static_cast<int>(work.grow_mode), 0);
    EXPECT_EQ(work.grow_scale, 1.0f);

    player.x = made.x;
    player.y = made.y;
    player.z = made.z;
    play(2);
    EXPECT_EQ(work.contact_slot, kPlayerSlot) << "the player's touch meets the grown object";
}

// Every enemy of the played stage recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1.
// Presented at 144 Hz between the ticks too, every recorded enemy's x, y, z and yaw keep to the way
// from one tick's value to the next (presented_frames.h).
TEST_F(Section12PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    stage_overlay_test::PresentedFrames frames;
    run_presented_played_stage(check, frames, before_the_switches(), 600);
    stage_overlay_test::expect_recorded_ticks_hold(check);
    frames.expect_paths_hold();
}

// Every store the played stage meets has its native term, before the switches and after. The
// follow-up object's squash and shrink (kind 583: 0x8023F878, 0x8023F88C, 0x8023F8BC, 0x8023F98C)
// are never met: the scene leaves it beyond the culler's reach, which takes it before it squashes.
TEST_F(Section12PlayedStageTest, TheNativeEnemyLayerHasATermForEveryStoreBeforeTheSwitches) {
    stage_overlay_test::expect_a_term_at_every_store(run_played_unreviewed_store_road(before_the_switches(), 2400));
}

TEST_F(Section12PlayedStageTest, TheNativeEnemyLayerHasATermForEveryStoreOfTheFloatingObject) {
    stage_overlay_test::expect_a_term_at_every_store(run_played_unreviewed_store_road(after_the_first_switch(), 600));
}

}  // namespace section12_stage_run_test
