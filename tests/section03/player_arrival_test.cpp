// The arrival state and its neighbours on synthetic guest RAM: leaving the arrival at once on a
// return, holding it while the player stands on an exit and ten ticks after, the arrival message,
// turning toward a holding contact, the slow walk-in, the debug free move and the projectile test.
#include "game/section03/player_arrival.h"
#include "game/section03/player_state_steps.h"

#include "game/section00/addresses.h"
#include "game/section01/functions.h"
#include "game/section03/hook_sites.h"
#include "player_fixture.h"
#include "runtime/native_hooks/world_module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace player_arrival_test {

using namespace game::section03;
using section03_test::PlayerTest;
namespace globals = game::section03::velm_player_globals;

// What the preview hook stood in answers and saw.
std::set<std::uint32_t> preview_handles;
std::uint32_t preview_v0 = 0;
float preview_f12 = 0.0f;
std::int32_t preview_v1 = 0;
std::uint32_t answer_v0 = 0;
float answer_f0 = 0.0f;

class PlayerArrivalTest : public PlayerTest {
protected:
    PlayerArrivalTest() {
        create_player();
        preview_handles.clear();
        answer_v0 = 0xFFFFFFFF;
        velm_native_preview_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) -> std::int32_t {
            if (site == site::kArrivalAirborneSite) {
                preview_v0 = static_cast<std::uint32_t>(c->r[reg::v0]);
                if (answer_v0 != 0xFFFFFFFF) {
                    c->r[reg::v0] = answer_v0;
                }
            }
            if (site == site::kFaceContactTurnSite) {
                preview_f12 = c->f[12].fl;
                preview_v1 = static_cast<std::int32_t>(c->r[reg::v1]);
                c->f[0].fl = answer_f0;
            }
            return preview_handles.count(site) != 0 ? 1 : 0;
        });
        // The arrival message is opened by a translated routine that asks the message window.
        stand_in(game::section01::fn::velm_message_open);
        for (std::uint32_t level = 0; level < 5; ++level) {
            mem.set_s8(player_tables::kFreeStates + level, static_cast<std::int8_t>(1 + level));
        }
    }

    void arrive(std::int32_t mode, std::int32_t contact_code) {
        call(velm_player_enter_arrival, {static_cast<std::uint32_t>(mode)});
        mem.set_s32(globals::kContactCode, contact_code);
    }
    void control() { call(velm_player_arrival_control); }
    bool left_to_free() const { return player().state == player_state::kStanding; }
    bool left_to_flight() const { return player().state == player_state::kFlightStand; }
    // The mode's items step ran: the hazard countdown restarted in flight, cleared on the ground.
    bool mode_items_ran() const { return params().hazard_countdown != kCountdownBefore; }
    static constexpr std::int16_t kCountdownBefore = 77;
};

TEST_F(PlayerArrivalTest, EnteringClearsOnlyTheAirborneBitOfWhatThePreviewLeaves) {
    params().air_flags = 0x07;
    work().state_counter = 4;
    work().step_flag = 1;
    call(velm_player_enter_arrival, {1});
    EXPECT_EQ(player().state, player_state::kArrival);
    EXPECT_EQ(work().state_counter, 0);
    EXPECT_EQ(work().step_flag, 0);
    EXPECT_EQ(work().arrival_mode, 1);
    EXPECT_EQ(params().air_flags, 0x06);
    EXPECT_EQ(preview_v0, 0x07u);

    answer_v0 = 0x41;
    call(velm_player_enter_arrival, {0});
    EXPECT_EQ(params().air_flags, 0x40) << "the value the preview leaves in v0 is stored";
}

TEST_F(PlayerArrivalTest, AReturnLeavesOnTheFirstTickWithoutLookingAtTheGround) {
    for (const std::uint8_t flight : {0, 1}) {
        params().flight_mode = flight;
        params().hazard_countdown = kCountdownBefore;
        arrive(1, 252);
        control();
        EXPECT_EQ(left_to_free(), flight == 0);
        EXPECT_EQ(left_to_flight(), flight == 1);
        EXPECT_EQ(work().step_flag, 1);
        EXPECT_EQ(params().hazard_countdown, flight ? 1200 : 0) << "the mode's items and hazard countdown";
    }
}

TEST_F(PlayerArrivalTest, OnAnExitTheArrivalHoldsAndEndsTenTicksAfterLeavingIt) {
    for (const std::int32_t exit : {252, 241, 242}) {
        arrive(0, exit);
        for (int tick = 0; tick < 5; ++tick) {
            control();
        }
        EXPECT_EQ(params().animation, 3) << "the ground arrival animation";
        EXPECT_EQ(work().state_counter, 0) << "no count while on the exit";
        mem.set_s32(globals::kContactCode, 0);
        for (int tick = 0; tick < 9; ++tick) {
            control();
        }
        EXPECT_EQ(player().state, player_state::kArrival) << exit;
        control();
        EXPECT_TRUE(left_to_free()) << exit;
    }
    params().flight_mode = 1;
    arrive(0, 241);
    control();
    EXPECT_EQ(params().animation, 9) << "the flight arrival animation";
    EXPECT_EQ(params().hazard_countdown, 1200);
    params().hazard_countdown = kCountdownBefore;
    control();
    EXPECT_FALSE(mode_items_ran()) << "once per arrival";
}

TEST_F(PlayerArrivalTest, OffAnExitTheArrivalEndsAtOnceAndOpensTheAreasMessageOutsideADemo) {
    struct Case {
        std::uint8_t message;
        std::uint8_t demo;
        std::size_t opens;
    };
    const Case cases[] = {{1, 0, 1}, {0, 0, 0}, {1, 1, 0}};
    // An area whose arrival message needs no event flag.
    game::section00::velm_game_state{mem}.current_area_number = 173;
    for (const Case& c : cases) {
        mem.set_u8(velm_world_globals::kArrivalMessage, c.message);
        game::section00::velm_game_state{mem}.demo = c.demo;
        const std::size_t opens_before = calls_to(game::section01::fn::velm_message_open);
        arrive(0, 240);
        control();
        // The message freezes the world, which holds the player that has just left the arrival.
        EXPECT_EQ(player().state, c.opens != 0 ? player_state::kFrozen : player_state::kStanding);
        EXPECT_EQ(calls_to(game::section01::fn::velm_message_open) - opens_before, c.opens)
            << int{c.message} << " " << int{c.demo};
    }
}

TEST_F(PlayerArrivalTest, ThePreviewCanTakeOverTheFirstTickAndTheCount) {
    preview_handles = {site::kArrivalFirstTickSite};
    arrive(1, 0);
    control();
    EXPECT_EQ(player().state, player_state::kArrival) << "the return's first tick was the preview's";
    EXPECT_EQ(work().state_counter, 1);
    preview_handles = {site::kArrivalFirstTickSite, site::kArrivalCountSite};
    control();
    EXPECT_EQ(work().state_counter, 1);
}

struct TurnCase {
    float heading;
    float contact;
    float expected;
    std::int32_t turn;
};

TEST_F(PlayerArrivalTest, AHeldPlayerTurnsThirtyDegreesAtATimeTowardTheContactAndStops) {
    const TurnCase cases[] = {
        {100.0f, 120.0f, 100.0f, 0}, {100.0f, 140.0f, 130.0f, 30}, {100.0f, 60.0f, 70.0f, -30},
        {350.0f, 40.0f, 20.0f, 30},  {10.0f, 300.0f, 340.0f, -30}, {100.0f, 70.5f, 100.0f, 0},
    };
    for (const TurnCase& c : cases) {
        player().rotation_y = c.heading;
        player().rotation_x = 12.0f;
        player().rotation_z = 5.0f;
        work().contact_slot = 44;
        work().contact_direction = c.contact;
        work().speed = 9.0f;
        call(velm_player_face_contact_motion);
        EXPECT_EQ(player().rotation_y, c.expected) << c.heading << " toward " << c.contact;
        EXPECT_EQ(preview_f12, c.heading);
        EXPECT_EQ(preview_v1, c.turn);
        EXPECT_EQ(work().speed, 0.0f);
        EXPECT_EQ(player().rotation_x, 0.0f);
        EXPECT_EQ(player().rotation_z, 0.0f);
    }
}

TEST_F(PlayerArrivalTest, WithoutAContactTheHeldPlayerOnlyStopsAndThePreviewMayAnswerTheTurn) {
    player().rotation_y = 100.0f;
    work().contact_slot = -1;
    work().contact_direction = 200.0f;
    work().speed = 9.0f;
    call(velm_player_face_contact_motion);
    EXPECT_EQ(player().rotation_y, 100.0f);
    EXPECT_EQ(work().speed, 0.0f);

    work().contact_slot = 3;
    work().speed = 9.0f;
    answer_f0 = 115.5f;
    preview_handles = {site::kFaceContactTurnSite, site::kFaceContactStopSite};
    call(velm_player_face_contact_motion);
    EXPECT_EQ(player().rotation_y, 115.5f);
    EXPECT_EQ(work().speed, 9.0f);
}

TEST_F(PlayerArrivalTest, TheWalkInMovesAtFiveUnlessThePreviewSetTheSpeed) {
    work().speed = 1.0f;
    player().rotation_x = 3.0f;
    call(velm_player_walk_in_motion);
    EXPECT_EQ(work().speed, 5.0f);
    EXPECT_EQ(player().rotation_x, 0.0f);
    preview_handles = {site::kWalkInSpeedSite};
    work().speed = 1.0f;
    call(velm_player_walk_in_motion);
    EXPECT_EQ(work().speed, 1.0f);
}

struct SnapCase {
    float v;
    float snapped;
};

TEST_F(PlayerArrivalTest, TheSecondControllersLSnapsThePlayerToTheGridHalvesAwayFromZero) {
    const SnapCase cases[] = {{74.0f, 50.0f}, {75.0f, 100.0f},  {-75.0f, -100.0f}, {-24.9f, 0.0f},
                              {24.9f, 0.0f},  {-74.0f, -50.0f}, {0.0f, 0.0f},      {1234.5f, 1250.0f}};
    for (const SnapCase& c : cases) {
        player().x = c.v;
        player().z = -c.v;
        player().y = 7.5f;
        mem.set_u16(game::section00::kPadNewlyPressed + 2, 0x0020);
        EXPECT_EQ(call(velm_player_debug_move_step).v0(), 0u);
        EXPECT_EQ(player().x, c.snapped) << c.v;
        EXPECT_EQ(player().z, c.snapped == 0.0f ? 0.0f : -c.snapped) << c.v;
        EXPECT_EQ(player().y, 7.5f);
    }
}

struct MoveCase {
    std::uint8_t camera;
    std::uint16_t held;
    float stick_x;
    float stick_z;
    bool active;
    float x, y, z;
};

TEST_F(PlayerArrivalTest, TheFreeMoveFollowsTheStickOutsideItsDeadZoneAndClimbsWithA) {
    const MoveCase cases[] = {
        {1, 0x2000, 30.0f, 20.0f, true, 130.0f, 200.0f, 280.0f},
        {1, 0x0001, 30.0f, 20.0f, false, 100.0f, 200.0f, 300.0f},
        {0, 0x0001, -10.5f, -11.0f, true, 89.5f, 200.0f, 311.0f},
        {3, 0x0001, 10.0f, -10.0f, true, 100.0f, 200.0f, 300.0f},
        {0, 0xC001, 0.0f, 0.0f, true, 100.0f, 220.0f, 300.0f},
        {0, 0x4001, 0.0f, 0.0f, true, 100.0f, 180.0f, 300.0f},
        {2, 0x2000, 30.0f, 20.0f, false, 100.0f, 200.0f, 300.0f},
    };
    for (const MoveCase& c : cases) {
        game::section00::velm_game_state{mem}.camera_set_up = c.camera;
        mem.set_u16(globals::kButtonsHeld, c.held);
        mem.set_f32(globals::kStickX, c.stick_x);
        mem.set_f32(globals::kStickZ, c.stick_z);
        player().x = 100.0f;
        player().y = 200.0f;
        player().z = 300.0f;
        EXPECT_EQ(call(velm_player_debug_move_step).v0(), c.active ? 1u : 0u) << int{c.camera} << " " << c.held;
        EXPECT_EQ(player().x, c.x);
        EXPECT_EQ(player().y, c.y);
        EXPECT_EQ(player().z, c.z);
    }
}

TEST_F(PlayerArrivalTest, TheProjectilesAreIdleOnlyWhileNoneOfTheirSlotsIsActive) {
    EXPECT_EQ(call(velm_player_projectiles_idle).v0(), 1u);
    velm_object_record{mem, object_record_address(29)}.state = 1;
    EXPECT_EQ(call(velm_player_projectiles_idle).v0(), 0u);
    velm_object_record{mem, object_record_address(29)}.state = 0;
    velm_object_record{mem, object_record_address(30)}.state = 1;
    velm_object_record{mem, object_record_address(9)}.state = 1;
    EXPECT_EQ(call(velm_player_projectiles_idle).v0(), 1u) << "slots 9 and 30 are not projectiles";
    velm_object_record{mem, object_record_address(10)}.state = 1;
    EXPECT_EQ(call(velm_player_projectiles_idle).v0(), 0u);
}

}  // namespace player_arrival_test
