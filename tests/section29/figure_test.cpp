// Section 29's figures under the lockstep stand-in: the twins' figure routines with the walk-in
// stopping at depth 400, the heading taken 400 ahead, no count of frames, and the turn about.
#include "game/section29/figure.h"
#include "game/section00/model_instance.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "section29_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <numbers>

namespace figure_test {

using namespace section29_test;
namespace s0 = game::section00;

std::uint32_t lane_figure_bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class Section29Figure : public Section29Test {
protected:
    static constexpr std::uint32_t kP = 3;
    static constexpr float kLaneX = 75.0f;
    static constexpr std::uint32_t kFigure = s0::objects::record(kP);
    static constexpr std::uint32_t kCursor = s0::objects::record(48 + kP);
    static constexpr std::uint32_t kModel = 0x80440000;
    static constexpr std::uint32_t kChannel = 0x80448000;
    Section29Figure() {
        mem.set_u32(kFigure + 0x94, 1);
        mem.set_f32(kFigure + 0x08, 800.0f);
        mem.set_f32(s29::kLanePositions + 12 * kP, kLaneX);
        mem.set_u32(kCursor + 0x94, 1);
        mem.set_f32(kCursor, kLaneX);
        mem.set_f32(kChannel + 4, 200.0f);
        const s0::velm_model_instance model{mem, kModel};
        model.channel_table = kChannel;
        model.channel_list = kChannel + 0x100;
        mem.set_u32(kFigure + 0x74, kModel);
        mem.set_f64(s0::kRadiansToDegreesDivisor, std::numbers::pi);
    }
    void frame(std::int32_t phase, std::int16_t counter) {
        mem.set_s32(s29::kPhase, phase);
        mem.set_s16(s29::kPhaseCounter, counter);
        run(velm_s29_figure_update, {kP});
    }
    float z() const { return mem.f32(kFigure + 0x08); }
    float heading() const { return mem.f32(kFigure + 0x10); }
};

TEST_F(Section29Figure, WalksInToDepth400) {
    for (std::int16_t counter = 80; counter > 60; --counter) {
        frame(0, counter);
    }
    EXPECT_EQ(lane_figure_bits(z()), lane_figure_bits(400.0f));
    frame(0, 60);
    EXPECT_EQ(lane_figure_bits(z()), lane_figure_bits(400.0f));
    EXPECT_EQ(lane_figure_bits(heading()), lane_figure_bits(180.0f));
}

TEST_F(Section29Figure, TurnsAboutAndKeepsItsHeadingWithoutACursor) {
    mem.set_f32(kFigure + 0x10, 10.0f);
    for (int n = 0; n < 88; ++n) {
        frame(3, 20);
    }
    EXPECT_EQ(lane_figure_bits(heading()), lane_figure_bits(2.0f));
    mem.set_u32(kCursor + 0x94, 0);
    ctx.f[0].fl = 33.0f;
    frame(2, 200);
    EXPECT_EQ(lane_figure_bits(heading()), lane_figure_bits(2.0f));
}

}  // namespace figure_test
