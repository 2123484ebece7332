// Section 27's board set-up: the panel order's shuffle from a fixed seed, worked out beside the
// test from the generator's documented step and the shuffle's rule, the cursor steps' reset and
// the camera's pose.
#include "game/section27/setup.h"
#include "game/section00/camera.h"
#include "game/section00/random_angles.h"
#include "section27_fixture.h"
#include "test_support/reference_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace setup_test {

using namespace section27_test;
namespace s0 = game::section00;

// The shuffle as its rule says, on the game's generator x := x * 549 - 1: each entry drawn below n
// until no other entry holds it; the draws counted.
struct ReferenceShuffle {
    std::vector<std::int16_t> order;
    std::uint32_t draws = 0;
    std::uint16_t state;
    ReferenceShuffle(std::uint16_t seed, std::int32_t n) : order(static_cast<std::size_t>(n), -1), state(seed) {
        for (std::int32_t i = 0; i < n; ++i) {
            for (;;) {
                state = test_support::ReferenceRandom::step(state);
                ++draws;
                const auto drawn = static_cast<std::int16_t>((static_cast<std::uint32_t>(n) * state) >> 16);
                order[static_cast<std::size_t>(i)] = drawn;
                if (std::count(order.begin(), order.end(), drawn) == 1) {
                    break;
                }
            }
        }
    }
};

TEST_F(Section27Test, ShufflesThePanelOrderFromASeed) {
    constexpr std::uint16_t kSeed = 0x6A31;
    mem.set_u16(s0::kRandomState, kSeed);
    call(velm_s27_panel_order_shuffle);
    const ReferenceShuffle expected{kSeed, 9};
    std::vector<std::int16_t> order;
    for (std::uint32_t i = 0; i < 9; ++i) {
        order.push_back(mem.s16(s27::kPanelOrder + 2 * i));
    }
    EXPECT_EQ(order, expected.order);
    EXPECT_EQ(mem.u16(s0::kRandomState), expected.state);
    EXPECT_GT(expected.draws, 9u);
    std::vector<std::int16_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::int16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(Section27Test, ResetsOnlyItsOwnCursorStep) {
    for (std::uint32_t k = 0; k < 16; ++k) {
        mem.set_s16(s27::kCursorSteps + 2 * k, static_cast<std::int16_t>(100 + k));
    }
    call(velm_s27_cursor_step_reset, {2});
    for (std::uint32_t k = 0; k < 16; ++k) {
        EXPECT_EQ(mem.s16(s27::kCursorSteps + 2 * k), k / 4 == 2 ? 0 : static_cast<std::int16_t>(100 + k)) << k;
    }
}

TEST_F(Section27Test, PosesTheCameraOverTheLanes) {
    const s0::velm_camera camera{mem, 0x801A99F8};
    camera.yaw = 33.0f;
    camera.eye_x = 5.0f;
    call(velm_s27_camera_setup, {0});
    EXPECT_EQ(camera.target_x, 0.0f);
    EXPECT_EQ(camera.target_y, 153.0f);
    EXPECT_EQ(camera.target_z, 504.0f);
    EXPECT_EQ(camera.pitch, 15.5f);
    EXPECT_EQ(camera.yaw, 0.0f);
    EXPECT_EQ(camera.distance, 480.0f);
    EXPECT_EQ(camera.eye_x, 5.0f);
}

// Each button on its own, in order: A and B together add 2 and then take 2, and the distance
// stays at least 20; C-right and C-left turn the yaw and back through the wrap.
TEST_F(Section27Test, AdjustsTheCameraByThePadsButtons) {
    constexpr std::uint32_t kCamera = 0x801A99F8 + 52;
    const s0::velm_camera camera{mem, kCamera};
    camera.yaw = 0.25f;
    camera.pitch = 10.0f;
    camera.target_y = 7.0f;
    camera.target_z = -3.0f;
    camera.distance = 21.0f;
    mem.set_u16(0x801A9504 + 2 * 3, 0x0002 | 0x0008 | 0x0010 | 0x4000 | 0x0400);
    call(velm_s27_camera_pad_adjust, {kCamera, 3});
    EXPECT_EQ(camera.yaw, 359.75f);
    EXPECT_EQ(camera.pitch, 10.5f);
    EXPECT_EQ(camera.target_y, 8.0f);
    EXPECT_EQ(camera.distance, 20.0f);
    EXPECT_EQ(camera.target_z, -5.0f);
    mem.set_u16(0x801A9504 + 2 * 3, 0x8000 | 0x4000 | 0x0001 | 0x0002);
    camera.distance = 19.0f;
    call(velm_s27_camera_pad_adjust, {kCamera, 3});
    EXPECT_EQ(camera.distance, 20.0f);
    EXPECT_EQ(camera.yaw, 359.75f);
}

}  // namespace setup_test
