// The flying player inside slices: speed and angles part of the way to the tick's end, and
// displacements that add up to the game's own end-of-tick velocity.
#include "native/preview/flight_projection.h"

#include "../native/throws_message.h"
#include "preview_fixture.h"

#include "native/per_tick_hooks.h"
#include "native/preview/call_site_hook.h"

#include "game/section03/player_motion.h"

#include <cmath>
#include <functional>

namespace preview_test {
namespace {

constexpr std::uint32_t kVelocitySite = 0x801C0E24;
constexpr std::uint32_t kUpdateEndSite = 0x801C9048;

class FlightProjection : public PreviewFixture {
protected:
    FlightProjection() {
        begin();
        register_model(kPlayerModel, 31);
        const GuestMemory mem = ram.mem();
        mem.set_s32(pool_record(1) + 0x94, 20);
        mem.set_u8(kParams + 0x28, 1);
        mem.set_f32(kPlayerWork + 0x00, 8.0f);
        mem.set_f32(kPlayerWork + 0x04, 350.0f);
        mem.set_f32(pool_record(1) + 0x10, 90.0f);
        // The game's flight routines, simplified: velocity from speed, speed up by 0.25, a turn of
        // 20 degrees in pitch and 5 in yaw.
        test_support::add_guest_function(s3::fn::velm_player_set_velocity_3d, [](std::uint8_t* rdram, guest_context*) {
            const GuestMemory m{rdram};
            const float speed = m.f32(kPlayerWork);
            m.set_f32(kPlayerWork + 0x10, speed);
            m.set_f32(kPlayerWork + 0x14, speed * 0.5f);
            m.set_f32(kPlayerWork + 0x18, -speed);
        });
        test_support::add_guest_function(s3::fn::velm_player_flight_speed, [](std::uint8_t* rdram, guest_context*) {
            const GuestMemory m{rdram};
            m.set_f32(kPlayerWork, m.f32(kPlayerWork) + 0.25f);
        });
        test_support::add_guest_function(s3::fn::velm_player_flight_steer, [this](std::uint8_t* rdram, guest_context*) {
            const GuestMemory m{rdram};
            ++steers;
            m.set_f32(kPlayerWork + 0x04, std::fmod(m.f32(kPlayerWork + 0x04) + 20.0f, 360.0f));
            m.set_f32(pool_record(1) + 0x10, m.f32(pool_record(1) + 0x10) + 5.0f);
        });
    }

    int site(std::uint32_t key) { return native_preview_flight_projection(ram.rdram(), &ctx, key); }
    float at(std::uint32_t address) const { return ram.mem().f32(address); }

    // One slice of the player update's flight: the speed site, the steering site, the velocity and
    // the update's end, where the command takes the player as the slice left it. `at_end` runs
    // just before the update's end.
    float slice_run(const SimulationSlice& slice, const std::function<void()>& at_end = {}) {
        const velm::native_time::ContinuousSimulationScope scope{slice};
        preview_state().player_pass = true;
        EXPECT_EQ(site(s3::fn::velm_player_flight_speed), 1);
        EXPECT_EQ(site(s3::fn::velm_player_flight_steer), 1);
        site(kVelocitySite);
        const float moved = velm::native_time::velm_native_slice_increment(
            at(kPlayerWork + 0x10), static_cast<std::int32_t>(kPlayerWork + 0x10));
        if (at_end) {
            at_end();
        }
        EXPECT_EQ(native_preview_call_site_hook(ram.rdram(), &ctx, kUpdateEndSite), 0);
        preview_state().player_pass = false;
        return moved;
    }

    int steers = 0;
};

TEST_F(FlightProjection, HalfATickShowsHalfTheTurnAlongTheShorterArc) {
    const float moved = slice_run({1'500'000'000, kThreeFieldTick, 3, 0});
    EXPECT_EQ(at(kPlayerWork + 0x00), 8.125f);
    // 350 to 10 is a turn of 20 through 0: at half of it, 0.
    EXPECT_EQ(at(kPlayerWork + 0x04), 0.0f);
    EXPECT_EQ(at(pool_record(1) + 0x10), 92.5f);
    EXPECT_EQ(at(kPlayerWork + 0x10), 8.125f);
    // 0.5 × 0.25 × (0.25 + 0.5) + 0.5 × 8
    EXPECT_EQ(moved, 4.09375f);
    EXPECT_EQ(steers, 1);
}

TEST_F(FlightProjection, AWholeTickInSlicesEndsOnTheGamesValues) {
    float moved = slice_run({1'000'000'000, kThreeFieldTick, 3, 0});
    moved += slice_run({2'000'000'000, kThreeFieldTick, 3, 1'000'000'000});
    EXPECT_EQ(steers, 1) << "the later slice reuses the command";
    EXPECT_EQ(at(kPlayerWork + 0x00), 8.25f);
    EXPECT_EQ(at(kPlayerWork + 0x04), 10.0f);
    EXPECT_EQ(at(pool_record(1) + 0x10), 95.0f);
    EXPECT_EQ(at(kPlayerWork + 0x10), 8.25f);
    EXPECT_EQ(moved, 8.25f);
}

// The update's end hands the command on to the next slice only while the player still flies as the
// slice left it; anything else has the next slice compute the tick anew (a second steering run).
TEST_F(FlightProjection, TheUpdatesEndHandsTheCommandOnOnlyWhileTheFlightIsAsTheSliceLeftIt) {
    const GuestMemory mem = ram.mem();
    struct Case {
        const char* name;
        std::function<void()> at_end;
        std::function<void()> between;
        bool handed_on;
        int steers;
    };
    const Case cases[] = {
        {"as the slice left it", [] {}, [] {}, true, 1},
        {"out of flight at the update's end", [&] { mem.set_s32(pool_record(1) + 0x94, 1); },
         [&] { mem.set_s32(pool_record(1) + 0x94, 20); }, false, 2},
        {"a new player model at the update's end", [this] { register_model(kPlayerModel, 32); }, [] {}, false, 2},
        {"moved by the game after the update", [] {}, [&] { mem.set_f32(pool_record(1) + 0xA4, 7.0f); }, true, 2},
        {"the update's end outside the player pass", [] { preview_state().player_pass = false; }, [] {}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flight_motion_command() = {};
        mem.set_f32(kPlayerWork + 0x00, 8.0f);
        mem.set_f32(kPlayerWork + 0x04, 350.0f);
        mem.set_f32(pool_record(1) + 0x10, 90.0f);
        register_model(kPlayerModel, 31);
        steers = 0;
        slice_run({1'000'000'000, kThreeFieldTick, 3, 0}, c.at_end);
        const FlightMotionCommand& command = flight_motion_command();
        EXPECT_EQ(command.valid, c.handed_on);
        c.between();
        slice_run({2'000'000'000, kThreeFieldTick, 3, 1'000'000'000});
        EXPECT_EQ(steers, c.steers);
    }
}

TEST_F(FlightProjection, OutsideFlightOrWithoutACommandTheGameFliesItself) {
    const velm::native_time::ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, 3, 0}};
    preview_state().player_pass = true;
    EXPECT_EQ(site(s3::fn::velm_player_flight_steer), 0);
    EXPECT_THROW_MESSAGE(site(kVelocitySite), std::logic_error, "Flight projection without motion command");
    ram.mem().set_s32(pool_record(1) + 0x94, 66);
    EXPECT_EQ(site(s3::fn::velm_player_flight_speed), 0);
    EXPECT_EQ(steers, 0);
    preview_state().player_pass = false;
}

}  // namespace
}  // namespace preview_test
