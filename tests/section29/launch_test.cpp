// Section 29's throw launch under the lockstep stand-in: the thrown object made live at the throw
// origin with speed, yaw and pitch in its work block; a throw straight at the cursor's height
// aims along the lane; a heap with no block for the work leaves the player free to throw again.
#include "game/section29/launch.h"
#include "../section27/throw_stage.h"
#include "game/section00/game_heap.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "section29_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace launch_test {

using namespace section29_test;
namespace s0 = game::section00;
namespace stage = twin_throw_stage;

std::uint32_t launch_bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class Section29Launch : public Section29Test {
protected:
    static constexpr std::uint32_t kP = 2;
    static constexpr std::uint32_t kCharacter = 4;
    static constexpr float kLaneX = 120.0f;
    static constexpr std::uint32_t kCursor = s0::objects::record(48 + kP);
    static constexpr std::uint32_t kThrown = s0::objects::record(60 + kP);
    Section29Launch() {
        stage::plant_throw_stage(rdram, &ctx, s29::kThrowOrigins, s29::kDegreesToRadians);
        mem.set_f32(s29::kLanePositions + 12 * kP, kLaneX);
        mem.set_f32(s29::kLanePositions + 12 * kP + 4, -66.0f);
        player(kP).character = kCharacter;
        mem.set_u32(kCursor + 0x94, 1);
        // Straight ahead of the throw origin, at its height.
        mem.set_f32(kCursor, kLaneX + stage::origin_x(kCharacter));
        mem.set_f32(kCursor + 4, stage::origin_y(kCharacter));
        mem.set_f32(kCursor + 8, 20.0f);
        // An old place of the thrown object, which the aim never reads.
        mem.set_f32(kThrown, -999.0f);
    }
    std::uint32_t work() const { return mem.u32(kThrown + 0x98); }
};

TEST_F(Section29Launch, AThrowStraightAheadAimsAlongTheLane) {
    const float yaw = [&] {
        run(velm_s29_aim_yaw, {kP});
        return ctx.f[0].fl;
    }();
    EXPECT_EQ(launch_bits(yaw), launch_bits(180.0f));
    run(velm_s29_aim_pitch, {kP});
    EXPECT_EQ(launch_bits(ctx.f[0].fl), launch_bits(0.0f));
}

TEST_F(Section29Launch, MakesTheThrownObjectLiveAtTheThrowOrigin) {
    throw_of(kP).in_flight = 1;
    run(velm_s29_throw_launch, {kP});
    ASSERT_NE(work(), 0u);
    EXPECT_EQ(mem.u32(kThrown + 0x94), 1u);
    EXPECT_EQ(launch_bits(mem.f32(work() + 0x00)), launch_bits(80.0f));
    EXPECT_EQ(launch_bits(mem.f32(work() + 0x04)), launch_bits(180.0f));
    EXPECT_EQ(launch_bits(mem.f32(kThrown + 0x0C)), launch_bits(180.0f));
    EXPECT_EQ(launch_bits(mem.f32(work() + 0x0C)), launch_bits(0.0f));
    for (const std::uint32_t velocity : {0x10u, 0x14u, 0x18u}) {
        EXPECT_EQ(mem.u32(work() + velocity), 0u);
    }
    // (lane x + origin x, origin y, 400 - origin z) of character 4: (120 + 5, 63, 400 - 33).
    EXPECT_EQ(launch_bits(mem.f32(kThrown + 0x00)), launch_bits(125.0f));
    EXPECT_EQ(launch_bits(mem.f32(kThrown + 0x04)), launch_bits(63.0f));
    EXPECT_EQ(launch_bits(mem.f32(kThrown + 0x08)), launch_bits(367.0f));
    EXPECT_EQ(throw_of(kP).in_flight, 1);
}

TEST_F(Section29Launch, WithoutACursorTheAimLeavesF0) {
    mem.set_u32(kCursor + 0x94, 0);
    ctx.f[0].fl = 12.5f;
    run(velm_s29_aim_yaw, {kP});
    EXPECT_EQ(launch_bits(ctx.f[0].fl), launch_bits(12.5f));
    run(velm_s29_aim_pitch, {kP});
    EXPECT_EQ(launch_bits(ctx.f[0].fl), launch_bits(12.5f));
}

// With no block for the work the thrown object goes back to free and the throw is not in
// flight, so the player throws again when the heap has room; nothing is written at address 0.
TEST_F(Section29Launch, AFullHeapLeavesThePlayerFreeToThrowAgain) {
    while (call(velm_heap_alloc, {0x100}).v0() != 0) {
    }
    throw_of(kP).in_flight = 1;
    run(velm_s29_throw_launch, {kP});
    EXPECT_EQ(mem.u32(kThrown + 0x94), 0u);
    EXPECT_EQ(work(), 0u);
    EXPECT_EQ(throw_of(kP).in_flight, 0);
}

}  // namespace launch_test
