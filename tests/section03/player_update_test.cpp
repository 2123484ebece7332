// The player's update and draw on synthetic guest RAM, in a room of one floor: the state table's two
// routines in each update (the new state's motion right after a switching control routine, both
// stood in), what the steps around them leave, the movement of each mode with its probe set, the
// input, the once-per-tick counters, the float object following, and the draw's distance test.
#include "game/section03/player_update.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section03/hook_sites.h"
#include "player_fixture.h"
#include "player_room.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/world_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>
#include <vector>

namespace player_update_test {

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

// The floor's level byte keeps a flying player below the flight level.
constexpr std::uint8_t kFloorLevel = 10;
constexpr std::uint32_t kDemoTable = 0x80640000;

class PlayerUpdateTest : public PlayerTest {
protected:
    PlayerUpdateTest() {
        create_player();
        section03_test::plant_player_constants(mem);
        build_room({section03_test::level_floor(-1000, -1000, 995, 995, 0.0f, 0, 0, kFloorLevel)});
        for (const std::uint32_t set : {kPlayerProbeSetNormal, kPlayerProbeSetReduced, kPlayerProbeSetFlight}) {
            section03_test::plant_probe_set(mem, set);
        }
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
    void build_room(const std::vector<section03_test::RoomSurface>& surfaces) const {
        section03_test::build_room(mem, surfaces);
    }

    // The recorded calls to the addresses of `watched`, in order.
    std::vector<std::uint32_t> calls_among(const std::vector<std::uint32_t>& watched) const {
        std::vector<std::uint32_t> seen;
        for (const auto& c : calls.calls()) {
            if (std::find(watched.begin(), watched.end(), c.address) != watched.end()) {
                seen.push_back(c.address);
            }
        }
        return seen;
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

// The state table comes from the cartridge: a routine word that names no function, or a state
// number past the table, ends the game naming the word, never a call to what the word holds.
// State s's entry lies at 0x801FA6B0 + 8s; the player's state word at 0x804B1D9C + 0x94.
TEST_F(PlayerUpdateTest, ADamagedStateTableWordEndsTheGameNamingItsWord) {
    struct Case {
        const char* name;
        std::int32_t state;
        std::uint32_t control;
        std::uint32_t motion;
        const char* report;
    };
    const Case cases[] = {
        {"a control routine inside no function", 23, 0x80233330, kWalkMotion,
         "velm_player_update: the player state table is damaged: its word at 0x801FA768 holds 0x80233330, which is "
         "no routine of a loaded section"},
        {"the idle fidget's empty entry", 64, 0, 0,
         "velm_player_update: the player state table is damaged: its word at 0x801FA8B0 holds 0x00000000, which is "
         "no routine of a loaded section"},
        {"a motion routine of 0", 64, kFreeControl, 0,
         "velm_player_update: the player state table is damaged: its word at 0x801FA8B4 holds 0x00000000, which is "
         "no routine of a loaded section"},
        {"a state past the table", 68, kFreeControl, kWalkMotion,
         "velm_player_update: the player's state word is damaged: its entry at 0x804B1E30 holds 68, outside 0 to 67"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.state < velm_player_state_table::kStates) {
            velm_player_state_table{mem, c.state}.control = c.control;
            velm_player_state_table{mem, c.state}.motion = c.motion;
        }
        player().state = c.state;
        EXPECT_EXIT(update(), ::testing::ExitedWithCode(80), c.report);
    }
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

TEST_F(PlayerUpdateTest, AGroundTickProbesTheGroundSteersThroughTheStateAndMoves) {
    // The walking motion stood in sets the speed and heading the move then takes.
    stand_in(kWalkMotion, [this](std::uint8_t*, guest_context*) {
        work().speed = 10.0f;
        work().heading = 90.0f;
    });
    player().x = 100.0f;
    player().z = -50.0f;
    work().velocity_y = 7.0f;
    params().support_slot = 12;
    params().slippery = 1;
    params().surface_drift = 2.5f;
    mem.set_s32(globals::kCharge, 33);
    mem.set_u32(globals::kProbeFlags, 0);
    mem.set_s8(s0::kPadStickX, 40);
    update();
    EXPECT_EQ(mem.f32(globals::kGroundHeight), 0.0f);
    EXPECT_EQ(mem.f32(globals::kGroundPoint[0]), 100.0f) << "probed before the move";
    EXPECT_EQ(params().stick_level, 3);
    EXPECT_EQ(mem.u32(globals::kProbeFlags), globals::kProbeGround);
    EXPECT_EQ(params().slippery, 0);
    EXPECT_EQ(params().surface_drift, 0.0f);
    // 10 along heading 90 with the game's sine of 90 degrees (player_single_precision_steps.py).
    EXPECT_EQ(bits(player().x), 0x42DC0005u);
    EXPECT_EQ(player().y, 0.0f);
    EXPECT_EQ(work().velocity_y, 0.0f) << "no gravity on the ground";
    EXPECT_EQ(params().support_slot, -1) << "the mesh is no object";
    EXPECT_EQ(mem.s32(globals::kCharge), 0) << "no item, no charge";
    // The update's own sites, with those of the head and foot probe, the velocity and the move.
    EXPECT_EQ(preview_sites, (std::vector<std::uint32_t>{fn3::velm_player_update, 0x801C8CE0, 0x801C8D18, 0x801C8E58,
                                                         0x801C0D78, 0x801C8F10, 0x801C8F34, 0x801C0EA8, 0x801BF8A8,
                                                         0x801BFA18, 0x801BFA24, 0x801BFE18, 0x801C9048}));
    EXPECT_EQ(mem.u32(s0::kProgressWord), 16u);
}

// A probe set whose probes of one direction reach 20 ahead along +x, the others 5 behind, so that
// the first wall mask of the move names the set the move took.
void plant_pointing_set(const GuestMemory& mem, std::uint32_t set, std::uint32_t direction) {
    for (std::uint32_t i = 0; i < kPlayerProbeCount; ++i) {
        const std::uint32_t e = set + 12 * i;
        mem.set_f32(e, i % 4 == direction ? 20.0f : -5.0f);
        mem.set_f32(e + 4, 10.0f + 50.0f * static_cast<float>(i / 4));
        mem.set_f32(e + 8, 0.0f);
    }
}

struct ModeCase {
    const char* name;
    std::uint8_t flight;
    std::uint8_t floating;
    std::uint8_t reduced;
    std::int16_t wall_mask;
    std::uint32_t velocity_y;
    bool captures;
};

TEST_F(PlayerUpdateTest, EachModeMovesWithItsOwnVelocityStepsAndProbeSet) {
    // A wall from x 100 on; the player stands 5 before it.
    build_room({section03_test::level_floor(-1000, -1000, 995, 995, 0.0f, 0, 0, kFloorLevel),
                section03_test::level_floor(100, -1000, 995, 995, 200.0f, 0, 0, kFloorLevel)});
    plant_pointing_set(mem, kPlayerProbeSetNormal, 0);
    plant_pointing_set(mem, kPlayerProbeSetReduced, 1);
    plant_pointing_set(mem, kPlayerProbeSetFlight, 2);
    // Vertical velocities from player_single_precision_steps.py's sine: -12.5 sin 20 in flight,
    // -6 sin 20 in float mode; on the ground the airborne bit is clear.
    const ModeCase cases[] = {
        {"flight", 1, 1, 1, 4, 0xC088CEDC, false},
        {"float", 0, 1, 1, 1, 0xC00355F2, false},
        {"reduced ground", 0, 0, 1, 2, 0x00000000, true},
        // A mode byte other than 1 counts as off.
        {"flight byte 2 on the ground", 2, 2, 0, 1, 0x00000000, true},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        player().x = 95.0f;
        player().y = 0.0f;
        player().z = 0.0f;
        work().speed = 12.5f;
        work().heading = 0.0f;
        work().pitch = 20.0f;
        work().vertical_speed = 6.0f;
        work().velocity_y = 3.0f;
        params().flight_mode = c.flight;
        params().float_mode = c.floating;
        params().reduced = c.reduced;
        params().support_slot = 12;
        update();
        EXPECT_EQ(params().wall_mask, c.wall_mask) << "the probe set of the mode";
        EXPECT_EQ(bits(work().velocity_y), c.velocity_y);
        EXPECT_EQ(params().support_slot, c.captures ? -1 : 12) << "only a ground move captures a support";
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
    // Two records: A and B pressed with the stick at 30, then the end.
    mem.set_s16(kDemoTable, 30);
    mem.set_s16(kDemoTable + 2, -8);
    mem.set_u16(kDemoTable + 4, 0xC000);
    mem.set_u16(kDemoTable + 6, 0xC000);
    mem.set_s16(kDemoTable + 8, kDemoInputEnd);
    mem.set_u32(velm_world_globals::kDemoInputBuffer, kDemoTable);
    mem.set_s16(velm_world_globals::kDemoInputIndex, 0);
    params().flight_mode = 1;
    game::section00::velm_game_state{mem}.demo = 1;
    params().input_lock = 1;
    update();
    EXPECT_EQ(mem.u16(globals::kButtonsPressed), 0x4000);
    EXPECT_EQ(mem.f32(globals::kStickX), 0.0f);
    EXPECT_EQ(mem.s16(velm_world_globals::kDemoInputIndex), 1);
    params().input_lock = 0;
    game::section00::velm_game_state{mem}.demo = 0;
    update();
    EXPECT_EQ(mem.u16(globals::kButtonsPressed), 0u) << "the pads again";
    EXPECT_EQ(mem.s16(velm_world_globals::kDemoInputIndex), 1);
}

TEST_F(PlayerUpdateTest, AnInactivePlayerOnlyReadsTheInputAndAStoppedOneEndsAfterTheGroundProbe) {
    params().flight_mode = 1;
    mem.set_s8(s0::kPadStickX, 29);
    mem.set_f32(globals::kGroundHeight, 77.0f);
    player().state = player_state::kInactive;
    update();
    EXPECT_EQ(mem.f32(globals::kStickX), 29.0f);
    EXPECT_EQ(mem.f32(globals::kGroundHeight), 77.0f) << "no ground probe";

    player().state = player_state::kStanding;
    params().update_stop = 1;
    params().stick_level = 0;
    update();
    EXPECT_EQ(mem.f32(globals::kGroundHeight), 0.0f) << "the ground probed";
    EXPECT_EQ(params().stick_level, 0) << "the stick level not updated";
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
};

TEST_F(PlayerUpdateTest, TheHazardCountdownRunsOutsideTheHeldAndArrivalStatesAndRestartsInItsAreas) {
    // A restart in the hazard areas sets 1200.
    const HazardCase cases[] = {
        {1, 10, 0, 500, 499}, {66, 10, 0, 500, 500}, {67, 10, 0, 500, 500}, {1, 10, 1, 500, 0}, {1, 205, 0, 0, 1200},
        {1, 206, 0, 0, 1200}, {1, 300, 0, 0, 1200},  {1, 301, 0, 0, 1200},  {1, 207, 0, 0, 0},  {1, 205, 1, 0, 0},
    };
    for (const HazardCase& c : cases) {
        velm_player_state_table{mem, c.state}.control = kFreeControl;
        velm_player_state_table{mem, c.state}.motion = kWalkMotion;
        player().state = c.state;
        game::section00::velm_game_state{mem}.current_area_number = c.area;
        params().hazard_off = c.off;
        params().hazard_countdown = c.before;
        update();
        EXPECT_EQ(params().hazard_countdown, c.after) << c.state << " " << c.area;
    }
    player().state = player_state::kStanding;
    params().hazard_off = 0;
    params().hazard_countdown = 500;
    last_slice = false;
    update();
    EXPECT_EQ(params().hazard_countdown, 500) << "only the tick's last slice counts down";
}

TEST_F(PlayerUpdateTest, ThePreviewSitesAfterEachStepEndTheUpdateThere) {
    struct Case {
        std::uint32_t site;
        bool probed, moved, motion, charge_cleared;
    };
    // Each site ends the update before the next step: the ground probe, the motion routine, the
    // move, the charge step.
    const Case cases[] = {
        {fn3::velm_player_update, false, false, false, false},
        {site::kPlayerAfterControlSite, true, false, false, false},
        {site::kPlayerAfterMotionSite, true, false, true, false},
        {site::kPlayerAfterMoveSite, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        preview_handles = {c.site};
        mem.set_f32(globals::kGroundHeight, 77.0f);
        player().z = 0.0f;
        work().speed = 10.0f;
        work().heading = 0.0f;
        mem.set_s32(globals::kCharge, 33);
        const std::size_t motions = calls_to(kWalkMotion);
        update();
        EXPECT_EQ(mem.f32(globals::kGroundHeight) == 0.0f, c.probed);
        EXPECT_EQ(calls_to(kWalkMotion) - motions, c.motion ? 1u : 0u);
        EXPECT_EQ(player().z != 0.0f, c.moved);
        EXPECT_EQ(mem.s32(globals::kCharge) == 0, c.charge_cleared);
    }
}

TEST_F(PlayerUpdateTest, TheFloatObjectTakesThePlayersPlaceTurnAndScale) {
    // Standing still on the floor, which the move keeps it on.
    player().x = 100.5f;
    player().y = 0.0f;
    player().z = 300.25f;
    player().rotation_x = 10.0f;
    player().rotation_y = 200.0f;
    player().rotation_z = 350.0f;
    params().scale = 0.6f;
    float_object().x = 1.0f;
    float_object().y = 9.0f;
    update();
    EXPECT_EQ(player().scale_x, 0.6f);
    EXPECT_EQ(player().scale_y, 0.6f);
    EXPECT_EQ(player().scale_z, 0.6f);
    EXPECT_EQ(float_object().x, 100.5f);
    EXPECT_EQ(float_object().y, 0.0f);
    EXPECT_EQ(float_object().z, 300.25f);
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

}  // namespace player_update_test
