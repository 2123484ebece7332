// Section 27's thrown objects under the lockstep stand-in: the flight step along the launch's
// direction, the landing below depth 0 on the target panel with the judgement's state, its sound,
// and the object's release.
#include "game/section27/flight.h"
#include "game/section00/game_heap.h"
#include "game/section00/math.h"
#include "game/section00/resource_manager.h"
#include "section27_fixture.h"
#include "test_support/sound_recorder.h"
#include "throw_stage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace flight_test {

using namespace section27_test;
namespace s0 = game::section00;

std::uint32_t flight_bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class Section27Flight : public Section27Test {
protected:
    static constexpr std::uint32_t kP = 0;
    static constexpr std::uint32_t kThrown = s0::objects::record(60 + kP);
    Section27Flight() {
        twin_throw_stage::plant_throw_stage(rdram, &ctx, s27::kThrowOrigins, s27::kDegreesToRadians);
        mem.set_f64(s27::kDegreesToRadiansFlight, 3.141592653589793 / 180.0);
        work_ = call(velm_heap_alloc, {244}).v0();
        mem.set_u32(kThrown + 0x94, 1);
        mem.set_u32(kThrown + 0x98, work_);
        mem.set_f32(work_ + 0x00, 80.0f);
        mem.set_f32(work_ + 0x04, 0.0f);
        mem.set_f32(work_ + 0x0C, 0.0f);
        mem.set_f32(kThrown + 0x00, 12.5f);
        mem.set_f32(kThrown + 0x04, 40.0f);
        throw_of(kP).in_flight = 1;
    }
    void fly() { run(velm_s27_throw_flight, {kP}); }
    std::uint32_t work_ = 0;
    test_support::SoundRecorder sounds{mem};
};

// Straight ahead at zero pitch: (S cos 0) sin 0 across, (-S) sin 0 up and (S cos 0) cos 0 along,
// with the game's own sine and cosine of 0; z of exactly 0 flies on.
TEST_F(Section27Flight, FliesAlongItsDirection) {
    const float c = call_f(velm_cosf, 0.0f);
    const float s = call_f(velm_sinf, 0.0f);
    const float along = 80.0f * c;
    mem.set_f32(kThrown + 0x08, 0.0f);
    fly();
    EXPECT_EQ(flight_bits(mem.f32(work_ + 0x10)), flight_bits(along * s));
    EXPECT_EQ(flight_bits(mem.f32(work_ + 0x14)), flight_bits(-80.0f * s));
    EXPECT_EQ(flight_bits(mem.f32(work_ + 0x18)), flight_bits(along * c));
    EXPECT_EQ(flight_bits(mem.f32(kThrown + 0x00)), flight_bits(12.5f + along * s));
    EXPECT_EQ(flight_bits(mem.f32(kThrown + 0x04)), flight_bits(40.0f + -80.0f * s));
    EXPECT_EQ(flight_bits(mem.f32(kThrown + 0x08)), flight_bits(0.0f + along * c));
    EXPECT_EQ(throw_of(kP).in_flight, 1);
}

TEST_F(Section27Flight, ALandingTurnsOverTheRightPanel) {
    mem.set_f32(kThrown + 0x08, -0.5f);
    throw_of(kP).target = 6;
    throw_of(kP).landing_state = s27::kPanelTurningOver;
    fly();
    EXPECT_EQ(panel(kP, 6).state, s27::kPanelTurningOver);
    // The turn's sound at full level.
    EXPECT_EQ(sounds.take(), (std::vector{test_support::HeardSound::effect(236, 0, 255)}));
    EXPECT_EQ(throw_of(kP).in_flight, 0);
    EXPECT_EQ(mem.u32(kThrown + 0x94), 0u);
    EXPECT_EQ(mem.u32(kThrown + 0x98), 0u);
}

TEST_F(Section27Flight, APanelAlreadyTurnedOverOnlySounds) {
    mem.set_f32(kThrown + 0x08, -30.0f);
    throw_of(kP).target = 2;
    throw_of(kP).landing_state = s27::kPanelSwingingBack;
    panel(kP, 2).state = s27::kPanelTurnedOver;
    fly();
    EXPECT_EQ(panel(kP, 2).state, s27::kPanelTurnedOver);
    EXPECT_EQ(sounds.take(), (std::vector{test_support::HeardSound::effect(243, 0)}));
    // A free object does nothing.
    throw_of(kP).in_flight = 1;
    fly();
    EXPECT_TRUE(sounds.take().empty());
}

}  // namespace flight_test
