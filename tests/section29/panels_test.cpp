// Section 29's shared panels turning under the lockstep stand-in: the opening half turn, the 20
// degrees a frame of a panel a throw landed on until exactly 180, each heading bit for bit.
#include "game/section29/panels.h"
#include "game/section00/resource_manager.h"
#include "section29_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace panels_test {

using namespace section29_test;
namespace s0 = game::section00;

std::uint32_t shared_panel_bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class Section29Panels : public Section29Test {
protected:
    static std::uint32_t panel_object(std::uint32_t i) { return s0::objects::record(12 + i); }
    void use_panels(std::uint32_t count) const {
        for (std::uint32_t i = 0; i < count; ++i) {
            mem.set_u32(panel_object(i) + 0x94, 1);
        }
    }
    float heading(std::uint32_t i) const { return mem.f32(panel_object(i) + 0x10); }
    void set_heading(std::uint32_t i, float value) const { mem.set_f32(panel_object(i) + 0x10, value); }
    void set_phase(std::int32_t phase, std::int16_t counter) const {
        mem.set_s32(s29::kPhase, phase);
        mem.set_s16(s29::kPhaseCounter, counter);
    }
    void turn() { run(velm_s29_panels_turn); }
};

TEST_F(Section29Panels, TheOpeningHalfTurnTakesTwentyFramesOfNine) {
    use_panels(s29::kPanelCount);
    for (std::int16_t counter = 600; counter >= 581; --counter) {
        set_phase(2, counter);
        turn();
    }
    for (std::uint32_t i = 0; i < s29::kPanelCount; ++i) {
        ASSERT_EQ(shared_panel_bits(heading(i)), shared_panel_bits(180.0f)) << "panel " << i;
    }
    // At rest from then on: step 0.
    set_phase(2, 580);
    turn();
    for (std::uint32_t i = 0; i < s29::kPanelCount; ++i) {
        EXPECT_EQ(shared_panel_bits(heading(i)), shared_panel_bits(180.0f)) << "panel " << i;
        EXPECT_EQ(shared_panel_bits(panel(i).turn_step), shared_panel_bits(0.0f)) << "panel " << i;
    }
}

TEST_F(Section29Panels, ATurningPanelStopsExactlyTurned) {
    use_panels(s29::kPanelCount);
    set_phase(2, 300);
    panel(35).state = s29::kPanelTurning;
    for (int frame = 1; frame <= 9; ++frame) {
        turn();
        ASSERT_EQ(shared_panel_bits(heading(35)), shared_panel_bits(20.0f * static_cast<float>(frame)))
            << "frame " << frame;
    }
    EXPECT_EQ(panel(35).state, s29::kPanelTurned);
    EXPECT_EQ(shared_panel_bits(panel(35).turn_step), shared_panel_bits(0.0f));
    turn();
    EXPECT_EQ(shared_panel_bits(heading(35)), shared_panel_bits(180.0f));
    EXPECT_EQ(shared_panel_bits(heading(34)), shared_panel_bits(0.0f));
}

// A heading that is no multiple of 20 never meets 180 exactly, and the panel keeps turning.
TEST_F(Section29Panels, AnOffsetHeadingKeepsTurning) {
    use_panels(1);
    set_phase(3, 40);
    set_heading(0, 10.0f);
    panel(0).state = s29::kPanelTurning;
    for (int frame = 1; frame <= 20; ++frame) {
        turn();
        float expected = 10.0f + 20.0f * static_cast<float>(frame);
        expected = expected >= 360.0f ? expected - 360.0f : expected;
        ASSERT_EQ(shared_panel_bits(heading(0)), shared_panel_bits(expected)) << "frame " << frame;
        ASSERT_EQ(panel(0).state, s29::kPanelTurning) << "frame " << frame;
    }
}

TEST_F(Section29Panels, AFreeRecordHidesThePanelsAfterIt) {
    use_panels(s29::kPanelCount);
    mem.set_u32(panel_object(20) + 0x94, 0);
    set_phase(3, 40);
    for (std::uint32_t i = 0; i < s29::kPanelCount; ++i) {
        panel(i).state = s29::kPanelTurning;
    }
    turn();
    for (std::uint32_t i = 0; i < s29::kPanelCount; ++i) {
        EXPECT_EQ(shared_panel_bits(heading(i)), shared_panel_bits(i < 20 ? 20.0f : 0.0f)) << "panel " << i;
    }
}

}  // namespace panels_test
