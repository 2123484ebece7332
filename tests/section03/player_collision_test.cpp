// The player's collision on synthetic rooms: the dropped surface code, the ground probe's globals,
// the head and foot contacts, the surface rules with their area overrides, the classification of
// probe points (own ground, reachable, step, drop, wall, with the march over several planes), the
// collision move (landing, the height sites, flight and float limits, the object push, the wall
// push-out and its modes) and standing on an object's box that then moves. The objects' boxes are
// planted in the box slots, where the real box search and merge find them; float results are bit for bit from
// tests/section03/player_single_precision_steps.py.
#include "game/section03/player_collision.h"

#include "collision_box_slots.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_guards.h"
#include "player_room_fixture.h"
#include "runtime/native_hooks/world_module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace player_collision_test {

using namespace game::section03;
using section03_test::float_bits;
using section03_test::level_floor;
using section03_test::RoomSurface;
namespace player_globals = section03_test::player_globals;
namespace collision = game::section00::collision;

// A solid block: its top faces up, so points below the top inside it are enclosed.
RoomSurface block(float x0, float z0, float x1, float z1, float top) { return level_floor(x0, z0, x1, z1, top); }

// An object's collision box as the gathering leaves it in a box slot: from the room's floor far below
// up to `top`, so that it is a ground above its top and an enclosing ceiling under it.
struct Box {
    std::int16_t slot;
    float x0, z0, x1, z1, top;
};

class PlayerCollisionTest : public section03_test::PlayerRoomTest {
protected:
    PlayerCollisionTest() {
        stand_in(game::section01::fn::velm_event_flag_test, [this](std::uint8_t*, guest_context* c) {
            c->r[reg::v0] = flags.count(GuestArgs{rdram, c}.u32(0));
        });
    }

    void query(float x, float y, float z) { call().f12(x).f14(y).arg_float_bits(z).call(velm_player_collision_query); }
    std::int32_t probe(float x, float y, float z) {
        return call().f12(x).f14(y).arg_float_bits(z).call(velm_player_probe_point).s_v0();
    }
    void move(std::uint32_t mode, std::uint32_t set = kProbeSet) {
        call(velm_player_collision_move, {set, mode, float_bits(129.0f), float_bits(0.0f)});
    }
    velm_collision_hit hit(std::uint32_t record) const {
        return {mem, collision::kGroundResult + velm_collision_hit::kSize * record};
    }

    void plant_probe_set() const { section03_test::plant_probe_set(mem, kProbeSet); }

    // The object in `slot` with a work block of `kind`.
    void object(std::int32_t slot, std::int16_t kind, float x, float y, float z, float heading) const {
        const velm_object_record record = record_of(slot);
        record.state = 1;
        record.work = kObjectWorks + kObjectWorkSize * static_cast<std::uint32_t>(slot);
        velm_object_work{mem, record.work}.kind = kind;
        record.x = x;
        record.y = y;
        record.z = z;
        record.rotation_y = heading;
    }
    velm_object_record record_of(std::int32_t slot) const { return {mem, object_record_address(slot)}; }

    static constexpr std::uint32_t kProbeSet = 0x80670000;
    static constexpr std::uint32_t kObjectWorks = 0x80680000;

    // The boxes the gathering found, one slot each; the other slots free.
    void set_boxes(const std::vector<Box>& boxes) const {
        for (std::int32_t s = 0; s < kCollisionBoxSlotCount; ++s) {
            velm_collision_box_slot{mem, collision_box_slot_address(s)}.owner = 0;
        }
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            const Box& b = boxes[k];
            section03_test::plant_box_slot(mem, static_cast<std::int32_t>(k),
                                           {b.slot, b.x0, b.z0, b.x1, b.z1, b.top - 1000.0f, b.top});
        }
    }

    std::set<std::uint32_t> flags;
};

TEST_F(PlayerCollisionTest, AGroundOfCodeTwoHundredFiftyFourIsDroppedWithTheCeilingAndThePointCountsAsEnclosed) {
    // A floor of code 254 west, one of code 7 east, under a ceiling at 300.
    build_room({level_floor(-1000, -1000, -5, 995, 0.0f, surface_code::kIgnored),
                level_floor(0, -1000, 995, 995, 0.0f, 7),
                {-1000, -1000, 995, 995, 0.0f, -1.0f, 0.0f, -300.0f}});
    query(-10.0f, 50.0f, -20.0f);
    EXPECT_EQ(mem.u32(collision::kStatus), kCollisionEnclosed);
    EXPECT_EQ(hit(0).height, collision::kNoGround);
    EXPECT_EQ(hit(1).height, collision::kNoCeiling);
    EXPECT_EQ(hit(1).attribute, 0u);
    EXPECT_EQ(collision_selected_hit(mem).height, 999999.0f);

    // The objects' boxes are asked after the drop: a box below the point is its ground, and the
    // point still counts as enclosed.
    object(30, 6, -10.0f, 0.0f, -20.0f, 0.0f);
    set_boxes({{30, -20.0f, -30.0f, 0.0f, -10.0f, 20.0f}});
    query(-10.0f, 50.0f, -20.0f);
    EXPECT_EQ(mem.u32(collision::kStatus), kCollisionEnclosed);
    EXPECT_EQ(hit(0).height, 20.0f);
    EXPECT_EQ(hit(0).owner, 30);
    EXPECT_EQ(hit(1).height, collision::kNoCeiling);
    set_boxes({});

    query(10.0f, 50.0f, -20.0f);
    EXPECT_EQ(mem.u32(collision::kStatus), 0u);
    EXPECT_EQ(hit(0).surface_code, 7);
    EXPECT_EQ(hit(1).height, 300.0f);
}

TEST_F(PlayerCollisionTest, TheGroundProbeFillsTheGroundGlobalsFromTheSelectedRecord) {
    build_room({level_floor(-1000, -1000, 995, 995, -40.0f, surface_code::kFlightLevel, 9, 0xFE)});
    place_player(100.0f, 12.5f, -200.0f);
    work().heading = 123.0f;
    set_stick(30.0f, 0.0f);
    call().f12(5.0f).f14(-10.0f).call(velm_player_ground_probe);
    EXPECT_EQ(mem.f32(player_globals::kGroundHeight), -40.0f);
    EXPECT_EQ(mem.f32(player_globals::kGroundPlane[0]), 0.0f);
    EXPECT_EQ(mem.f32(player_globals::kGroundPlane[1]), 1.0f);
    EXPECT_EQ(mem.f32(player_globals::kGroundPlane[2]), 0.0f);
    EXPECT_EQ(mem.f32(player_globals::kGroundPlane[3]), -40.0f);
    EXPECT_EQ(mem.s32(player_globals::kContactCode), 251);
    EXPECT_EQ(mem.s32(player_globals::kGroundParam), 9);
    EXPECT_EQ(mem.s32(player_globals::kGroundLevel), 254) << "zero-extended; readers take it as signed";
    EXPECT_EQ(mem.f32(player_globals::kGroundPoint[0]), 105.0f);
    EXPECT_EQ(mem.f32(player_globals::kGroundPoint[1]), 12.5f);
    EXPECT_EQ(mem.f32(player_globals::kGroundPoint[2]), -210.0f);
    EXPECT_EQ(mem.f32(player_globals::kProbeHeading), 123.0f);
    EXPECT_EQ(mem.f32(player_globals::kGroundTiltX), 0.0f);
    EXPECT_EQ(mem.f32(player_globals::kGroundTiltZero), 0.0f);
    EXPECT_EQ(mem.f32(player_globals::kGroundTiltZ), 0.0f);
    EXPECT_EQ(mem.f32(player_globals::kGroundSteepness), 0.0f);
    EXPECT_EQ(mem.f32(player_globals::kStickAngle), 90.0f) << "the stick along +x";
}

TEST_F(PlayerCollisionTest, TheHeadAndFootProbesFlagACeilingAndTheGround) {
    struct Case {
        const char* what;
        float y;
        std::uint32_t flags;
    };
    // A ceiling block from 400 up over x >= 0; the floor at 0.
    build_room({level_floor(-1000, -1000, 995, 995, 0.0f),
                block(0, -1000, 995, 995, 600.0f),
                {0, -1000, 995, 995, 0.0f, -1.0f, 0.0f, -400.0f}});
    params().head_height = 129;
    params().foot_offset = 0;
    const Case cases[] = {
        {"standing on the floor", 0.0f, 2},
        {"above the floor", 20.0f, 0},
        {"head in the ceiling", 270.5f, 1},
        {"head just below it", 269.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place_player(50.0f, c.y, 0.0f);
        mem.set_u32(player_globals::kProbeFlags, 0xFF);
        call(velm_player_head_foot_probe);
        EXPECT_EQ(mem.u32(player_globals::kProbeFlags), c.flags);
    }
    params().foot_offset = -10;  // the foot inside the floor
    place_player(50.0f, 5.0f, 0.0f);
    call(velm_player_head_foot_probe);
    EXPECT_EQ(mem.u32(player_globals::kProbeFlags), 2u);
}

std::uint32_t g_flags_at_site = 0;

TEST_F(PlayerCollisionTest, TheHeadAndFootSiteIsMetWithTheFlagsWritten) {
    velm_native_preview_hook.install([](std::uint8_t* rdram, guest_context*, std::uint32_t site) {
        EXPECT_EQ(site, site::kHeadFootProbeSite);
        g_flags_at_site = GuestMemory{rdram}.u32(player_globals::kProbeFlags);
        return 1;
    });
    build_room({level_floor(-1000, -1000, 995, 995, 0.0f)});
    place_player(0.0f, 0.0f, 0.0f);
    call(velm_player_head_foot_probe);
    EXPECT_EQ(g_flags_at_site, 2u);
    EXPECT_EQ(mem.u32(player_globals::kProbeFlags), 2u);
}

TEST_F(PlayerCollisionTest, SurfaceRulesSetSlipperyAndFlightAndAreasHoldSomeSurfacesBackByTheirFlags) {
    struct Case {
        const char* what;
        std::int32_t code;
        float steepness;
        std::int16_t area;
        std::set<std::uint32_t> flags;
        std::uint8_t level;
        float y;
        std::uint32_t probe_flags;
        std::uint8_t slippery, flight;
        std::int32_t code_after;
    };
    const Case cases[] = {
        {"slippery and walkable", 253, 60.0f, 1, {}, 0, 0.0f, 0, 1, 7, 253},
        {"slippery but too steep", 253, 60.5f, 1, {}, 0, 0.0f, 0, 0, 7, 253},
        {"below a flight level of 250", 251, 0.0f, 1, {}, 3, 249.5f, 0, 0, 1, 251},
        {"at the level, standing: flight ends", 251, 0.0f, 1, {}, 3, 250.0f, 2, 0, 0, 251},
        {"at the level, not standing", 251, 0.0f, 1, {}, 3, 250.0f, 1, 0, 7, 251},
        {"a negative level", 251, 0.0f, 1, {}, 0xFF, -151.0f, 0, 0, 1, 251},
        {"flight start", 242, 0.0f, 1, {}, 0, 0.0f, 0, 0, 1, 242},
        {"area 250 with flag 83", 248, 0.0f, 250, {83}, 0, 0.0f, 0, 0, 7, 255},
        {"area 250 without it", 248, 0.0f, 250, {}, 0, 0.0f, 0, 0, 7, 248},
        {"area 169 with flag 10", 248, 0.0f, 169, {10}, 0, 0.0f, 0, 0, 7, 255},
        {"area 276 with flag 104", 248, 0.0f, 276, {104}, 0, 0.0f, 0, 0, 7, 255},
        {"area 281 with flag 109", 243, 0.0f, 281, {109}, 0, 0.0f, 0, 0, 7, 255},
        {"area 281 other code", 248, 0.0f, 281, {109}, 0, 0.0f, 0, 0, 7, 248},
        {"area 209 before flag 59: push", 244, 0.0f, 209, {}, 0, 0.0f, 0, 0, 7, 255},
        {"area 209 before flag 59: spin", 245, 0.0f, 209, {}, 0, 0.0f, 0, 0, 7, 255},
        {"area 209 after flag 59", 245, 0.0f, 209, {59}, 0, 0.0f, 0, 0, 7, 245},
        {"another area", 248, 0.0f, 251, {83, 10, 104}, 0, 0.0f, 0, 0, 7, 248},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mem.set_s32(player_globals::kContactCode, c.code);
        mem.set_f32(player_globals::kGroundSteepness, c.steepness);
        game::section00::velm_game_state{mem}.current_area_number = c.area;
        mem.set_s32(player_globals::kGroundLevel, c.level);
        mem.set_u32(player_globals::kProbeFlags, c.probe_flags);
        flags = c.flags;
        player().y = c.y;
        params().slippery = 0;
        params().flight_mode = 7;
        call(velm_player_surface_rules);
        EXPECT_EQ(params().slippery, c.slippery);
        EXPECT_EQ(params().flight_mode, c.flight);
        EXPECT_EQ(mem.s32(player_globals::kContactCode), c.code_after);
    }
}

// A room around the player's floor at 0: a step up of 20 and a wall of 100 east, beyond the
// floor's south edge a pit of 50, a drop of exactly 30 and one of 29.9, stairs of two 20-unit drops
// north, and a steep slope west.
class ProbePointTest : public PlayerCollisionTest {
protected:
    ProbePointTest() {
        build_room({
            level_floor(-150, -150, 495, 150, 0.0f),
            block(100, -50, 195, 50, 20.0f),
            block(300, -50, 395, 50, 100.0f),
            level_floor(-150, -300, -50, -150, -50.0f),
            level_floor(-50, -300, 50, -150, -30.0f),
            level_floor(50, -300, 150, -150, -29.9f),
            level_floor(-50, 150, 50, 250, -20.0f),
            level_floor(-50, 250, 50, 350, -40.0f),
            // 63.4 degrees about z: y = 2x + 2000 over x -300..-200.
            {-300, -50, -200, 50, -0.894427f, 0.447214f, 0.0f, 894.427f},
        });
        place_player(0.0f, 0.0f, 0.0f);
        probe_ground();
    }
};

TEST_F(ProbePointTest, EachPointIsClassedByItsGroundAgainstThePlayersOwn) {
    struct Case {
        const char* what;
        float x, y, z;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"on the player's own floor", 60.0f, 10.0f, 0.0f, kProbeOwnGround},
        {"inside a step of 20", 150.0f, 10.0f, 0.0f, kProbeStep},
        {"inside a wall of 100", 350.0f, 10.0f, 0.0f, kProbeWall},
        {"over a pit of 50", -100.0f, 10.0f, -250.0f, kProbeDrop},
        {"over a drop of exactly 30", 0.0f, 10.0f, -250.0f, kProbeDrop},
        {"over a drop of 29.9", 100.0f, 10.0f, -250.0f, kProbeReachable},
        {"down two stairs of 20", 0.0f, 10.0f, 300.0f, kProbeReachable},
        {"over a steep slope", -250.0f, 1600.0f, 0.0f, kProbeDrop},
        {"inside a steep slope", -250.0f, 1400.0f, 0.0f, kProbeWall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(probe(c.x, c.y, c.z), c.expected);
    }
}

TEST_F(PlayerCollisionTest, ALandingPlayerStopsOnTheFloorAndAGroundedOneFollowsIt) {
    build_room({level_floor(-1000, -1000, 995, 995, 0.0f), {0, -1000, 995, 995, -0.2f, 1.0f, 0.0f, 0.0f}});
    plant_probe_set();
    place_player(-40.0f, 6.0f, 10.0f);
    probe_ground();
    set_airborne(true);
    work().velocity_y = -10.0f;
    work().velocity_x = 3.0f;
    work().velocity_z = -2.0f;
    move(kMoveFull);
    EXPECT_EQ(player().x, -37.0f);
    EXPECT_EQ(player().y, 0.0f) << "landed on the floor, not 4 below it";
    EXPECT_EQ(player().z, 8.0f);

    // Walking onto the slope y = x / 5 (x snapped to 5 units): the player keeps to its height.
    set_airborne(false);
    place_player(-2.0f, 0.0f, 10.0f);
    probe_ground();
    work().velocity_y = 0.0f;
    work().velocity_x = 27.0f;
    work().velocity_z = 0.0f;
    move(kMoveFull);
    EXPECT_EQ(player().x, 25.0f);
    EXPECT_EQ(player().y, 5.0f);
}

std::vector<std::uint32_t> g_sites;

TEST_F(PlayerCollisionTest, ThePreviewMayReplaceTheMovesIncrementsAtItsSitesAndTheFloatRegistersStay) {
    build_room({level_floor(-1000, -1000, 995, 995, -500.0f)});
    plant_probe_set();
    velm_native_preview_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) {
        g_sites.push_back(site);
        if (site == site::kMoveHeightSite) {
            EXPECT_EQ(guest_fpr_s(c, 24), 100.0f);
            EXPECT_EQ(guest_fpr_s(c, 0), 4.0f);
            guest_set_fpr_s(c, 24, 101.0f);
            guest_set_fpr_s(c, 0, 0.5f);
        } else if (site == site::kMoveZSite) {
            EXPECT_EQ(guest_fpr_s(c, 22), -30.0f);
            EXPECT_EQ(guest_fpr_s(c, 4), 6.0f);
            guest_set_fpr_s(c, 4, 1.25f);
        } else if (site == site::kMoveXSite) {
            EXPECT_EQ(guest_fpr_s(c, 26), 20.0f);
            EXPECT_EQ(guest_fpr_s(c, 4), -7.0f);
            guest_set_fpr_s(c, 4, -0.75f);
        }
        return 1;
    });
    ctx.f[22].u64 = 0x1111;
    ctx.f[24].u64 = 0x2222;
    ctx.f[26].u64 = 0x3333;
    place_player(20.0f, 100.0f, -30.0f);
    probe_ground();
    set_airborne(true);
    work().velocity_y = 4.0f;
    work().velocity_z = 6.0f;
    work().velocity_x = -7.0f;
    move(kMoveFull);
    EXPECT_EQ(player().y, 101.5f);
    EXPECT_EQ(player().z, -28.75f);
    EXPECT_EQ(player().x, 19.25f);
    EXPECT_EQ(g_sites, (std::vector<std::uint32_t>{site::kMoveHeightSite, site::kMoveZSite, site::kMoveXSite,
                                                   site::kMoveEndSite}));
    EXPECT_EQ(ctx.f[22].u64, 0x1111u);
    EXPECT_EQ(ctx.f[24].u64, 0x2222u);
    EXPECT_EQ(ctx.f[26].u64, 0x3333u);
}

TEST_F(PlayerCollisionTest, TheWallPushOutBacksThePlayerOutOfAWallInHalvingSteps) {
    build_room({level_floor(-1000, -1000, 995, 995, 0.0f), block(100, -1000, 995, 995, 200.0f)});
    plant_probe_set();
    place_player(95.0f, 0.0f, 0.0f);
    probe_ground();
    work().velocity_x = 10.0f;
    move(kMoveFull);
    // From 105 the pushes of 8 reach 73 clear of the wall; back to 81 and halving: 77, 79, 80 (the
    // probe at 100 is in the wall), 79, where the probe at 99 samples the grid at 95.
    EXPECT_EQ(player().x, 79.0f);
    EXPECT_EQ(player().y, 0.0f);
    EXPECT_EQ(params().wall_mask, 1) << "the first pass's mask";

    place_player(50.0f, 0.0f, 0.0f);
    probe_ground();
    move(kMoveFull);
    EXPECT_EQ(player().x, 60.0f);
    EXPECT_EQ(params().wall_mask, 0) << "no wall: the push-out ends at once";
}

TEST_F(PlayerCollisionTest, ModeOneSkipsTheVerticalProbesAndThePushOutOtherModesOnlyTheProbes) {
    build_room({level_floor(-1000, -1000, 995, 995, 0.0f), block(100, -1000, 995, 995, 200.0f)});
    plant_probe_set();
    struct Case {
        std::uint32_t mode;
        float y, expected_x, expected_y;
    };
    const Case cases[] = {
        {kMoveFull, -6.0f, 79.0f, 0.0f},
        {kMoveWithoutPushOut, -6.0f, 105.0f, -6.0f},
        {2, -6.0f, 79.0f, -6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        place_player(95.0f, c.y, 0.0f);
        probe_ground();
        work().velocity_x = 10.0f;
        move(c.mode);
        EXPECT_EQ(player().x, c.expected_x);
        EXPECT_EQ(player().y, c.expected_y);
    }
}

TEST_F(PlayerCollisionTest, InFlightTheLevelOfTheSurfaceBelowCapsTheHeightAndRestartsTheHazard) {
    build_room({level_floor(-1000, -1000, 995, 995, 0.0f, surface_code::kFlightLevel, 0, 2)});
    plant_probe_set();
    params().flight_mode = 1;
    mem.set_f32(player_globals::kFlightFloor, 40.0f);
    struct Case {
        float y;
        std::uint8_t floor_off;
        float expected;
        std::int16_t countdown;
    };
    const Case cases[] = {
        {160.0f, 0, 150.0f, 1200},
        {120.0f, 0, 120.0f, 3},
        {30.0f, 0, 40.0f, 3},
        {30.0f, 1, 30.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        place_player(0.0f, c.y, 0.0f);
        probe_ground();
        game::section00::velm_game_state{mem}.byte_374b = c.floor_off;
        params().hazard_countdown = 3;
        move(kMoveFull);
        EXPECT_EQ(player().y, c.expected);
        EXPECT_EQ(params().hazard_countdown, c.countdown);
    }

    params().flight_mode = 0;
    params().float_mode = 1;
    mem.set_f32(player_globals::kFloatCeiling, 90.0f);
    place_player(0.0f, 95.0f, 0.0f);
    move(kMoveFull);
    EXPECT_EQ(player().y, 90.0f) << "float mode: held under the ceiling";
}

TEST_F(PlayerCollisionTest, AnObjectWithThePushBitPushesThePlayerOffAlongItsHeadingAtMostTenTimes) {
    build_room({level_floor(-1000, -1000, 995, 995, -100.0f)});
    plant_probe_set();
    object(45, 77, 0.0f, 0.0f, 0.0f, 90.0f);
    velm_object_kind{mem, object_kind_address(77)}.collision_box_flags = 2;
    place_player(4.5f, 10.0f, -3.25f);
    probe_ground();
    set_boxes({{45, -1000.0f, -1000.0f, 20.0f, 1000.0f, 0.0f}});
    move(kMoveWithoutPushOut);
    EXPECT_EQ(float_bits(player().x), 0x41C40026u) << "one push of 20 leaves the box";
    EXPECT_EQ(float_bits(player().z), 0xC0500004u);

    set_boxes({{45, -1000.0f, -1000.0f, 1000.0f, 1000.0f, 0.0f}});
    place_player(0.0f, 10.0f, 0.0f);
    move(kMoveWithoutPushOut);
    EXPECT_EQ(float_bits(player().x), 0x43480031u) << "ten pushes, and no more";
    EXPECT_EQ(float_bits(player().z), 0xB712ABCCu);

    velm_object_kind{mem, object_kind_address(77)}.collision_box_flags = 1;
    place_player(0.0f, 10.0f, 0.0f);
    move(kMoveWithoutPushOut);
    EXPECT_EQ(player().x, 0.0f) << "without the bit the player stays";
}

TEST_F(PlayerCollisionTest, ThePlayerLandsOnABoxAndIsCarriedWhenItsObjectMovesAndTurns) {
    build_room({level_floor(-1000, -1000, 995, 995, 0.0f)});
    plant_probe_set();
    object(52, 300, 100.0f, 40.0f, 200.0f, 0.0f);
    const velm_object_record lift = record_of(52);
    set_boxes({{52, 50.0f, 150.0f, 250.0f, 250.0f, 40.0f}});
    place_player(160.0f, 45.0f, 200.0f);
    probe_ground();
    set_airborne(true);
    work().velocity_y = -10.0f;
    move(kMoveFull);
    EXPECT_EQ(player().y, 40.0f) << "on the box's top";
    call(velm_player_capture_support);
    EXPECT_EQ(params().support_slot, 52);
    EXPECT_EQ(params().support_kind, 300);
    EXPECT_EQ(params().support_offset_x, 60.0f);
    EXPECT_EQ(params().support_offset_y, 0.0f);
    EXPECT_EQ(params().support_offset_z, 0.0f);
    EXPECT_EQ(params().support_heading, 0.0f);
    EXPECT_EQ(params().support_distance, 60.0f);
    EXPECT_EQ(params().support_angle, 90.0f);

    lift.x = 110.0f;
    lift.y = 50.0f;
    lift.z = 190.0f;
    lift.rotation_y = 30.0f;
    set_boxes({{52, 60.0f, 140.0f, 260.0f, 240.0f, 50.0f}});
    work().heading = 350.0f;
    call(velm_player_follow_support);
    EXPECT_EQ(float_bits(player().x), 0x4321F626u);
    EXPECT_EQ(float_bits(player().z), 0x43200000u);
    EXPECT_EQ(player().y, 50.0f);
    EXPECT_EQ(work().heading, 20.0f) << "turned with the object";
    EXPECT_EQ(player().rotation_y, 20.0f);
}

TEST_F(PlayerCollisionTest, ASupportThatIsGoneOrHoldsAnotherKindCarriesNothingAndOffTheBoxNothingIsCaptured) {
    build_room({level_floor(-1000, -1000, 995, 995, 0.0f)});
    const velm_object_record lift = record_of(52);
    params().support_slot = 52;
    params().support_kind = 300;
    params().support_distance = 60.0f;
    for (const auto& change : {+[](const velm_object_record&r, GuestMemory m) {
                                   velm_object_work{m, r.work}.kind = 301;
                               },
                               +[](const velm_object_record&r, GuestMemory) { r.state = 0; }}) {
        object(52, 300, 100.0f, 40.0f, 200.0f, 0.0f);
        change(lift, mem);
        place_player(7.0f, 8.0f, 9.0f);
        call(velm_player_follow_support);
        EXPECT_EQ(player().x, 7.0f);
        EXPECT_EQ(player().y, 8.0f);
    }

    set_boxes({{52, 50.0f, 150.0f, 250.0f, 250.0f, 40.0f}});
    place_player(160.0f, 41.0f, 200.0f);  // above the box, not on it
    call(velm_player_capture_support);
    EXPECT_EQ(params().support_slot, -1);
    place_player(0.0f, 0.0f, 0.0f);  // on the room's mesh
    call(velm_player_capture_support);
    EXPECT_EQ(params().support_slot, -1);
}

}  // namespace player_collision_test
