// Kind 333, the shot kind 332 raises, run tick by tick through its behaviour routine: the ride at
// its side of the parent, the growth, the launch on release and the waving, pulsing flight.
#include "game/section15/riding_shot.h"
#include "../stage_overlays/enemy_world.h"
#include "game/section00/matrix.h"
#include "game/section03/object_pool.h"
#include "runtime/native_hooks/object_library.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace riding_shot_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kBehaviour = 0x8021FB68;
constexpr std::int16_t kParentSlot = 43;

bool g_replay = false;

class RiderTest : public stage_overlay_test::EnemyWorldTest {
protected:
    RiderTest() : EnemyWorldTest(velm_section15_definition()) {
        g_replay = false;
        velm_native_enemy_original_replay_active.install([] { return g_replay; });
        stand_ins(
            {fn3::velm_object_set_velocity_from_heading_pitch, fn0::velm_mtxf_rotate_axis, fn0::velm_mtxf_multiply});
        // The parent's frame is section 0's matrix work: the case sees the yaw, the place and the
        // local point it is given, and the object lands where the transform says.
        stand_in(fn0::velm_mtxf_translate, [this](std::uint8_t*, guest_context* c) {
            const GuestArgs args{rdram, c};
            placed_at = {args.float_bits(1), args.float_bits(2), args.float_bits(3)};
        });
        stand_in(fn0::velm_mtxf_transform_point, [this](std::uint8_t*, guest_context* c) {
            const GuestArgs args{rdram, c};
            local = {args.float_bits(1), args.float_bits(2), args.float_bits(3)};
            mem.set_f32(args.u32(4), local[0] + 1.0f);
            mem.set_f32(args.u32(5), local[1] + 2.0f);
            mem.set_f32(args.u32(6), local[2] + 3.0f);
        });
        stand_in(fn3::velm_object_probe_next_position, [this](std::uint8_t*, guest_context* c) { c->r[2] = floor; });
        mem.set_f64(game::section15::kKind333Growth, 0.375);
        mem.set_f64(game::section15::kKind333WaveFactor, 0.5);
        mem.set_f64(game::section15::kKind333PulseShrink, 0.25);
        mem.set_f64(game::section15::kKind333PulseFloor, 0.5);
        mem.set_f64(game::section15::kKind333PulseGrowth, 0.125);
        parent.x = 1000.0f;
        parent.y = 200.0f;
        parent.z = -500.0f;
        parent.rotation_y = 250.0f;
        work.parent = kParentSlot;
        object.rotation_y = 33.0f;
        work.heading = 33.0f;
    }
    void tick() { call().call_at(kBehaviour); }

    const game::section00::velm_object_record parent{mem, game::section03::object_record_address(kParentSlot)};
    std::uint32_t floor = 0;
    std::array<float, 3> placed_at{};
    std::array<float, 3> local{};
};

TEST_F(RiderTest, ItRidesAtItsSideOfTheParentAndGrowsToFullSizeOnce) {
    struct Case {
        std::int16_t side;
        float x;
    };
    for (const Case c : {Case{0, -96.0f}, Case{1, 96.0f}, Case{7, 96.0f}}) {
        enter(1);
        work.counter[0] = c.side;
        std::vector<float> scales;
        for (int t = 0; t < 5; ++t) {
            tick();
            scales.push_back(object.scale_x);
        }
        EXPECT_EQ(local, (std::array<float, 3>{c.x, 86.0f, 84.0f})) << c.side;
        EXPECT_EQ(placed_at, (std::array<float, 3>{1000.0f, 200.0f, -500.0f}));
        EXPECT_EQ((std::array<float, 3>{object.x, object.y, object.z}),
                  (std::array<float, 3>{c.x + 1.0f, 88.0f, 87.0f}));
        EXPECT_EQ(calls_to(fn0::velm_mtxf_rotate_axis).back().args[1], std::bit_cast<std::uint32_t>(250.0f));
        EXPECT_EQ(object.rotation_y, 250.0f);
        EXPECT_EQ(work.heading, 250.0f);
        EXPECT_EQ(scales, (std::vector<float>{0.375f, 0.75f, 1.125f, 1.125f, 1.125f}));
        EXPECT_EQ(object.scale_y, 1.125f);
        EXPECT_EQ(work.counter[1], 0) << "not launched while carried";
    }
}

TEST_F(RiderTest, ReleasedItFliesAtSpeed25WithAWaveAndAPulse) {
    mem.set_u16(game::section00::kRandomState, 100);  // draws 301 of 360
    sine = 0.5f;
    enter(1);
    tick();
    EXPECT_EQ(work.counter[3], 301);
    work.parent = -1;
    sine_arguments.clear();
    std::vector<float> scales;
    for (int t = 0; t < 6; ++t) {
        tick();
        scales.push_back(object.scale_x);
    }
    EXPECT_EQ(work.speed, 25.0f);
    EXPECT_EQ(work.hit_flash, 1);
    // Launched at full size, it shrinks by 0.25 to the floor of 0.5, then grows by 0.125 to 1.
    EXPECT_EQ(scales, (std::vector<float>{0.75f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f}));
    EXPECT_EQ(object.scale_y, 1.0f);
    // The wave steps 20 degrees a tick, wrapped: 321, 341, 1, ...
    EXPECT_EQ(sine_arguments, (std::vector<float>{160.5f, 170.5f, 0.5f, 10.5f, 20.5f, 30.5f}));
    EXPECT_EQ(work.pitch, 10.0f);
    EXPECT_EQ(object.state, 1);
}

TEST_F(RiderTest, InFlightAnyContactWallOrFloorEndsIt) {
    struct Case {
        std::uint32_t contact;
        std::uint32_t blocked;
        std::uint32_t floor;
    };
    for (const Case c : {Case{1, 0, 0}, Case{0, 1, 0}, Case{0, 0, 1}}) {
        work.parent = -1;
        enter(1);
        tick();
        ASSERT_EQ(object.state, 1);
        contact = c.contact;
        blocked = c.blocked;
        floor = c.floor;
        tick();
        EXPECT_EQ(object.state, 10) << c.contact << c.blocked << c.floor;
        EXPECT_EQ(work.first_call, 0);
        contact = blocked = floor = 0;
    }
    // While carried, a wall or a floor does not end it.
    work.parent = kParentSlot;
    enter(1);
    blocked = 1;
    floor = 1;
    tick();
    EXPECT_EQ(object.state, 1);
}

TEST_F(RiderTest, AReplayRidesWithoutGrowingOrFlying) {
    enter(1);
    tick();
    g_replay = true;
    work.counter[1] = 1;
    work.counter[0] = 1;
    const std::size_t velocity_calls = calls_to(fn3::velm_object_set_velocity_from_heading_pitch).size();
    tick();
    EXPECT_EQ(object.x, 97.0f);
    EXPECT_EQ(object.scale_x, 0.375f);
    EXPECT_EQ(calls_to(fn3::velm_object_set_velocity_from_heading_pitch).size(), velocity_calls);
    // Released during a replay, it launches and flies on in the same tick.
    work.parent = -1;
    work.counter[1] = 0;
    tick();
    EXPECT_EQ(work.speed, 25.0f);
    EXPECT_EQ(work.counter[1], 1);
    EXPECT_EQ(object.scale_x, 0.75f);
}

}  // namespace riding_shot_test
