// The flying player inside slices: speed and angles part of the way to the tick's end, and
// displacements that add up to the game's own end-of-tick velocity.
#include "native/preview/flight_projection.h"

#include "../native/throws_message.h"
#include "preview_fixture.h"

#include "native/per_tick_hooks.h"

#include "game/section03/player_motion.h"

#include <cmath>

namespace preview_test {
namespace {

constexpr std::uint32_t kVelocitySite = 0x801C0E24;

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

    // One slice of the player update's flight: the speed site, the steering site, the velocity.
    float slice_run(const SimulationSlice& slice) {
        const velm::native_time::ContinuousSimulationScope scope{slice};
        preview_state().player_pass = true;
        EXPECT_EQ(site(s3::fn::velm_player_flight_speed), 1);
        EXPECT_EQ(site(s3::fn::velm_player_flight_steer), 1);
        site(kVelocitySite);
        const float moved = velm::native_time::velm_native_slice_increment(
            at(kPlayerWork + 0x10), static_cast<std::int32_t>(kPlayerWork + 0x10));
        preview_state().player_pass = false;
        // What the player's continuous-motion site does at the end of the slice: the command goes on
        // from here, with the player as the slice left it.
        FlightMotionCommand& command = flight_motion_command();
        command.continue_offset = slice.offset + slice.duration;
        const GuestMemory mem = ram.mem();
        const std::uint32_t player_record = pool_record(1);
        command.fixture = {mem.u32(kPlayerWork + 0x00),   mem.u32(kPlayerWork + 0x04),   mem.u32(kPlayerWork + 0x0C),
                           mem.u32(player_record + 0x0C), mem.u32(player_record + 0x10), mem.u32(player_record + 0x14),
                           mem.u32(kPlayerWork + 0x10),   mem.u32(kPlayerWork + 0x14),   mem.u32(kPlayerWork + 0x18),
                           mem.u32(player_record + 0x9C), mem.u32(player_record + 0xA0), mem.u32(player_record + 0xA4)};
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
