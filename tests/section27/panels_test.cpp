// Section 27's panels turning under the lockstep stand-in: the opening half turn, the swing of a
// jolted panel out and back to rest, the half turn of a hit panel, frame by frame, each heading
// bit for bit (the steps of 9, 10 and 20 degrees add up exactly, and the equality tests of 0.0
// and 180.0 end every movement).
#include "game/section27/panels.h"
#include "game/section00/resource_manager.h"
#include "section27_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace panels_test {

using namespace section27_test;
namespace s0 = game::section00;

std::uint32_t panel_bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class Section27Panels : public Section27Test {
protected:
    static std::uint32_t panel_object(std::uint32_t p, std::uint32_t i) { return s0::objects::record(12 + 9 * p + i); }
    void use_panels(std::uint32_t p, std::uint32_t count) const {
        for (std::uint32_t i = 0; i < count; ++i) {
            mem.set_u32(panel_object(p, i) + 0x94, 1);
        }
    }
    float heading(std::uint32_t p, std::uint32_t i) const { return mem.f32(panel_object(p, i) + 0x10); }
    void set_heading(std::uint32_t p, std::uint32_t i, float value) const {
        mem.set_f32(panel_object(p, i) + 0x10, value);
    }
    void set_phase(std::int32_t phase, std::int16_t counter) const {
        mem.set_s32(s27::kPhase, phase);
        mem.set_s16(s27::kPhaseCounter, counter);
    }
    void turn(std::uint32_t p) { run(velm_s27_panels_turn, {p}); }
};

struct SwingCase {
    std::string name;
    float start_heading;
    float speed;
    std::vector<float> headings;  // after each frame
};

class Section27Swing : public Section27Panels, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(Section27Swing, SwingsOutAndBackToRest) {
    const SwingCase& c = GetParam();
    constexpr std::uint32_t p = 2;
    use_panels(p, 1);
    set_phase(2, 300);
    set_heading(p, 0, c.start_heading);
    panel(p, 0).state = s27::kPanelSwingingBack;
    panel(p, 0).start = 1;
    panel(p, 0).turn_speed = c.speed;
    panel(p, 0).turn_step = 77.0f;
    for (std::size_t frame = 0; frame < c.headings.size(); ++frame) {
        turn(p);
        ASSERT_EQ(panel_bits(heading(p, 0)), panel_bits(c.headings[frame])) << "frame " << frame;
        if (frame + 1 < c.headings.size()) {
            EXPECT_EQ(panel(p, 0).state, s27::kPanelSwingingBack) << "frame " << frame;
            EXPECT_EQ(panel(p, 0).start, 2) << "frame " << frame;
        }
    }
    EXPECT_EQ(panel(p, 0).state, s27::kPanelAtRest);
    EXPECT_EQ(panel_bits(panel(p, 0).turn_step), panel_bits(0.0f));
    EXPECT_EQ(panel(p, 0).start, 0);
    // At rest it stays.
    turn(p);
    EXPECT_EQ(panel_bits(heading(p, 0)), panel_bits(0.0f));
}

INSTANTIATE_TEST_SUITE_P(Cases, Section27Swing,
                         ::testing::Values(
                             // The window test uses the heading before the step, and 40 lies outside it.
                             SwingCase{"Forward", 0.0f, 10.0f, {10, 20, 30, 40, 50, 40, 30, 20, 10, 0}},
                             SwingCase{"Backward", 0.0f, -10.0f, {350, 340, 330, 320, 310, 320, 330, 340, 350, 0}},
                             // Beyond 90 the swing goes on round to 0, whatever the speed's sign.
                             SwingCase{"OnRoundFromTheFar",
                                       180.0f,
                                       -10.0f,
                                       {190, 200, 210, 220, 230, 240, 250, 260, 270, 280, 290, 300, 310, 320, 330, 340,
                                        350, 0}}),
                         [](const ::testing::TestParamInfo<SwingCase>& info) { return info.param.name; });

TEST_F(Section27Panels, TheOpeningHalfTurnTakesTwentyFramesOfNine) {
    constexpr std::uint32_t p = 3;
    use_panels(p, 9);
    for (std::int16_t counter = 600; counter >= 581; --counter) {
        set_phase(2, counter);
        turn(p);
        const float expected = 9.0f * static_cast<float>(601 - counter);
        for (std::uint32_t i = 0; i < 9; ++i) {
            ASSERT_EQ(panel_bits(heading(p, i)), panel_bits(expected)) << "counter " << counter << " panel " << i;
        }
    }
    EXPECT_EQ(panel_bits(heading(p, 8)), panel_bits(180.0f));
    EXPECT_EQ(panel_bits(panel(p, 4).turn_step), panel_bits(9.0f));
    set_phase(2, 580);
    turn(p);
    for (std::uint32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(panel_bits(heading(p, i)), panel_bits(180.0f)) << "panel " << i;
        EXPECT_EQ(panel_bits(panel(p, i).turn_step), panel_bits(0.0f)) << "panel " << i;
        EXPECT_EQ(panel(p, i).state, s27::kPanelAtRest) << "panel " << i;
    }
}

TEST_F(Section27Panels, AHitPanelTurnsOverAndStaysAtHalfRound) {
    constexpr std::uint32_t p = 0;
    use_panels(p, 2);
    set_phase(3, 50);
    panel(p, 1).state = s27::kPanelTurningOver;
    panel(p, 1).turn_speed = 20.0f;
    for (int frame = 1; frame <= 9; ++frame) {
        turn(p);
        ASSERT_EQ(panel_bits(heading(p, 1)), panel_bits(20.0f * static_cast<float>(frame))) << "frame " << frame;
    }
    EXPECT_EQ(panel(p, 1).state, s27::kPanelTurnedOver);
    EXPECT_EQ(panel_bits(panel(p, 1).turn_step), panel_bits(0.0f));
    turn(p);
    EXPECT_EQ(panel_bits(heading(p, 1)), panel_bits(180.0f));
    // Its neighbour at rest never moved.
    EXPECT_EQ(panel_bits(heading(p, 0)), panel_bits(0.0f));
}

TEST_F(Section27Panels, BeforeThePlayAPanelKeepsItsStepAndItsState) {
    constexpr std::uint32_t p = 1;
    use_panels(p, 1);
    set_phase(0, 30);
    set_heading(p, 0, 175.0f);
    panel(p, 0).state = s27::kPanelTurningOver;
    panel(p, 0).turn_speed = 20.0f;
    panel(p, 0).turn_step = 5.0f;
    turn(p);
    EXPECT_EQ(panel_bits(heading(p, 0)), panel_bits(180.0f));
    EXPECT_EQ(panel(p, 0).state, s27::kPanelTurningOver);
    turn(p);
    EXPECT_EQ(panel_bits(heading(p, 0)), panel_bits(185.0f));
}

TEST_F(Section27Panels, AFreeRecordHidesThePanelsAfterIt) {
    constexpr std::uint32_t p = 1;
    use_panels(p, 9);
    mem.set_u32(panel_object(p, 3) + 0x94, 0);
    set_phase(3, 50);
    for (std::uint32_t i = 0; i < 9; ++i) {
        panel(p, i).state = s27::kPanelTurningOver;
        panel(p, i).turn_speed = 20.0f;
    }
    turn(p);
    for (std::uint32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(panel_bits(heading(p, i)), panel_bits(i < 3 ? 20.0f : 0.0f)) << "panel " << i;
    }
}

}  // namespace panels_test
