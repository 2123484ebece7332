// Section 9 as the world brings it in: loaded into slot C from a synthetic cartridge by the
// spawner's set-up, its kinds spawned from the area's list, and 600 ticks with the player close by;
// and the stage played on the real object library with the scripted player.
#include "../stage_overlays/stage_run.h"
#include "../stage_overlays/kind_contacts_check.h"
#include "game/section01/game_state.h"
#include "game/section01/message_window.h"
#include "game/section09/examinable.h"
#include "game/section09/hook_sites.h"
#include "game/section09/kind_table.h"
#include "game/section09/scenery.h"
#include "game/section09/shared_routines.h"
#include "game/section09/town_exit.h"
#include "native/model_simulation.h"
#include "native/preview/preview_boundary.h"
#include "native/preview/preview_program.h"
#include "native/preview/preview_state.h"
#include "native/simulation_scope.h"
#include "runtime/guest_write_journal.h"
#include "test_support/presented_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace section09_stage_run_test {

using namespace game::section09;

// The kinds whose descriptors name a spawn routine of the overlay; kinds 545 and 546 share the
// spawn routines and lists of 521 and 541, and kind 587 needs flag 1.
const std::vector<std::int16_t> kSpawned{521, 541, 543, 590};

// The kinds of a run with event flag 1 set, and the states their routines name: the
// scenery keeps state 1 for its whole life, and so does the way out (kind 590) while it slides
// away and fades the screen.
const std::vector<std::int16_t> kSpawnedWithFlags{521, 541, 543, 587, 590};
const stage_overlay_test::StatesReached kEveryState{{521, {1}}, {541, {1}}, {543, {1}}, {587, {1}}, {590, {1}}};

// The examinable object's kind, which only the cartridge's descriptors hold: the number the world
// gives the overlay's examinable, spawned by the overlay's plain spawn routine from its list.
constexpr std::int16_t kExaminableKind = 77;

// The played stage with the examinable beside the kinds of flag 1: the player examines it with the
// action button, it faces him while the message is open and turns back once it closes.
const std::vector<std::int16_t> kPlayedWithExaminable{kExaminableKind, 521, 541, 543, 587, 590};
const stage_overlay_test::StatesReached kEveryPlayedState{{521, {1}}, {541, {1}}, {543, {1}},
                                                          {587, {1}}, {590, {1}}, {kExaminableKind, {1, 2}}};

// The examinable's messages, one for the first character and one for the others, each a page
// that offers a choice and ends the message: the scripted player reads on with the action button,
// which answers a choice, so the window closes at its press as the game's window does.
constexpr std::uint32_t kFirstMessageText = 0x80474000;
constexpr std::uint32_t kOtherMessageText = 0x80474010;
const std::vector<std::uint16_t> kChoicePage{game::section01::text::kCommonMarker, game::section01::text::kChoice,
                                             game::section01::text::kMessageEnd};

// The lists name the animation slots each kind sets.
stage_overlay_test::OverlayData overlay_data() {
    return {.lists = {{kScenery521List, 521},
                      {kScenery541List, 541},
                      {kKind543List, 543},
                      {kKind587List, 587, 1},
                      {kKind590List, 590},
                      {kPlainList, kExaminableKind, 3}},
            .sprite_scripts = {},
            .jump_tables = {},
            .slot = stage_overlay_test::kStageSlotC,
            .examined = {kExaminableKind},
            .descriptors = {{.kind = kExaminableKind,
                             .spawn_routine = fn::velm_s9_8023DC80,
                             .per_frame_routine = fn::velm_s9_8023DF3C,
                             .contact_routine = fn::velm_s9_8023DD00}},
            .messages = {{kFirstCharacterMessage, kFirstMessageText, kChoicePage},
                         {kOtherCharacterMessage, kOtherMessageText, kChoicePage}}};
}

class Section09StageRunTest : public stage_overlay_test::StageRunTest {
protected:
    Section09StageRunTest() : stage_overlay_test::StageRunTest(velm_section09_definition(), overlay_data()) {}
};

class Section09PlayedStageTest : public stage_overlay_test::StageRunTest {
protected:
    Section09PlayedStageTest()
        : stage_overlay_test::StageRunTest(velm_section09_definition(), overlay_data(), World::Played) {}
};

// The played stage with its examinable presented between ticks at 144 Hz through the preview's
// own call-site hook, as the program's preview runs its objects' turns: before each game tick the
// world runs up to its object update, the frames of the tick to come each run the examinable's
// routine in their slice of the tick, and every write is rolled back; then the game's tick runs
// with the preview's hooks out of their slots. The yaw of every frame is judged against the plain
// ticks' two values alone (test_support::PresentedPaths).
class Section09PresentedExaminableTest : public Section09PlayedStageTest {
protected:
    static constexpr std::uint64_t kTickLength = 2ull * velm::native_time::kFieldUnitsPerField;
    static constexpr std::uint64_t kFramesPerSecond = 144;
    static constexpr std::int64_t kPreviewStart = 5'000'000'000;

    Section09PresentedExaminableTest() {
        // The program's model layer registers every model the object library makes, which the
        // preview's turns are kept against.
        velm::native_model::install_model_simulation_hooks();
        velm::native_time::install_simulation_hooks();
        velm::native_preview::preview_services() = {[] { return true; }, [](std::uint32_t) { return true; },
                                                    [](std::uint32_t) { return std::uint64_t{1}; },
                                                    [](std::uint8_t*) {}, log};
        log_lines().clear();
    }
    ~Section09PresentedExaminableTest() override {
        velm::native_preview::uninstall_gameplay_preview_hooks();
        velm::native_preview::native_gameplay_preview_flush_shadows(nullptr);
        velm::native_preview::preview_services() = velm::native_preview::default_preview_services();
    }
    static std::vector<std::string>& log_lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void log(std::string_view line) { log_lines().emplace_back(line); }

    // What the world's set-up leaves that the preview's running test reads: the world's update and
    // draw processes, both passes switched on, the player's second record.
    void set_up_world() {
        call()
            .arg(game::section03::fn::velm_world_update)
            .arg(game::section03::fn::velm_world_draw)
            .arg(0)
            .call(velm_process_install);
        for (const std::uint32_t slot : {0u, 1u}) {
            call(velm_process_release, {slot});
        }
        mem.set_u32(game::section00::kUpdatePassSwitch, 1);
        mem.set_u32(game::section00::kDrawPassSwitch, 1);
        mem.set_u32(game::section03::velm_player_globals::kFloatObject, game::section03::kPlayerRecord);
        velm::native_preview::native_gameplay_preview_begin(rdram, kPreviewStart, 2);
    }

    // The frames of tick `tick` to come, each in its slice, rolled back after the last: the yaw of
    // each frame before the tick's end, and the one on it.
    void present_tick(std::size_t tick, std::uint32_t object, test_support::PresentedPaths& paths,
                      std::uint32_t& on_tick) {
        const velm::native_model::NativeModelSimulation models = velm::native_model::native_model_simulation();
        GuestWriteJournal journal;
        journal.open(rdram);
        played_world_before_objects();
        velm::native_preview::install_gameplay_preview_hooks();
        velm::native_preview::preview_state().objects_pass = true;
        const std::uint64_t second = velm::native_time::kFieldUnitsPerSecond;
        const std::uint64_t start = tick * kTickLength;
        std::uint64_t offset = 0;
        for (std::uint64_t k = start * kFramesPerSecond / second + 1;; ++k) {
            const std::uint64_t at = k * second / kFramesPerSecond;
            if (at <= start) {
                continue;
            }
            const std::uint64_t end = std::min(at - start, kTickLength);
            {
                const velm::native_time::ContinuousSimulationScope slice({end - offset, kTickLength, tick, offset});
                mem.set_u32(game::section03::kCurrentObject, object);
                mem.set_u32(game::section03::kCurrentWork, mem.u32(object + 0x98));
                velm_s9_8023DF3C(rdram, &ctx);
            }
            offset = end;
            const std::uint32_t yaw = mem.u32(object + game::section00::velm_object_record::kRotation + 4);
            if (end == kTickLength) {
                on_tick = yaw;
                break;
            }
            paths.frame(tick, {yaw});
        }
        velm::native_preview::preview_state().objects_pass = false;
        velm::native_preview::uninstall_gameplay_preview_hooks();
        journal.close();
        journal.roll_back();
        velm::native_model::native_model_simulation() = models;
    }
};

// The player walks up to the examinable and examines it with the action button; it faces him,
// at most 30 degrees a tick, while the message is open, and once his press closes the message it
// turns back to the heading it had, 30 degrees a tick and the rest from within a step. Every frame
// of every tick lies on the short arc between its two ticks, and the frame on a tick is the game's.
TEST_F(Section09PresentedExaminableTest, TheExaminablesTurnTowardThePlayerAndBackMovesBetweenTicks) {
    call(velm_event_flag_set, {1});
    std::uint32_t object = 0;
    // From the first tick the examinable stands in: its yaw and its state at each tick's start, and
    // the frame that fell on each tick's end.
    std::vector<std::vector<std::uint32_t>> game;
    std::vector<std::int32_t> states;
    std::vector<std::uint32_t> on_ticks;
    std::optional<test_support::PresentedPaths> paths;
    const auto yaw_of = [&] { return mem.u32(object + game::section00::velm_object_record::kRotation + 4); };
    played_each_tick = [&](int t) {
        if (t == 0) {
            set_up_world();
        }
        if (object == 0) {
            object = live_record_of(kExaminableKind);
            if (object == 0) {
                return;
            }
            paths.emplace(std::vector<test_support::PathWord>{
                {object + game::section00::velm_object_record::kRotation + 4, test_support::PathKind::angle}});
        }
        game.push_back({yaw_of()});
        states.push_back(game::section00::velm_object_record{mem, object}.state);
        present_tick(game.size() - 1, object, *paths, on_ticks.emplace_back());
    };
    run_played_stage(kPlayedWithExaminable, 400);
    ASSERT_TRUE(paths.has_value()) << "the examinable was never made";
    game.push_back({yaw_of()});
    for (std::size_t t = 0; t < on_ticks.size(); ++t) {
        EXPECT_EQ(on_ticks[t], game[t + 1][0]) << "the frame on the end of tick " << t;
    }
    test_support::PresentedFaults faults;
    paths->judge(game, faults);
    for (const std::string& fault : faults.between_ticks) {
        ADD_FAILURE() << fault;
    }
    EXPECT_EQ(log_lines(), std::vector<std::string>{});

    std::string yaws;
    for (const std::vector<std::uint32_t>& row : game) {
        yaws += " " + std::to_string(std::bit_cast<float>(row[0]));
    }
    // The first talk: from the first tick that starts in the talking state (the examination and
    // the first step toward the player came in the tick before) to the first that starts idle.
    const auto talking = std::find(states.begin(), states.end(), kExaminableTalking);
    ASSERT_NE(talking, states.end()) << "never examined";
    ASSERT_NE(talking, states.begin());
    const auto idle = std::find(talking, states.end(), kExaminableIdle);
    ASSERT_NE(idle, states.end()) << "the talk never ended; the yaws:" << yaws;
    const auto examined = static_cast<std::size_t>(talking - states.begin()) - 1;
    const auto ended = static_cast<std::size_t>(idle - states.begin());
    const float heading = std::bit_cast<float>(game[examined][0]);
    EXPECT_EQ(game[ended][0], game[examined][0]) << "not back on its heading; the yaws:" << yaws;
    // It turned toward the player and back again, each over several ticks.
    int toward = 0;
    int back = 0;
    for (std::size_t t = examined; t < ended; ++t) {
        const float from = std::fabs(std::remainder(std::bit_cast<float>(game[t][0]) - heading, 360.0f));
        const float to = std::fabs(std::remainder(std::bit_cast<float>(game[t + 1][0]) - heading, 360.0f));
        toward += to > from ? 1 : 0;
        back += to < from ? 1 : 0;
    }
    EXPECT_GE(toward, 2) << "the yaws:" << yaws;
    EXPECT_GE(back, 2) << "the yaws:" << yaws;
}

TEST_F(Section09StageRunTest, LoadsIntoSlotCSpawnsItsKindsAndRuns600TicksOnTranslatedCode) {
    run_stage(kSpawned);
    EXPECT_EQ(mem.u16(kKind590List + 2), 590u) << "the overlay's data came with it";
}

TEST_F(Section09StageRunTest, EveryAddressOfTheKindTableResolvesToItsRoutineOnceLoaded) {
    struct Expected {
        std::int16_t kind;
        guest_func spawn;
        guest_func behaviour;
        guest_func contact;
    };
    const Expected expected[] = {
        {478, nullptr, velm_s9_8023D944, velm_do_nothing},
        {521, velm_s9_8023D6D0, velm_s9_8023D768, velm_do_nothing},
        {541, velm_s9_8023D7BC, velm_s9_8023D844, velm_do_nothing},
        {543, velm_s9_8023DA38, velm_s9_8023DB14, velm_do_nothing},
        {545, velm_s9_8023D6D0, velm_s9_8023D768, velm_do_nothing},
        {546, velm_s9_8023D7BC, velm_s9_8023D854, velm_do_nothing},
        {587, velm_s9_8023DBA4, velm_s9_8023DC78, velm_do_nothing},
        {590, velm_s9_8023DF90, velm_s9_8023E0B8, velm_s9_8023E010},
    };
    install_cartridge({521});
    remove_overlay_functions();
    load_area();
    const auto& kinds = velm_section09_definition().object_kinds;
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
    // The examinable object's routines, which only its descriptor names.
    EXPECT_EQ(runtime::g_function_map.find(fn::velm_s9_8023DF3C), velm_s9_8023DF3C);
    EXPECT_EQ(runtime::g_function_map.find(fn::velm_s9_8023DD00), velm_s9_8023DD00);
    EXPECT_EQ(runtime::g_function_map.find(0x8023DDC8), velm_current_object_start_once);
}

TEST(Section09Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section09_definition());
}

TEST_F(Section09StageRunTest, TheNativeEnemyLayerHasATermForEveryStoreItsKindsMake) {
    const stage_overlay_test::UnreviewedStores found = run_unreviewed_store_road(kSpawned, 600);
    for (const stage_overlay_test::KindSite& store : found.unreviewed) {
        ADD_FAILURE() << "kind " << store.first << " at 0x" << std::hex << store.second << " has no term";
    }
}

// Kind 587 is made only while event flag 1 is set, and the way out answers a touch once flag 126
// is set. Kinds 545 and 546 share the spawn routines and lists of 521 and 541, which in this
// area's cartridge make objects of those two kinds, so no object of 545 or 546 exists here; enemy
// kind 478 has no spawn routine, and the examinable object no kind number of this table.
TEST_F(Section09StageRunTest, EveryStateOfEverySpawnedKindIsReached) {
    const stage_overlay_test::StatesReached reached = run_state_road(kSpawnedWithFlags, 400, [&](int t) {
        if (t == 0) {
            call(velm_event_flag_set, {1});
        } else if (t == 1) {
            call(velm_event_flag_set, {126});
        }
    });
    stage_overlay_test::expect_states_reached(reached, kEveryState);
}

// The stage's events have set flag 1 before the player comes, and flag 126 not yet: kind 587 is
// not made while 126 is set. The examinable talks once the player examines it.
TEST_F(Section09PlayedStageTest, PlaysOnTheRealObjectLibraryAndReachesEveryState) {
    call(velm_event_flag_set, {1});
    const stage_overlay_test::StatesReached reached = run_played_stage(kPlayedWithExaminable, 600);
    stage_overlay_test::expect_states_reached(reached, kEveryPlayedState);
}

// Every enemy of the played stage recorded by the native enemy layer on each of 600 ticks, each
// recorded float on the tick's values at u = 0 and u = 1.
TEST_F(Section09PlayedStageTest, EveryRecordedEnemyGivesTheTicksValuesAtZeroAndOne) {
    call(velm_event_flag_set, {1});
    stage_overlay_test::RecordedTickCheck check;
    run_recorded_played_stage(check, kSpawnedWithFlags, 600);
    stage_overlay_test::expect_recorded_ticks_hold(check);
}

// Every store the played stage meets has its native term. With flag 126 set the way out (kind 590)
// answers the player's touch, which comes once the player has visited the scenery: it slides away
// and counts its slide down (0x8023E138), the section's one equation-hook site. The stage of the
// case above, before that flag, meets no store at all.
TEST_F(Section09PlayedStageTest, TheNativeEnemyLayerHasATermForTheWayOutsSlide) {
    call(velm_event_flag_set, {1});
    call(velm_event_flag_set, {126});
    const stage_overlay_test::UnreviewedStores found = run_played_unreviewed_store_road(kSpawned, 2400);
    stage_overlay_test::expect_a_term_at_every_store(found);
    EXPECT_EQ(found.met.count({590, site::kExitCountdownSite}), 1u);
}

}  // namespace section09_stage_run_test
