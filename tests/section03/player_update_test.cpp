// The player's update and draw on synthetic guest RAM: the state table's two routines in each
// update (the new state's motion right after a switching control routine), the steps around them
// in their order, the movement of each mode, the input, the once-per-tick counters, the float
// object following, and the draw's distance test.
#include "game/section03/player_update.h"

#include "game/pending_functions.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section03/hook_sites.h"
#include "player_fixture.h"
#include "runtime/native_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>
#include <vector>

namespace {

using namespace game::section03;
using section03_test::bits;
using section03_test::PlayerTest;
namespace globals = game::section03::velm_player_globals;
namespace s0 = game::section00;
namespace fn3 = game::section03::fn;

// The catalogue's routines of the standing (1) and jump (8) states, stood in.
constexpr std::uint32_t kFreeControl = 0x801C3300;
constexpr std::uint32_t kWalkMotion = 0x801C3464;
constexpr std::uint32_t kJumpControl = 0x801C36A4;
constexpr std::uint32_t kJumpMotion = 0x801C3778;

constexpr std::uint32_t kDisplayList = 0x80600000;

// What the preview hook stood in saw and answers.
std::vector<std::uint32_t> preview_sites;
std::set<std::uint32_t> preview_handles;
std::uint32_t preview_a2 = 0;
bool preview_replaces_a2 = false;
bool last_slice = true;

class PlayerUpdateTest : public PlayerTest {
protected:
    PlayerUpdateTest() {
        create_player();
        velm_player_state_table{mem, 1}.control = kFreeControl;
        velm_player_state_table{mem, 1}.motion = kWalkMotion;
        velm_player_state_table{mem, 8}.control = kJumpControl;
        velm_player_state_table{mem, 8}.motion = kJumpMotion;
        stand_ins({kFreeControl, kWalkMotion, kJumpControl, kJumpMotion});
        set_top_speed(1000);
        preview_sites.clear();
        preview_handles.clear();
        preview_replaces_a2 = false;
        last_slice = true;
        velm_native_preview_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) -> std::int32_t {
            preview_sites.push_back(site);
            if (site == site::kPlayerHitFlashSite) {
                preview_a2 = static_cast<std::uint32_t>(c->r[reg::a2]);
                if (preview_replaces_a2) {
                    c->r[reg::a2] = 10000;
                }
            }
            return preview_handles.count(site) != 0 ? 1 : 0;
        });
        velm_native_slice_ends_source_tick.install([] { return last_slice; });
    }

    void set_top_speed(std::int16_t top) const { player_character(mem).top_speed = top; }

    void update() { call(velm_player_update, {1}); }

    // The recorded calls to the addresses of `watched`, in order, since `from`.
    std::vector<std::uint32_t> calls_among(const std::vector<std::uint32_t>& watched, std::size_t from = 0) const {
        std::vector<std::uint32_t> seen;
        const auto all = calls.calls();
        for (std::size_t i = from; i < all.size(); ++i) {
            if (std::find(watched.begin(), watched.end(), all[i].address) != watched.end()) {
                seen.push_back(all[i].address);
            }
        }
        return seen;
    }
    test_support::RecordedCall last_call_to(std::uint32_t address) const {
        test_support::RecordedCall found{};
        for (const auto& c : calls.calls()) {
            if (c.address == address) {
                found = c;
            }
        }
        return found;
    }
};

TEST_F(PlayerUpdateTest, OnTheTickAControlRoutineSwitchesStateTheNewStatesMotionRunsRightAfterIt) {
    // On the second tick the standing state's control routine enters the jump.
    int tick = 0;
    stand_in(kFreeControl, [&](std::uint8_t*, guest_context*) {
        if (tick == 2) {
            player().state = player_state::kJump;
        }
    });
    for (tick = 1; tick <= 3; ++tick) {
        update();
    }
    EXPECT_EQ(
        calls_among({kFreeControl, kWalkMotion, kJumpControl, kJumpMotion}),
        (std::vector<std::uint32_t>{kFreeControl, kWalkMotion, kFreeControl, kJumpMotion, kJumpControl, kJumpMotion}));
}

TEST_F(PlayerUpdateTest, AStateWhoseTableEntryNamesNoFunctionEndsTheProgramThroughTheLookup) {
    velm_player_state_table{mem, 23}.control = 0x80233330;
    player().state = 23;
    EXPECT_EXIT(update(), ::testing::ExitedWithCode(1), "Failed to find function at 0x80233330");
}

// The routines of the catalogue of states that the tree names, at the catalogue's addresses.
TEST(PlayerStateCatalogue, TheNamedRoutinesStandAtTheCataloguesAddresses) {
    EXPECT_EQ(fn3::velm_player_enter_free_state, 0x801C3124u);
    EXPECT_EQ(fn3::velm_player_enter_flight_stand, 0x801C768Cu);
    EXPECT_EQ(fn3::velm_player_enter_held, 0x801C8478u);
    EXPECT_EQ(fn3::velm_player_face_contact_motion, 0x801C84F8u);
    EXPECT_EQ(fn3::velm_player_enter_arrival, 0x801C858Cu);
    EXPECT_EQ(fn3::velm_player_arrival_control, 0x801C85C8u);
    EXPECT_EQ(fn3::velm_player_walk_in_motion, 0x801C875Cu);
    EXPECT_EQ(fn3::velm_player_debug_move_control, 0x801C8A08u);
}

TEST_F(PlayerUpdateTest, AGroundTickRunsItsStepsInTheirOrder) {
    params().head_height = 129;
    params().foot_offset = -4;
    update();
    const std::vector<std::uint32_t> steps = {
        fn3::velm_collision_boxes_gather,
        fn3::velm_player_follow_support,
        fn3::velm_player_ground_probe,
        fn3::velm_player_stick_level_update,
        fn3::velm_player_head_foot_probe,
        fn3::velm_player_surface_rules,
        kFreeControl,
        kWalkMotion,
        fn3::velm_player_set_velocity_from_heading,
        fn3::velm_player_apply_gravity,
        fn3::velm_player_collision_move,
        fn3::velm_player_capture_support,
        fn3::velm_player_charge_step,
        fn3::velm_effect_261_follow_player,
        fn3::velm_effect_262_follow_player,
    };
    EXPECT_EQ(calls_among(steps), steps);
    EXPECT_EQ(last_call_to(fn3::velm_collision_boxes_gather).args[0], kPlayerRecord);
    EXPECT_EQ(last_call_to(fn3::velm_collision_boxes_gather).args[1], 0u);
    const auto move = last_call_to(fn3::velm_player_collision_move);
    EXPECT_EQ(move.args, (std::array<std::uint32_t, 4>{0x801FA28C, 0, bits(129.0f), bits(-4.0f)}));
    EXPECT_EQ(preview_sites, (std::vector<std::uint32_t>{fn3::velm_player_update, 0x801C8CE0, 0x801C8D18, 0x801C8E58,
                                                         0x801C8F10, 0x801C8F34, 0x801C9048}));
    EXPECT_EQ(mem.u32(s0::kProgressWord), 16u);
}

struct ModeCase {
    const char* name;
    std::uint8_t flight;
    std::uint8_t floating;
    std::uint8_t reduced;
    std::vector<std::uint32_t> steps;
    std::array<std::uint32_t, 4> move;
};

TEST_F(PlayerUpdateTest, EachModeMovesWithItsOwnVelocityStepsAndProbeSet) {
    namespace f = fn3;
    const std::vector<std::uint32_t> watched = {
        f::velm_player_set_velocity_3d,         f::velm_player_set_velocity_from_heading,
        f::velm_player_set_vertical_from_pitch, f::velm_player_apply_gravity,
        f::velm_player_collision_move,          f::velm_player_capture_support};
    const ModeCase cases[] = {
        {"flight",
         1,
         1,
         1,
         {f::velm_player_set_velocity_3d, f::velm_player_collision_move},
         {0x801FA3AC, 0, bits(100.0f), 0}},
        {"float",
         0,
         1,
         1,
         {f::velm_player_set_velocity_from_heading, f::velm_player_set_vertical_from_pitch,
          f::velm_player_collision_move},
         {0x801FA28C, 0, bits(77.0f), bits(3.0f)}},
        {"reduced ground",
         0,
         0,
         1,
         {f::velm_player_set_velocity_from_heading, f::velm_player_apply_gravity, f::velm_player_collision_move,
          f::velm_player_capture_support},
         {0x801FA31C, 0, bits(77.0f), bits(3.0f)}},
        // A mode byte other than 1 counts as off.
        {"flight byte 2 on the ground",
         2,
         2,
         0,
         {f::velm_player_set_velocity_from_heading, f::velm_player_apply_gravity, f::velm_player_collision_move,
          f::velm_player_capture_support},
         {0x801FA28C, 0, bits(77.0f), bits(3.0f)}},
    };
    for (const ModeCase& c : cases) {
        params().flight_mode = c.flight;
        params().float_mode = c.floating;
        params().reduced = c.reduced;
        params().head_height = 77;
        params().foot_offset = 3;
        const std::size_t from = calls.calls().size();
        update();
        EXPECT_EQ(calls_among(watched, from), c.steps) << c.name;
        EXPECT_EQ(last_call_to(fn3::velm_player_collision_move).args, c.move) << c.name;
    }
}

TEST_F(PlayerUpdateTest, FlightTakesTheRawStickAndTheInputLockKeepsOnlyB) {
    params().flight_mode = 1;
    mem.set_s8(s0::kPadStickX, -45);
    mem.set_s8(s0::kPadStickY, 62);
    mem.set_s8(s0::kPadStickX + 1, 11);  // controller 2, not read
    mem.set_u16(s0::kPadHeld, 0xC001);
    mem.set_u16(s0::kPadNewlyPressed, 0xC000);
    update();
    EXPECT_EQ(mem.f32(globals::kStickX), -45.0f);
    EXPECT_EQ(mem.f32(globals::kStickZ), 62.0f);
    EXPECT_EQ(mem.u16(globals::kButtonsHeld), 0xC001);
    EXPECT_EQ(mem.u16(globals::kButtonsPressed), 0xC000);

    params().input_lock = 1;
    update();
    EXPECT_EQ(mem.f32(globals::kStickX), 0.0f);
    EXPECT_EQ(mem.f32(globals::kStickZ), 0.0f);
    EXPECT_EQ(mem.u16(globals::kButtonsHeld), 0x4000);
    EXPECT_EQ(mem.u16(globals::kButtonsPressed), 0x4000) << "a pressed A is dropped, B reaches the states";
}

TEST_F(PlayerUpdateTest, ADemoReplacesTheInputBeforeTheInputLockApplies) {
    stand_in(fn3::velm_player_demo_input_step, [this](std::uint8_t*, guest_context*) {
        mem.set_u16(globals::kButtonsPressed, 0xC000);
        mem.set_f32(globals::kStickX, 30.0f);
    });
    params().flight_mode = 1;
    game::section01::velm_game_state{mem}.demo = 1;
    params().input_lock = 1;
    update();
    EXPECT_EQ(mem.u16(globals::kButtonsPressed), 0x4000);
    EXPECT_EQ(mem.f32(globals::kStickX), 0.0f);
    game::section01::velm_game_state{mem}.demo = 0;
    update();
    EXPECT_EQ(calls_to(fn3::velm_player_demo_input_step), 1u);
}

TEST_F(PlayerUpdateTest, AnInactivePlayerOnlyReadsTheInputAndAStoppedOneEndsAfterTheGroundProbe) {
    params().flight_mode = 1;
    mem.set_s8(s0::kPadStickX, 9);
    player().state = player_state::kInactive;
    update();
    EXPECT_EQ(mem.f32(globals::kStickX), 9.0f);
    EXPECT_EQ(calls_to(fn3::velm_collision_boxes_gather), 0u);

    player().state = player_state::kStanding;
    params().update_stop = 1;
    update();
    EXPECT_EQ(calls_to(fn3::velm_player_ground_probe), 1u);
    EXPECT_EQ(calls_to(fn3::velm_player_stick_level_update), 0u);
    EXPECT_EQ(calls_to(kFreeControl), 0u);
}

struct FlashCase {
    std::int16_t before;
    std::uint8_t mode;
    std::uint8_t red;
    std::int16_t after;
};

TEST_F(PlayerUpdateTest, TheProtectionBlinkAlternatesEveryTwoTicksAndRestsAtOne) {
    const FlashCase cases[] = {{30, 0, 255, 29}, {29, 2, 255, 28},     {5, 2, 255, 4},      {4, 2, 255, 3},
                               {3, 0, 255, 2},   {2, 0, 255, 1},       {1, 0, 0, 1},        {0, 0, 0, 0},
                               {31, 0, 0, 31},   {10000, 0, 0, 10000}, {10002, 0, 0, 10002}};
    for (const FlashCase& c : cases) {
        main_model().colour_mode = 9;
        main_model().red = 9;
        main_model().green = 9;
        work().hit_state = c.before;
        update();
        EXPECT_EQ(main_model().colour_mode, c.mode) << c.before;
        EXPECT_EQ(main_model().red, c.red) << c.before;
        EXPECT_EQ(main_model().green, 0) << c.before;
        EXPECT_EQ(work().hit_state, c.after) << c.before;
        EXPECT_EQ(preview_a2, static_cast<std::uint32_t>(c.before)) << "a2 holds the hit state at the site";
    }
}

TEST_F(PlayerUpdateTest, TheBlinkCountsOnlyInTheTicksLastSliceAndTestsWhatThePreviewLeavesInA2) {
    work().hit_state = 12;
    last_slice = false;
    update();
    EXPECT_EQ(work().hit_state, 12);
    EXPECT_EQ(main_model().colour_mode, 2);
    EXPECT_EQ(main_model().red, 255);

    last_slice = true;
    preview_replaces_a2 = true;
    update();
    EXPECT_EQ(work().hit_state, 12) << "10000 does not blink";
    EXPECT_EQ(main_model().red, 0);
}

TEST_F(PlayerUpdateTest, TheIdleCounterGrowsOnlyWhileStandingAndStopsAt1200) {
    params().idle_counter = 1198;
    update();
    EXPECT_EQ(params().idle_counter, 1199);
    update();
    EXPECT_EQ(params().idle_counter, 1200);
    update();
    EXPECT_EQ(params().idle_counter, 1200);
    preview_handles = {site::kPlayerIdleCounterSite};
    params().idle_counter = 17;
    update();
    EXPECT_EQ(params().idle_counter, 17) << "the preview counted it";
    preview_handles.clear();
    player().state = player_state::kJump;
    update();
    EXPECT_EQ(params().idle_counter, 0);
}

TEST_F(PlayerUpdateTest, TheTopSpeedCounterCountsTicksAtTopSpeedUpTo1000) {
    set_top_speed(40);
    work().speed = 40.0f;
    params().top_speed_ticks = 998;
    update();
    EXPECT_EQ(params().top_speed_ticks, 999u);
    update();
    EXPECT_EQ(params().top_speed_ticks, 1000u);
    update();
    EXPECT_EQ(params().top_speed_ticks, 1000u);
    last_slice = false;
    params().top_speed_ticks = 5;
    update();
    EXPECT_EQ(params().top_speed_ticks, 5u);
    work().speed = 39.5f;
    update();
    EXPECT_EQ(params().top_speed_ticks, 0u);
}

struct HazardCase {
    std::int32_t state;
    std::int16_t area;
    std::uint8_t off;
    std::int16_t before;
    std::int16_t after;
    std::size_t restarts;
};

TEST_F(PlayerUpdateTest, TheHazardCountdownRunsOutsideTheHeldAndArrivalStatesAndRestartsInItsAreas) {
    const HazardCase cases[] = {
        {1, 10, 0, 500, 499, 0}, {66, 10, 0, 500, 500, 0}, {67, 10, 0, 500, 500, 0}, {1, 10, 1, 500, 0, 0},
        {1, 205, 0, 0, 0, 1},    {1, 206, 0, 0, 0, 1},     {1, 300, 0, 0, 0, 1},     {1, 301, 0, 0, 0, 1},
        {1, 207, 0, 0, 0, 0},    {1, 205, 1, 0, 0, 0},
    };
    for (const HazardCase& c : cases) {
        velm_player_state_table{mem, c.state}.control = kFreeControl;
        velm_player_state_table{mem, c.state}.motion = kWalkMotion;
        player().state = c.state;
        game::section01::velm_game_state{mem}.current_area_number = c.area;
        params().hazard_off = c.off;
        params().hazard_countdown = c.before;
        const std::size_t restarts = calls_to(fn3::velm_player_hazard_restart);
        update();
        EXPECT_EQ(params().hazard_countdown, c.after) << c.state << " " << c.area;
        EXPECT_EQ(calls_to(fn3::velm_player_hazard_restart) - restarts, c.restarts) << c.state << " " << c.area;
    }
    player().state = player_state::kStanding;
    params().hazard_off = 0;
    params().hazard_countdown = 500;
    last_slice = false;
    update();
    EXPECT_EQ(params().hazard_countdown, 500) << "only the tick's last slice counts down";
}

TEST_F(PlayerUpdateTest, ThePreviewSitesAfterEachStepEndTheUpdateThere) {
    const std::uint32_t ends[] = {fn3::velm_player_update, site::kPlayerAfterControlSite, site::kPlayerAfterMotionSite,
                                  site::kPlayerAfterMoveSite};
    const std::uint32_t first_skipped[] = {fn3::velm_collision_boxes_gather, kWalkMotion,
                                           fn3::velm_player_collision_move, fn3::velm_player_charge_step};
    for (std::size_t i = 0; i < std::size(ends); ++i) {
        preview_handles = {ends[i]};
        const std::size_t before = calls_to(first_skipped[i]);
        update();
        EXPECT_EQ(calls_to(first_skipped[i]), before) << std::hex << ends[i];
    }
}

TEST_F(PlayerUpdateTest, TheFloatObjectTakesThePlayersPlaceTurnAndScale) {
    player().x = 100.5f;
    player().y = -20.25f;
    player().z = 3000.0f;
    player().rotation_x = 10.0f;
    player().rotation_y = 200.0f;
    player().rotation_z = 350.0f;
    params().scale = 0.6f;
    float_object().x = 1.0f;
    update();
    EXPECT_EQ(player().scale_x, 0.6f);
    EXPECT_EQ(player().scale_y, 0.6f);
    EXPECT_EQ(player().scale_z, 0.6f);
    EXPECT_EQ(float_object().x, 100.5f);
    EXPECT_EQ(float_object().y, -20.25f);
    EXPECT_EQ(float_object().z, 3000.0f);
    EXPECT_EQ(float_object().rotation_x, 10.0f);
    EXPECT_EQ(float_object().rotation_y, 200.0f);
    EXPECT_EQ(float_object().rotation_z, 350.0f);
    EXPECT_EQ(float_object().scale_x, 0.6f);
    EXPECT_EQ(float_object().scale_z, 0.6f);
    EXPECT_EQ(work().animation_step, 3.0f) << "an animation step left at 0 becomes 3";
}

class PlayerDrawTest : public PlayerUpdateTest {
protected:
    PlayerDrawTest() {
        mem.set_u32(s0::kDisplayListPointer, kDisplayList);
        mem.set_u32(s0::kCurrentWorkArea, 0x80640000);
        mem.set_f32(kViewPointX, 1000.0f);
        mem.set_f32(kViewPointY, 50.0f);
        mem.set_f32(kViewPointZ, -2000.0f);
    }
    std::uint32_t words_drawn(std::uint32_t pass) {
        const std::uint32_t start = mem.u32(s0::kDisplayListPointer);
        call(velm_player_draw, {pass});
        return (mem.u32(s0::kDisplayListPointer) - start) / 4;
    }
};

TEST_F(PlayerDrawTest, TheFirstPassPlacesThePlayerFromTheViewPointAndTheFloatObjectDrawsOnlyInFloatMode) {
    player().x = 1100.0f;
    player().y = 25.0f;
    player().z = -1500.0f;
    const std::uint32_t alone = words_drawn(0);
    EXPECT_EQ(player().view_x, 100.0f);
    EXPECT_EQ(player().view_y, -25.0f);
    EXPECT_EQ(player().view_z, 500.0f);
    EXPECT_GT(alone, 0u);
    params().float_mode = 2;
    EXPECT_EQ(words_drawn(0), alone) << "only float mode 1 draws the float object";
    params().float_mode = 1;
    EXPECT_GT(words_drawn(0), alone);

    // The second pass keeps the first pass's place.
    player().x = 0.0f;
    words_drawn(1);
    EXPECT_EQ(player().view_x, 100.0f);
}

TEST_F(PlayerDrawTest, APlayerBeyondTheDistanceOrInAFrameWithoutRoomIsNotDrawn) {
    // 8192 units away along x: exactly at the limit is still drawn, a step beyond it is not.
    player().x = 1000.0f + 8192.0f;
    player().y = 50.0f;
    player().z = -2000.0f;
    EXPECT_GT(words_drawn(0), 0u);
    player().x = 1000.0f + 8193.0f;
    EXPECT_EQ(words_drawn(0), 0u);

    player().x = 1000.0f;
    velm_native_distance_has_room.install([] { return false; });
    EXPECT_EQ(words_drawn(0), 0u);
    velm_native_distance_has_room.uninstall();
    player().state = player_state::kInactive;
    EXPECT_EQ(words_drawn(0), 0u);
}

}  // namespace
