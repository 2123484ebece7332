// The race presented at 144 frames per second over its 20 ticks per second through the native
// minigame program and its recorder, over a window of the finish in which the computer drivers
// speed up, turn, meet the wall and turn their cameras: at each tick every moving word is the
// game's own, and between ticks the bodies stay on the road and the view points with them.
#include "race_run_fixture.h"
#include "test_support/minigame_presentation_checks.h"
#include "test_support/presented_paths.h"
#include "test_support/race_course.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace race_presentation_test {

using namespace section21_test::race_run;
namespace s0 = game::section00;
using s0::objects::velm_object_record;

using test_support::hex_word;
using test_support::kPresentedRate;
// 36 ticks from the finish's 24th: the drivers speed up and turn into the second straight, the
// third slides along the wall at its outer side, the second meets the wall at the ring's far
// corner, and the cameras swing after their drivers.
constexpr std::size_t kFirstTick = 26;
constexpr int kTicks = 36;
constexpr std::uint32_t kFacing = 0x10;

// The words of the things the race moves: each body's x, y, z and facing, the four cameras
// whole, and the view points the bodies give.
struct Words {
    std::vector<std::uint32_t> all;
    std::size_t first_camera = 0;
    std::size_t first_view = 0;
};
Words moving_words() {
    Words words;
    for (std::uint32_t k = 1; k <= kPlayerCount; ++k) {
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            words.all.push_back(s0::objects::record(k) + velm_object_record::kWorldPosition + 4 * axis);
        }
        words.all.push_back(s0::objects::record(k) + kFacing);
    }
    words.first_camera = words.all.size();
    for (std::uint32_t n = 0; n < s0::kSceneRecordCount; ++n) {
        for (std::uint32_t offset = 0; offset < s0::kSceneRecordSize; offset += 4) {
            words.all.push_back(s0::kSceneRecords + s0::kSceneRecordSize * n + offset);
        }
    }
    words.first_view = words.all.size();
    for (std::uint32_t n = 0; n < kPlayerCount; ++n) {
        for (const std::uint32_t view : {kViewX, kViewY, kViewZ}) {
            words.all.push_back(view + 4 * n);
        }
    }
    return words;
}

TEST_F(RaceRun, At144HzTheRacersMoveBetweenTicksOnTheRoadAndLandOnEveryTick) {
    const Words words = moving_words();
    std::vector<TickValues> game;
    {
        RaceRun plain;
        game = plain.ticks_as_the_game_plays(words.all);
    }
    ASSERT_GT(game.size(), kFirstTick + kTicks);
    ASSERT_EQ(game[kFirstTick].phase, 3);
    ASSERT_EQ(game[kFirstTick + kTicks].phase, 3);

    // The bodies' words (the first of the moving words), each on its way between two ticks inside
    // the ring's wall.
    std::vector<test_support::PathWord> bodies;
    for (std::size_t i = 0; i < 4 * kPlayerCount; ++i) {
        const auto axis = i % 4;
        test_support::PathWord word{words.all[i],
                                    axis == 3 ? test_support::PathKind::angle : test_support::PathKind::position};
        if (axis == 0 || axis == 2) {
            word.lower = test_support::race_course::kWallLower;
            word.upper = test_support::race_course::kWallUpper;
        }
        bodies.push_back(word);
    }
    test_support::PresentedPaths paths{bodies};
    std::vector<std::vector<std::uint32_t>> game_bodies;
    for (const TickValues& values : game) {
        game_bodies.emplace_back(values.values.begin(), values.values.begin() + static_cast<long>(bodies.size()));
    }

    start();
    run_to_update(kTickLimit);
    play(static_cast<int>(kFirstTick));
    test_support::PresentedFaults faults;
    int moving_frames = 0;
    const auto at_tick = [&](int w) {
        const std::size_t tick = kFirstTick + static_cast<std::size_t>(w);
        faults.compare_tick(tick, words.all, values_of(words.all), game[tick].values);
    };
    const auto at_frame = [&](int w, double fraction) {
        const std::size_t tick = kFirstTick + static_cast<std::size_t>(w);
        const auto fault = [&](std::uint32_t word, const std::string& what) {
            faults.frame_fault(tick, fraction, word, what);
        };
        bool moved = false;
        paths.frame(tick, values_of(paths.addresses()));

        for (std::uint32_t n = 0; n < kPlayerCount; ++n) {
            const std::size_t body = 4 * n;
            for (std::size_t axis = 0; axis < 3; ++axis) {
                const std::uint32_t shown = mem.u32(words.all[body + axis]);
                // The ring is level at height 0 everywhere inside its wall.
                if (axis == 1 && shown != std::bit_cast<std::uint32_t>(0.0f)) {
                    fault(words.all[body + axis], hex_word(shown) + ", off the road's height 0");
                }
                if (axis != 1) {
                    moved = moved || shown != game[tick].values[body + axis];
                    if (!std::isfinite(std::bit_cast<float>(shown))) {
                        fault(words.all[body + axis], hex_word(shown) + ", not a position");
                    }
                }
                // Each view point is its body's position.
                const std::uint32_t view = words.all[words.first_view + 3 * n + axis];
                if (mem.u32(view) != shown) {
                    fault(view, hex_word(mem.u32(view)) + ", its body's " + hex_word(shown));
                }
            }
        }
        moving_frames += moved ? 1 : 0;
    };
    test_support::expect_presented(present(kTicks, kPresentedRate, at_tick, at_frame), kTicks);
    test_support::PresentedFaults path_faults;
    const test_support::PathCounts counts = paths.judge(game_bodies, path_faults);
    // The bodies stay inside the wall at every frame; the other rules of the path are not held
    // yet (the drivers' turns and brakes change the step from one tick to the next, which a frame
    // predicted from the last tick's step cannot follow), so only the walls are asserted here.
    EXPECT_EQ(counts.outside_walls, 0) << (path_faults.between_ticks.empty() ? "" : path_faults.between_ticks.front());
    EXPECT_GE(counts.moving, static_cast<int>(kPlayerCount) * kTicks);
    test_support::expect_no_faults(faults);
    EXPECT_GE(moving_frames, 7 * kTicks);
}

}  // namespace race_presentation_test
