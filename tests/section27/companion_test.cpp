// Section 27's companions and lane objects under the lockstep stand-in: the companion walks in by
// the figure's steps and a loser's is stretched once at the results; a lane object stays on its
// lane.
#include "game/section27/companion.h"
#include "game/section00/resource_manager.h"
#include "section27_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace companion_test {

using namespace section27_test;
namespace s0 = game::section00;

std::uint32_t companion_bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class Section27Companion : public Section27Test {
protected:
    static constexpr std::uint32_t kP = 2;
    static constexpr std::uint32_t kCompanion = s0::objects::record(64 + kP);
    Section27Companion() {
        mem.set_u32(kCompanion + 0x94, 1);
        mem.set_f32(kCompanion + 0x08, 800.0f);
        mem.set_f32(kCompanion + 0x18, 1.5f);
        mem.set_f32(kCompanion + 0x20, 1.25f);
        mem.set_f64(0x801C6FB8, 1.75);
    }
    void frame(std::int32_t phase, std::int16_t counter) {
        mem.set_s32(s27::kPhase, phase);
        mem.set_s16(s27::kPhaseCounter, counter);
        run(velm_s27_companion_update, {kP});
    }
};

TEST_F(Section27Companion, WalksInByTwentyThenByFive) {
    for (std::int16_t counter = 80; counter > 60; --counter) {
        frame(0, counter);
    }
    EXPECT_EQ(companion_bits(mem.f32(kCompanion + 0x08)), companion_bits(400.0f));
    for (std::int16_t counter = 60; counter > 40; --counter) {
        frame(0, counter);
    }
    EXPECT_EQ(companion_bits(mem.f32(kCompanion + 0x08)), companion_bits(300.0f));
    frame(0, 40);
    EXPECT_EQ(companion_bits(mem.f32(kCompanion + 0x08)), companion_bits(300.0f));
}

// Only on the results' first frame and only for a loser: depth scale 1.25 x 1.75 = 2.1875.
TEST_F(Section27Companion, StretchesALoserOnceAtTheResults) {
    player(kP).result_rank = 1;
    frame(3, 80);
    EXPECT_EQ(companion_bits(mem.f32(kCompanion + 0x20)), companion_bits(1.25f));
    frame(4, 80);
    EXPECT_EQ(companion_bits(mem.f32(kCompanion + 0x20)), companion_bits(2.1875f));
    EXPECT_EQ(companion_bits(mem.f32(kCompanion + 0x18)), companion_bits(1.5f));
    frame(4, 79);
    EXPECT_EQ(companion_bits(mem.f32(kCompanion + 0x20)), companion_bits(2.1875f));
    player(kP).result_rank = 0;
    mem.set_f32(kCompanion + 0x20, 1.25f);
    frame(4, 80);
    EXPECT_EQ(companion_bits(mem.f32(kCompanion + 0x20)), companion_bits(1.25f));
}

TEST_F(Section27Companion, ALaneObjectStaysOnItsLane) {
    const std::uint32_t lane_object = s0::objects::record(8 + kP);
    mem.set_u32(lane_object + 0x94, 1);
    mem.set_f32(lane_object + 0x08, 7.0f);
    mem.set_f32(s27::kLanePositions + 12 * kP, -60.0f);
    mem.set_f32(s27::kLanePositions + 12 * kP + 4, 12.5f);
    mem.set_f32(s27::kLanePositions + 12 * kP + 8, 99.0f);
    run(velm_s27_lane_object_place, {kP});
    EXPECT_EQ(companion_bits(mem.f32(lane_object + 0x00)), companion_bits(-60.0f));
    EXPECT_EQ(companion_bits(mem.f32(lane_object + 0x04)), companion_bits(12.5f));
    EXPECT_EQ(companion_bits(mem.f32(lane_object + 0x08)), companion_bits(7.0f));
}

}  // namespace companion_test
