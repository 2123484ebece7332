// Section 6 as the world brings it in: loaded into slot C from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "../stage_overlays/stage_run_world.h"
#include "game/section01/game_state.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_creation.h"
#include "game/section06/enemy_pair.h"
#include "game/section06/flag60_objects.h"
#include "game/section06/flag_objects.h"
#include "game/section06/kind_table.h"
#include "game/section06/machine.h"
#include "game/section06/plate_and_lift.h"
#include "game/section06/shared_routines.h"
#include "game/section06/sinking_object.h"
#include "game/section06/turning_wheel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <set>
#include <vector>

namespace section06_stage_run_test {

using namespace game::section06;
// The factors of the played run's double products, which the plain played runs hold to double precision.
constexpr auto factor = stage_overlay_test::DoubleUse::factor;
// Factors left unwatched: kLiftAngleFactor, kSwingAngleFactor. In this run their products take inputs (whole angles and
// counts, or a sum into a larger result) for which the double step rounds as the single one does,
// and the probe cannot tell the two apart there.

// The kinds whose descriptors name a spawn routine of the overlay that makes objects.
const std::vector<std::int16_t> kSpawned{519, 79, 513, 492, 496, 491, 490, 562, 563, 568, 574, 575, 576};

// Every sprite script of the overlay's kinds: the machine's five idle and five running ones 12
// bytes apart among them.
std::vector<std::uint32_t> machine_and_target_scripts() {
    std::vector<std::uint32_t> scripts{kKind492Script,   kKind496StandScript, kKind496FlagScript,   kEnemyRemainsScript,
                                       kEnemyPairScript, kTargetScript,       kTargetFinishedScript};
    for (std::uint32_t n = 0; n < 5; ++n) {
        scripts.push_back(kMachineIdleScripts + 12 * n);
        scripts.push_back(kMachineRunningScripts + 12 * n);
    }
    return scripts;
}

// The lists name the animation slots each kind sets.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kKind519List, 519, 2},
                      {kKind79List, 79, 2},
                      {kKind513List, 513},
                      {kKind492List, 492},
                      {kKind496List, 496},
                      {kKind491List, 491},
                      {kKind490List, 490},
                      {kKind562List, 562},
                      {kHubChildList, 564},
                      {kKind563List, 563},
                      {kKind568List, 568},
                      {kKind574List, 574},
                      {kKind575List, 575, 1},
                      {kKind576List, 576},
                      // The world's lists of the plate's child and effect: a kind no spawn point
                      // names.
                      {game::section03::kPlateChildList, 358},
                      {game::section03::kPlateEffectList, 358}},
            .sprite_scripts = machine_and_target_scripts(),
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotC};
}

// The doubles of the played run: kind 79 ends its shrinking below a tenth of its scale, the lift's
// phase and kind 576's swing angle turn into their waves' arguments a degree a step, and the
// swing's amplitude is a tenth of the distance below its ceiling. The enemy pair's spawn routine
// is entered through the descriptor of a kind the cartridge gives it, which the kind table does
// not name: here kind 357's own; its group holds the enemy, its remains' group kind 358.
stage_overlay_test::OverlayData played_overlay_data() {
    stage_overlay_test::OverlayData data = overlay_data();
    data.lists.push_back({kEnemyPairList, 357});
    data.lists.push_back({kEnemyRemainsList, 358});
    data.descriptors = {{.kind = 357, .spawn_routine = fn::velm_s6_8023E1E4}};
    constexpr double kDegree = std::numbers::pi / 180.0;
    data.doubles = {{kKind79EndScale, 0.1},
                    {kLiftAngleFactor, kDegree},
                    {kSwingAmplitudeFactor, 0.1, factor},
                    {kSwingAngleFactor, kDegree}};
    return data;
}

// The states the kinds' routines name, in two parts: those of objects made before the stage's
// events, and those of the kinds whose start follows flag 59 or 60 at their creation, made again
// after the events have set the flags.
const stage_overlay_test::StatesReached kBeforeTheEvents{
    {519, {1}},
    {79, {1, 100}},
    {513, {1}},
    {492, {1}},
    {496, {1}},
    {491, {1, 2}},
    {490, {1, 100}},
    // the plate's child and effect
    {358, {1}},
    {562, {1}},
    {563, {1}},
    {564, {1}},
    {568, {1}},
    {574, {1}},
    {575, {1}},
    {576, {1}},
    // 357 (states 1 and 10): only the enemy pair's spawn routine, which the kind table names for
    // no kind, makes it (ShootingTheEnemyDownSinksKind496 plays it).
};
// The hub's four attached objects have no states of their own: they run in the one they are made in.
const stage_overlay_test::StatesReached kAfterTheEvents{{562, {2}}, {563, {2}}, {564, {1}}, {568, {100}}, {576, {2}}};

stage_overlay_test::StatesReached every_state() {
    stage_overlay_test::StatesReached states = kBeforeTheEvents;
    for (const auto& [kind, after] : kAfterTheEvents) {
        states[kind].insert(after.begin(), after.end());
    }
    // Flag 15, which sinks kind 496, is set by the stage's events.
    states[496].insert(100);
    return states;
}

class Section06StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section06StageRunTest() : stage_overlay_test::StageRunTest(velm_section06_definition(), overlay_data()) {}
};

class Section06PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section06PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section06_definition(), played_overlay_data(), World::Played) {}

    // The kinds made after the stage's events have set flags 59 and 60 (the machine's start and
    // the target's hit).
    stage_overlay_test::PlayedSetUp after_the_events() {
        call(velm_event_flag_set, {kMachineFlag});
        call(velm_event_flag_set, {kTargetFlag});
        return {{562, 563, 568, 576}};
    }
};

// Before the stage's events: every kind, the party holding item 31.
const stage_overlay_test::PlayedSetUp kPlayedBeforeTheEvents{kSpawned, {{.item = 31}}};

TEST_F(Section06StageRunTest, LoadsIntoSlotCSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind513List + 2), 513u) << "the overlay's data came with it";
}

// After the load every routine the kind table names answers at its address with its own host
// function (the enemy pair's spawn routine is no descriptor's: neither names it).
TEST_F(Section06StageRunTest, EveryAddressOfTheKindTableResolvesToItsRoutineOnceLoaded) {
    struct Expected {
        std::int16_t kind;
        guest_func spawn;
        guest_func behaviour;
        guest_func contact;
    };
    const Expected expected[] = {
        {357, nullptr, velm_s6_8023E4C0, velm_enemy_contact_standard},
        {358, nullptr, velm_s6_8023E13C, velm_do_nothing},
        {79, velm_s6_8023D884, velm_s6_8023DCE4, velm_do_nothing},
        {490, velm_s6_8023E514, velm_s6_8023E6C0, velm_do_nothing},
        {491, velm_s6_8023E714, velm_s6_8023E94C, velm_s6_8023E7C8},
        {492, velm_s6_8023E9A0, velm_s6_8023EA4C, velm_do_nothing},
        {496, velm_s6_8023DEB0, velm_s6_8023E0D8, velm_do_nothing},
        {513, velm_s6_8023DD7C, velm_s6_8023DE34, velm_do_nothing},
        {519, velm_s6_8023D6D0, velm_s6_8023D830, velm_do_nothing},
        {562, velm_s6_8023EADC, velm_s6_8023ECD8, velm_do_nothing},
        {563, velm_s6_8023EBE8, velm_s6_8023ECD8, velm_do_nothing},
        {564, velm_do_nothing, velm_s6_8023ED3C, velm_do_nothing},
        {568, velm_s6_8023EED8, velm_s6_8023F138, velm_do_nothing},
        {574, velm_s6_8023F18C, velm_s6_8023F214, velm_do_nothing},
        {575, velm_s6_8023F21C, velm_s6_8023F3D0, velm_s6_8023F324},
        {576, velm_s6_8023F3D8, velm_s6_8023F59C, velm_do_nothing},
    };
    install_cartridge({519});
    remove_overlay_functions();
    EXPECT_EQ(runtime::g_function_map.find(fn::velm_s6_8023DCE4), nullptr);
    load_area();
    const auto& kinds = velm_section06_definition().object_kinds;
    ASSERT_EQ(kinds.size(), std::size(expected));
    const auto resolved = [](std::uint32_t address) {
        return address == 0 ? nullptr : runtime::g_function_map.find(address);
    };
    for (const Expected& e : expected) {
        const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                       [&](const game::ObjectKindRoutines& r) { return r.kind == e.kind; });
        ASSERT_NE(kind, kinds.end()) << e.kind;
        EXPECT_EQ(resolved(kind->spawn), e.spawn) << e.kind;
        EXPECT_EQ(resolved(kind->per_frame), e.behaviour) << e.kind;
        EXPECT_EQ(resolved(kind->contact), e.contact) << e.kind;
    }
    EXPECT_EQ(runtime::g_function_map.find(0x8023E1E4), velm_s6_8023E1E4) << "the enemy pair's spawn";
    for (const std::uint32_t empty : {0x8023D9A0u, 0x8023ED2Cu, 0x8023F488u}) {
        EXPECT_EQ(runtime::g_function_map.find(empty), velm_do_nothing) << std::hex << empty;
    }
}

TEST(Section06Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section06_definition());
}

TEST_F(Section06StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 600);
    stage_overlay_test::expect_a_term_at_every_store(found);
}

// The world as the player changes it, tick by tick: the target (575) shot at tick 50 sets flag 60;
// the player uses item 31 beside kind 79, whose scene opens a message that the player closes; the
// player's touches land on the plate (491) itself, which starts the lift (490); flags 15 and 59
// are set as the stage's events set them; then the player goes away until every object is gone
// and comes back, so that the kinds whose start follows the flags at their creation (562, 563,
// 568 and 576) are made again with the flags set.
TEST_F(Section06StageRunTest, EveryStateOfEverySpawnedKindIsReached) {
    constexpr int kUseItem = 60;
    constexpr int kCloseMessage = 120;
    constexpr int kEventFlags = 200;
    constexpr int kLeave = 250;
    constexpr int kComeBack = 350;
    constexpr std::uint32_t kKind79Item = 31;
    const stage_overlay_test::StatesReached reached = run_state_road(kSpawned, 800, [&](int t) {
        if (t == 0) {
            stage_overlay_test::let_objects_move(mem);
            stage_overlay_test::let_objects_grow_and_shrink(mem);
            stage_overlay_test::reset_item_use(ram.rdram(), &ctx);
        }
        mem.set_s32(game::section03::kHitPart, game::section03::kNoHitPart);
        if (t == kUseItem) {
            EXPECT_TRUE(stage_overlay_test::use_item(ram.rdram(), &ctx, kKind79Item));
        } else if (t == kCloseMessage) {
            stage_overlay_test::close_message_window(ram.rdram(), &ctx);
        } else if (t == kEventFlags) {
            call(velm_event_flag_set, {15});
            call(velm_event_flag_set, {59});
        }
        mem.set_f32(game::section03::kViewPointX, t >= kLeave && t < kComeBack ? 20000.0f : 150.0f);
        stage_overlay_test::world_update_step(ram.rdram(), &ctx);
    });
    stage_overlay_test::expect_states_reached(reached, every_state());
}

// Before the stage's events: the player carries item 31, whose use beside kind 79 starts its
// scene, touches the plate, which starts the lift, and shoots the target. Kind 496 sinks (state
// 100) only once flag 15 is set, which the case below plays.
TEST_F(Section06PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryState) {
    const stage_overlay_test::StatesReached reached = run_played_stage(kPlayedBeforeTheEvents, 2400);
    stage_overlay_test::expect_states_reached(reached, kBeforeTheEvents);
}

// A spawn point of the enemy pair in variant 1 beside kind 496: the player shoots the enemy down
// (state 10), which leaves its remains and sets flag 15, and kind 496 sinks away (state 100).
TEST_F(Section06PlayedStageTest, ShootingTheEnemyDownSinksKind496) {
    spawn_values[0].extra = 1;
    const stage_overlay_test::StatesReached reached = run_played_stage({357, 496}, 2400);
    stage_overlay_test::expect_states_reached(reached, {{357, {1, 10}}, {358, {1}}, {496, {1, 100}}});
}

// After the stage's events have set flags 59 and 60 (the machine's start and the target's hit),
// the wheels, the machine and kind 576 start in their flags' states.
TEST_F(Section06PlayedStageTest, PlaysTheKindsMadeAfterTheEventsOnTheRealObjectLibrary) {
    const stage_overlay_test::StatesReached reached = run_played_stage(after_the_events(), 600);
    stage_overlay_test::expect_states_reached(reached, kAfterTheEvents);
}

// The recorded float whose start is left open on this stage (its value at u = 1 holds on every
// tick): kind 576's swing height (0x8023F588), a wave of its work counter evaluated in double
// precision one step back, misses the height the game formed with its single-precision sine by a
// few units in the last place, and on its first tick starts from its set-up, not the spawn height.
const std::set<stage_overlay_test::RecordedSite> kStartsLeftOpen{{576, 0x8023F588}};

// Every enemy of the played stage recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1.
TEST_F(Section06PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    run_recorded_played_stage(check, kPlayedBeforeTheEvents, 600);
    stage_overlay_test::expect_recorded_ticks_hold(check);
}

TEST_F(Section06PlayedStageTest, EveryRecordedKindMadeAfterTheEventsGivesTheTicksValuesAtZeroAndOne) {
    stage_overlay_test::RecordedTickCheck check;
    run_recorded_played_stage(check, after_the_events(), 600);
    stage_overlay_test::expect_recorded_ticks_hold(check, kStartsLeftOpen);
}

// Every store the played stage meets has its native term, before the stage's events and after (the
// enemy pair and kind 496 of the case above store at no equation-hook site); the two set-ups meet
// all of the section's sites.
TEST_F(Section06PlayedStageTest, TheNativeEnemyLayerHasATermForEveryStoreBeforeTheEvents) {
    stage_overlay_test::expect_a_term_at_every_store(run_played_unreviewed_store_road(kPlayedBeforeTheEvents, 2400));
}

TEST_F(Section06PlayedStageTest, TheNativeEnemyLayerHasATermForEveryStoreAfterTheEvents) {
    stage_overlay_test::expect_a_term_at_every_store(run_played_unreviewed_store_road(after_the_events(), 600));
}

}  // namespace section06_stage_run_test
