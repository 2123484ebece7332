// The free ground states: the free-state entry's choice of state and walking animation and the
// cycle phase it hands on, the order of the free control's tests, the walking motion's skid and
// footsteps, the idle fidget's frame events by character, and the held states.
#include "game/section03/player_free_states.h"
#include "osemu/os_records.h"
#include "player_room.h"
#include "player_states_fixture.h"
#include "runtime/native_hooks/simulation_time.h"

#include <functional>
#include <string>
#include <vector>

namespace player_free_states_test {

using namespace game::section03;
using section03_test::PlayerStatesTest;
namespace g = velm_player_globals;

bool slice_does_not_end() { return false; }

class PlayerFreeStatesTest : public PlayerStatesTest {
protected:
    PlayerFreeStatesTest() {
        for (std::uint32_t state = 1; state <= 5; ++state) {
            mem.set_u8(player_tables::kFootstepIntervals + state, static_cast<std::uint8_t>(3 + state));
        }
        // Ground rising toward +z: a player facing and moving along heading 0 goes uphill.
        section03_test::plant_player_constants(mem);
        mem.set_f32(g::kGroundPlane[0], 0.0f);
        mem.set_f32(g::kGroundPlane[2], -0.5f);
    }
};

struct FreeEntryCase {
    const char* name;
    std::uint8_t level;
    float speed;
    std::int32_t current;
    float time;
    std::int32_t state;
    std::vector<std::int32_t> animations_set;
    float time_after;
};

TEST_F(PlayerFreeStatesTest, TheEntryPicksStateAndAnimationByStickLevelAndHandsTheWalkingPhaseOn) {
    const FreeEntryCase cases[] = {
        {"at rest and slow", 0, 9.0f, -1, 0.0f, 1, {0}, 0.0f},
        {"at rest at exactly the resting speed", 0, 10.0f, -1, 0.0f, 1, {0}, 0.0f},
        {"at rest still faster than resting", 0, 11.0f, -1, 0.0f, 1, {2}, 0.0f},
        // 14 / 34 of animation 1, continued in animation 3 of 42 frames: 17.29 -> 17 -> even 16
        // (player_states_single_precision_steps.py).
        {"walking 1 to 3", 2, 20.0f, 1, 14.0f, 3, {3}, 16.0f},
        // 21 / 46 of animation 4 in animation 2 of 38 frames: 17.35 -> 16.
        {"walking 4 to 2", 3, 20.0f, 4, 21.0f, 4, {2}, 16.0f},
        {"the same walk goes on", 1, 20.0f, 1, 13.0f, 2, {}, 13.0f},
        {"from another animation at frame 0", 4, 20.0f, 5, 13.0f, 5, {4}, 0.0f},
    };
    for (const FreeEntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        forget_calls();
        params().stick_level = c.level;
        work().speed = c.speed;
        params().animation = c.current;
        set_length(animation_length(c.current));
        set_time(c.time);
        params().air_flags = 0xA5;
        call(velm_player_enter_free_state);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(animations_set(), c.animations_set);
        EXPECT_EQ(model().time, c.time_after);
        EXPECT_EQ(params().air_flags, 0xA4) << "only the airborne bit is cleared";
        EXPECT_EQ(effects_started(), (std::vector<std::uint32_t>{0}));
    }
}

TEST_F(PlayerFreeStatesTest, TheEntryRestartsTheEffectOnlyOnTheSliceThatEndsTheTick) {
    velm_native_slice_ends_source_tick.install(slice_does_not_end);
    call(velm_player_enter_free_state);
    velm_native_slice_ends_source_tick.uninstall();
    EXPECT_EQ(effects_started().size(), 0u);
}

// Each case with an item use ready shows whether the routine got to the item use.
struct FreeControlCase {
    const char* name;
    std::function<void(PlayerFreeStatesTest&)> setup;
    std::int32_t state;
    std::size_t item_uses;
};

const FreeControlCase kFreeControlCases[] = {
    // On slippery ground at rest the slope test would start the uphill slide (11); the spin
    // surface's guard spins the player (60) first.
    {"a guard switched",
     [](PlayerFreeStatesTest& t) {
         t.ready_item_use();
         t.set_contact_code(245);
         t.params().slippery = 1;
     },
     60, 0},
    {"ground lost",
     [](PlayerFreeStatesTest& t) {
         t.set_probe_flags(g::kProbeHead);
         t.params().slippery = 1;
     },
     player_state::kFall, 0},
    {"the slope took over",
     [](PlayerFreeStatesTest& t) {
         t.params().slippery = 1;
         t.press(osemu::kContButtonA);
         t.ready_item_use();
     },
     11, 0},
    {"A jumps",
     [](PlayerFreeStatesTest& t) {
         t.press(osemu::kContButtonA);
         t.ready_item_use();
     },
     player_state::kJump, 0},
    {"an item use started", [](PlayerFreeStatesTest& t) { t.ready_item_use(); }, 1, 1},
    {"idle below 300 ticks", [](PlayerFreeStatesTest& t) { t.params().idle_counter = 299; }, 3, 0},
    {"idle 300 ticks at half health",
     [](PlayerFreeStatesTest& t) {
         t.params().idle_counter = 300;
         t.set_health(4);
     },
     64, 0},
    {"idle 300 ticks below half health",
     [](PlayerFreeStatesTest& t) {
         t.params().idle_counter = 300;
         t.set_health(3);
     },
     65, 0},
    // Half of an odd maximum of 5 rounds toward zero: 2 is not below it, 1 is.
    {"odd maximum, health 2",
     [](PlayerFreeStatesTest& t) {
         t.params().idle_counter = 300;
         t.character().maximum_health = 5;
         t.set_health(2);
     },
     64, 0},
    {"odd maximum, health 1",
     [](PlayerFreeStatesTest& t) {
         t.params().idle_counter = 300;
         t.character().maximum_health = 5;
         t.set_health(1);
     },
     65, 0},
};

class PlayerFreeControlTest : public PlayerFreeStatesTest, public testing::WithParamInterface<FreeControlCase> {};

TEST_P(PlayerFreeControlTest, TestsInItsOrderAndStopsAtTheFirstThatActs) {
    const FreeControlCase& c = GetParam();
    set_state(1);
    set_probe_flags(g::kProbeGround);
    params().stick_level = 2;
    c.setup(*this);
    call(velm_player_free_control);
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(item_uses(), c.item_uses);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerFreeControlTest, testing::ValuesIn(kFreeControlCases),
                         [](const testing::TestParamInfo<FreeControlCase>& info) {
                             return section03_test::test_name(info.param.name);
                         });

TEST_F(PlayerFreeStatesTest, LeavingTheGroundOrJumpingKeepsTheTakeOffSpeed) {
    set_state(1);
    work().speed = -6.5f;
    work().heading = 40.0f;
    call(velm_player_free_control);
    EXPECT_EQ(state(), player_state::kFall);
    EXPECT_EQ(params().takeoff_speed, -6.5f) << "no speed fix out of the free state";
    EXPECT_EQ(work().heading, 40.0f);

    set_state(1);
    set_probe_flags(g::kProbeGround);
    press(osemu::kContButtonA);
    work().speed = 12.25f;
    call(velm_player_free_control);
    EXPECT_EQ(params().takeoff_speed, 12.25f);

    // Slippery ground that the player, moving uphill at speed, does not slide down.
    set_state(1);
    params().slippery = 1;
    call(velm_player_free_control);
    EXPECT_EQ(state(), player_state::kJump);
    EXPECT_EQ(params().takeoff_speed, -1.0f) << "a jump from a slide surface only brakes in the air";
}

TEST_F(PlayerFreeStatesTest, TheWalkFacesTheHeadingAndSkidsWhenTheStickPointsBack) {
    set_state(1);
    work().heading = 123.5f;
    player().rotation_x = 4.0f;
    player().rotation_z = 5.0f;
    params().stick_level = 3;
    work().speed = 31.0f;  // the level-3 speed
    // The stick behind the heading the ground probe saw; the heading turns onto it.
    mem.set_f32(g::kProbeHeading, 123.5f);
    mem.set_f32(g::kStickAngle, 300.0f);
    params().top_speed_ticks = 20;
    call(velm_player_walk_motion);
    EXPECT_EQ(work().heading, 300.0f);
    EXPECT_EQ(player().rotation_y, 300.0f);
    EXPECT_EQ(player().rotation_x, 0.0f);
    EXPECT_EQ(player().rotation_z, 0.0f);
    EXPECT_EQ(work().speed, 17.0f) << "the level-1 speed after a skid, with no speed drive after it";
    EXPECT_EQ(last_sound(), -1) << "no skid sound below 21 ticks at top speed";

    work().speed = 31.0f;
    params().top_speed_ticks = 21;
    call(velm_player_walk_motion);
    EXPECT_EQ(last_sound(), 205);

    work().speed = 30.5f;
    call(velm_player_walk_motion);
    EXPECT_EQ(work().speed, 31.0f) << "no skid: the drive up to the level-3 speed";
}

TEST_F(PlayerFreeStatesTest, FootstepsSoundByTheStatesIntervalExceptStanding) {
    params().footstep_countdown = 0;
    set_state(1);
    call(velm_player_walk_motion);
    EXPECT_EQ(last_sound(), -1);
    EXPECT_EQ(params().footstep_countdown, 0);

    set_state(3);
    call(velm_player_walk_motion);
    EXPECT_EQ(last_sound(), 203);
    EXPECT_EQ(params().footstep_countdown, 5) << "reloaded with 6, then counted";

    effect_slot(0).id = -1;
    call(velm_player_walk_motion);
    EXPECT_EQ(last_sound(), -1);
    EXPECT_EQ(params().footstep_countdown, 4);

    velm_native_slice_ends_source_tick.install(slice_does_not_end);
    call(velm_player_walk_motion);
    velm_native_slice_ends_source_tick.uninstall();
    EXPECT_EQ(params().footstep_countdown, 4);
}

struct FidgetCase {
    std::int32_t character;
    float time;
    bool shows;
    bool hides;
};

TEST_F(PlayerFreeStatesTest, TheFidgetShowsAndHidesTheHeldModelAtTheCharactersFrames) {
    const FidgetCase cases[] = {
        {0, 48.0f, true, false},  {0, 318.0f, false, true},  {0, 47.0f, false, false}, {5, 111.0f, true, false},
        {5, 336.0f, false, true}, {5, 318.0f, false, false}, {3, 0.0f, true, false},   {3, 48.0f, false, false},
    };
    for (const FidgetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << " at " << c.time);
        forget_calls();
        game::section00::velm_game_state{mem}.current_character = static_cast<std::uint8_t>(c.character);
        // The held model out before each frame: a show makes it anew, a hide puts it away.
        call(velm_player_held_model_attach);
        const std::uint32_t held = item_models.handle(kPlayerPartHeldItem);
        set_time(c.time);
        work().speed = 50.0f;
        call(velm_player_idle_fidget_motion);
        EXPECT_EQ(item_models.holds_model(kPlayerPartHeldItem), !c.hides);
        if (!c.hides) {
            EXPECT_EQ(item_models.handle(kPlayerPartHeldItem) != held, c.shows) << "made anew";
        }
        EXPECT_EQ(voices_played(), c.shows ? std::vector<std::uint32_t>{8} : std::vector<std::uint32_t>{});
        EXPECT_EQ(effects_started(), c.hides ? std::vector<std::uint32_t>{0} : std::vector<std::uint32_t>{});
        EXPECT_EQ(work().speed, 20.0f) << "the ground brake of 30 toward the resting speed";
    }
}

// Item 6 shows models in both item slots; the fidget starts with the look of item 0 (none) and
// ends with the current item's.
TEST_F(PlayerFreeStatesTest, TheIdleStatesStartAndEndOnInput) {
    item_models.give_item(0, false, false);
    item_models.give_item(6, true, true);
    call(velm_player_model_apply_parts, {kPlayerRecord, 6});
    ASSERT_TRUE(item_models.holds_model(1));
    game::section00::velm_game_state{mem}.current_character = 0;
    call(velm_player_enter_idle_fidget);
    EXPECT_EQ(state(), 64);
    EXPECT_EQ(animations_set(), (std::vector<std::int32_t>{32}));
    EXPECT_EQ(effects_started(), (std::vector<std::uint32_t>{5}));
    EXPECT_FALSE(item_models.holds_model(1)) << "the look of item 0";
    EXPECT_FALSE(item_models.holds_model(2));

    // Nothing ends the fidget: no input and the animation still runs.
    game::section00::velm_game_state{mem}.current_item = 6;
    call(velm_player_held_model_attach);
    call(velm_player_idle_fidget_control);
    EXPECT_EQ(state(), 64);
    EXPECT_TRUE(item_models.holds_model(kPlayerPartHeldItem));
    set_ended(true);
    call(velm_player_idle_fidget_control);
    EXPECT_EQ(state(), 1);
    EXPECT_FALSE(item_models.holds_model(kPlayerPartHeldItem)) << "the held model put away";
    EXPECT_TRUE(item_models.holds_model(1)) << "the current item's look again";
    EXPECT_TRUE(item_models.holds_model(2));

    set_health(3);
    call(velm_player_enter_idle_tired);
    EXPECT_EQ(state(), 65);
    EXPECT_EQ(effects_started().back(), 4u);
    call(velm_player_idle_tired_control);
    EXPECT_EQ(state(), 65);
    press(osemu::kContButtonB);
    call(velm_player_idle_tired_control);
    EXPECT_EQ(state(), 1);
}

TEST_F(PlayerFreeStatesTest, TheHeldStatesAndTheSharedMotions) {
    call(velm_player_hold_state_6);
    EXPECT_EQ(state(), 6);
    call(velm_player_hold_state_7);
    EXPECT_EQ(state(), 7);

    // Item 9 shows a model in slot 2 alone.
    item_models.give_item(9, false, true);
    params().flight_mode = 1;
    game::section00::velm_game_state{mem}.current_item = 9;
    call(velm_player_enter_held);
    EXPECT_EQ(state(), 66);
    params().flight_mode = 0;
    call(velm_player_held_model_attach);
    call(velm_player_enter_held);
    EXPECT_EQ(animations_set(), (std::vector<std::int32_t>{8, 0}));
    EXPECT_FALSE(item_models.holds_model(kPlayerPartHeldItem)) << "the held model put away";
    EXPECT_FALSE(item_models.holds_model(1)) << "the current item's look";
    EXPECT_TRUE(item_models.holds_model(2));

    work().speed = 14.0f;
    player().rotation_x = 3.0f;
    call(velm_player_stop_motion);
    EXPECT_EQ(work().speed, 0.0f);
    EXPECT_EQ(player().rotation_x, 0.0f);
    params().stick_level = 4;
    call(velm_player_motion_stick_speed);
    EXPECT_EQ(work().speed, 6.0f) << "6 toward the level-4 speed";
    call(velm_player_brake_motion);
    EXPECT_EQ(work().speed, 10.0f) << "the ground brake reaches the resting speed";
}

// A player whose main part slot is empty (no model, no animations) has no hand or hideable nodes:
// the world freezing puts it in the held state and hangs the current item's model as before, and
// each node search on the missing model is reported instead of reading through the empty slot's
// handle.
TEST_F(PlayerFreeStatesTest, APlayerWithoutAModelIsHeldAndItsNodeSearchesAreReported) {
    item_models.give_item(9, false, true);
    game::section00::velm_game_state{mem}.current_item = 9;
    player().part_kind(0) = game::section00::kPartEmpty;
    player().part_handle(0) = game::section00::kNoPart;
    player().list(game::section00::kListAnimations) = 0;
    testing::internal::CaptureStderr();
    call(velm_player_enter_held);
    const std::string notices = testing::internal::GetCapturedStderr();
    EXPECT_EQ(state(), 66);
    EXPECT_TRUE(item_models.holds_model(2)) << "the current item's look";
    EXPECT_NE(notices.find("Model handle 0xFFFFFFFF is not a model in guest memory: the node search leaves it alone"),
              std::string::npos)
        << notices;
}

}  // namespace player_free_states_test
