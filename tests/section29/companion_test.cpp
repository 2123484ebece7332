// Section 29's companions and gain countdown under the lockstep stand-in.
#include "game/section29/companion.h"
#include "game/section00/resource_manager.h"
#include "section29_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace companion_test {

using namespace section29_test;
namespace s0 = game::section00;

TEST_F(Section29Test, TheCompanionStopsAtDepth400) {
    const std::uint32_t companion = s0::objects::record(67 + 1);
    mem.set_u32(companion + 0x94, 1);
    mem.set_f32(companion + 0x08, 800.0f);
    for (std::int16_t counter = 80; counter > 40; --counter) {
        mem.set_s16(s29::kPhaseCounter, counter);
        run(velm_s29_companion_update, {1});
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(mem.f32(companion + 0x08)), std::bit_cast<std::uint32_t>(400.0f));
}

// Counted down from the play on, and never below 0.
TEST_F(Section29Test, TheGainFramesCountDownInPlay) {
    player(3).gain_frames = 2;
    mem.set_s32(s29::kPhase, 1);
    run(velm_s29_gain_countdown, {3});
    EXPECT_EQ(player(3).gain_frames, 2);
    mem.set_s32(s29::kPhase, 2);
    run(velm_s29_gain_countdown, {3});
    run(velm_s29_gain_countdown, {3});
    run(velm_s29_gain_countdown, {3});
    EXPECT_EQ(player(3).gain_frames, 0);
    player(3).gain_frames = -3;
    mem.set_s32(s29::kPhase, 4);
    run(velm_s29_gain_countdown, {3});
    EXPECT_EQ(player(3).gain_frames, -3);
}

}  // namespace companion_test
