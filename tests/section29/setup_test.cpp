// Section 29's board set-up: the shuffle of 36 panels, on which each number 1..9 stands four
// times, the penalty numbers by the option word and the panels' values.
#include "game/section29/setup.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section29/lane_object.h"
#include "section29_fixture.h"
#include "test_support/reference_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace setup_test {

using namespace section29_test;
namespace s0 = game::section00;

TEST_F(Section29Test, EachNumberStandsOnFourPanels) {
    mem.set_u16(s0::kRandomState, 0x0F0F);
    call(velm_s29_panel_order_shuffle);
    std::array<int, 10> count{};
    std::vector<std::int16_t> order;
    for (std::uint32_t i = 0; i < s29::kPanelCount; ++i) {
        const std::int16_t t = mem.s16(s29::kPanelOrder + 2 * i);
        order.push_back(t);
        ++count[static_cast<std::size_t>(t % 9 + 1)];
    }
    std::sort(order.begin(), order.end());
    for (std::int16_t i = 0; i < 36; ++i) {
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    }
    for (std::size_t n = 1; n <= 9; ++n) {
        EXPECT_EQ(count[n], 4) << n;
    }
}

TEST_F(Section29Test, PicksThePenaltiesByTheOptionWord) {
    mem.set_s32(s0::velm_game_state::kMinigameOptionB, 0);
    mem.set_u16(s0::kRandomState, 0x1234);
    call(velm_s29_penalty_numbers_pick);
    EXPECT_EQ(mem.s16(s29::kPenaltyNumbers + 0), 4);
    EXPECT_EQ(mem.s16(s29::kPenaltyNumbers + 2), 5);
    EXPECT_EQ(mem.s16(s29::kPenaltyNumbers + 4), 6);
    EXPECT_EQ(mem.u16(s0::kRandomState), 0x1234);
    // Drawn: below 9, plus 1, again while taken; then ascending.
    mem.set_s32(s0::velm_game_state::kMinigameOptionB, 1);
    std::uint16_t x = 0x1234;
    std::vector<std::int16_t> drawn;
    while (drawn.size() < 3) {
        x = test_support::ReferenceRandom::step(x);
        const auto n = static_cast<std::int16_t>(((9u * x) >> 16) + 1);
        if (std::find(drawn.begin(), drawn.end(), n) == drawn.end()) {
            drawn.push_back(n);
        }
    }
    std::sort(drawn.begin(), drawn.end());
    call(velm_s29_penalty_numbers_pick);
    EXPECT_EQ(mem.s16(s29::kPenaltyNumbers + 0), drawn[0]);
    EXPECT_EQ(mem.s16(s29::kPenaltyNumbers + 2), drawn[1]);
    EXPECT_EQ(mem.s16(s29::kPenaltyNumbers + 4), drawn[2]);
    EXPECT_EQ(mem.u16(s0::kRandomState), x);
}

TEST_F(Section29Test, APenaltyNumbersValueIsNegative) {
    mem.set_s16(s29::kPenaltyNumbers + 0, 2);
    mem.set_s16(s29::kPenaltyNumbers + 2, 7);
    mem.set_s16(s29::kPenaltyNumbers + 4, 9);
    for (std::int32_t n = 1; n <= 9; ++n) {
        const bool penalty = n == 2 || n == 7 || n == 9;
        EXPECT_EQ(call(velm_s29_panel_value, {static_cast<std::uint32_t>(n)}).s_v0(), penalty ? -n : n) << n;
    }
}

// The lane-object place no routine calls: a record in use goes to its lane's x and y.
TEST_F(Section29Test, ALaneObjectGoesToItsLane) {
    const std::uint32_t lane_object = s0::objects::record(8 + 1);
    mem.set_f32(s29::kLanePositions + 12, 44.5f);
    mem.set_f32(s29::kLanePositions + 16, -8.0f);
    call(velm_s29_lane_object_place, {1});
    EXPECT_EQ(mem.f32(lane_object), 0.0f);
    mem.set_u32(lane_object + 0x94, 1);
    call(velm_s29_lane_object_place, {1});
    EXPECT_EQ(mem.f32(lane_object), 44.5f);
    EXPECT_EQ(mem.f32(lane_object + 4), -8.0f);
}

}  // namespace setup_test
