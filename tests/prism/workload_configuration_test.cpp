// The workload thread's per-workload decisions without a GPU: the display settings a workload is
// drawn with, and how many frames each game frame gets at a display rate above the game's.

#include <gtest/gtest.h>

#include <vector>

#include "prism/queues/workload_configuration.h"

namespace prism_test {
namespace {

using Prism::FramePacing;
using Prism::UserConfiguration;
using AspectRatio = UserConfiguration::AspectRatio;
using RefreshRate = UserConfiguration::RefreshRate;
using Resolution = UserConfiguration::Resolution;

std::vector<uint32_t> framesOf(FramePacing& pacing, uint32_t target, uint32_t source, int workloads) {
    std::vector<uint32_t> frames;
    for (int i = 0; i < workloads; i++) {
        const FramePacing::Plan plan = pacing.plan(target, source, true);
        for (uint32_t f = 0; f < plan.frames; f++) {
            pacing.nextFrame();
        }
        frames.push_back(plan.frames);
    }
    return frames;
}

// 144 / 30 = 4.8: the remainder carries over, (288 - 120) / 30 gives 5, and so on; after five
// workloads 24 frames of 30 have used up 5 x 144 exactly, so the sixth starts afresh with 4.
TEST(FramePacingTest, AGameAt30OnADisplayAt144DrawsFourFiveFiveFiveFiveFour) {
    FramePacing pacing;
    EXPECT_EQ(framesOf(pacing, 144, 30, 7), (std::vector<uint32_t>{4, 5, 5, 5, 5, 4, 5}));
}

TEST(FramePacingTest, FramesGivenUpStillCountAsDrawn) {
    FramePacing pacing;
    const FramePacing::Plan first = pacing.plan(144, 30, true);
    pacing.nextFrame();
    pacing.giveUp(first.frames - 1);
    EXPECT_EQ(pacing.plan(144, 30, true).frames, 5u);
}

// Weights of the first workload's frames: (T - acc + consumed) / T before and after each frame,
// 144 - 144 + 30k over 144.
TEST(FramePacingTest, WeightsStepByTheGameRateOverTheTargetRate) {
    FramePacing pacing;
    ASSERT_EQ(pacing.plan(144, 30, true).frames, 4u);
    const float expected[] = {0.0f, 30.0f / 144.0f, 60.0f / 144.0f, 90.0f / 144.0f, 120.0f / 144.0f};
    for (int f = 0; f < 4; f++) {
        const FramePacing::Weights w = pacing.nextFrame();
        EXPECT_EQ(w.previous, expected[f]) << f;
        EXPECT_EQ(w.current, expected[f + 1]) << f;
    }
}

struct PlanCase {
    const char* name;
    uint32_t target;
    uint32_t source;
    bool possible;
    uint32_t frames;
    bool interpolate;
    float deltaTime;
};

class FramePlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(FramePlanTest, DrawsOnceWhereItCannotInterpolate) {
    const PlanCase& c = GetParam();
    FramePacing pacing;
    const FramePacing::Plan plan = pacing.plan(c.target, c.source, c.possible);
    EXPECT_EQ(plan.frames, c.frames);
    EXPECT_EQ(plan.interpolate, c.interpolate);
    EXPECT_EQ(plan.deltaTime, c.deltaTime);
}

INSTANTIATE_TEST_SUITE_P(Cases, FramePlanTest,
                         testing::Values(PlanCase{"FollowsTheGame", 0, 30, true, 1, false, 1.0f / 30.0f},
                                         PlanCase{"UnknownGameRate", 144, 0, true, 1, false, 1.0f / 30.0f},
                                         PlanCase{"GameAsFastAsTheDisplay", 60, 60, true, 1, false, 1.0f / 60.0f},
                                         PlanCase{"NoShownScene", 144, 20, false, 1, false, 1.0f / 20.0f},
                                         PlanCase{"Interpolating", 144, 20, true, 7, true, 1.0f / 144.0f}),
                         [](const auto& info) { return info.param.name; });

// A change of either rate starts the carry afresh: 144 over 24 from nothing gives 6.
TEST(FramePacingTest, ARateChangeDropsTheCarry) {
    FramePacing pacing;
    framesOf(pacing, 144, 30, 1);
    EXPECT_EQ(pacing.plan(144, 24, true).frames, 6u);
    pacing.plan(0, 24, true);
    EXPECT_EQ(pacing.plan(144, 30, true).frames, 4u);
}

struct ConfigurationCase {
    const char* name;
    UserConfiguration user;
    Prism::SwapChainState swapChain;
    std::array<uint32_t, 2> vi;
    float targetAspect;
    float aspectRatioScale;
    std::array<float, 2> resolutionScale;
    float extAspectFraction;
    uint32_t targetRate;
};

UserConfiguration user(Resolution resolution, double multiplier, AspectRatio aspect, double aspectTarget,
                       AspectRatio ext, double extTarget, RefreshRate refresh) {
    UserConfiguration u;
    u.resolution = resolution;
    u.resolutionMultiplier = multiplier;
    u.aspectRatio = aspect;
    u.aspectTarget = aspectTarget;
    u.extAspectRatio = ext;
    u.extAspectTarget = extTarget;
    u.refreshRate = refresh;
    u.refreshRateTarget = 90;
    return u;
}

class WorkloadConfigurationTest : public testing::TestWithParam<ConfigurationCase> {};

TEST_P(WorkloadConfigurationTest, FollowsTheSettingsTheSwapChainAndTheVI) {
    const ConfigurationCase& c = GetParam();
    const Prism::WorkloadConfiguration w = Prism::makeWorkloadConfiguration(c.user, {}, c.swapChain, c.vi);
    EXPECT_EQ(w.targetAspect, c.targetAspect);
    EXPECT_EQ(w.aspectRatioScale, c.aspectRatioScale);
    EXPECT_EQ(w.resolutionScale, c.resolutionScale);
    EXPECT_EQ(w.extAspectFraction, c.extAspectFraction);
    EXPECT_EQ(w.targetRate, c.targetRate);
}

constexpr float k43 = 4.0f / 3.0f;
constexpr float k169 = 16.0f / 9.0f;
// 16/9 over 4/3 in single precision; (21/9 - 4/3) / (16/9 - 4/3) = 2.25, clamped to 1.
constexpr float kWide = k169 / k43;

INSTANTIATE_TEST_SUITE_P(Cases, WorkloadConfigurationTest,
                         testing::Values(
                             // 1080 lines over 240 is 4.5, rounded up.
                             ConfigurationCase{"WindowScaleRoundsUp",
                                               user(Resolution::WindowIntegerScale, 2, AspectRatio::Original, 0,
                                                    AspectRatio::Original, 0, RefreshRate::Original),
                                               {1440, 1080, 144},
                                               {320, 240},
                                               k43,
                                               1.0f,
                                               {5.0f, 5.0f},
                                               0.0f,
                                               0},
                             // Without a VI picture: 240 lines and 4:3.
                             ConfigurationCase{"NoVIPicture",
                                               user(Resolution::WindowIntegerScale, 2, AspectRatio::Original, 0,
                                                    AspectRatio::Original, 0, RefreshRate::Display),
                                               {640, 480, 75},
                                               {0, 0},
                                               k43,
                                               1.0f,
                                               {2.0f, 2.0f},
                                               0.0f,
                                               75},
                             ConfigurationCase{"ExpandToTheWindow",
                                               user(Resolution::Manual, 3, AspectRatio::Expand, 0, AspectRatio::Expand,
                                                    0, RefreshRate::Manual),
                                               {1920, 1080, 60},
                                               {320, 240},
                                               k169,
                                               kWide,
                                               {kWide * 3.0f, 3.0f},
                                               1.0f,
                                               90},
                             // A window narrower than the game keeps the game's aspect.
                             ConfigurationCase{"ExpandNeverNarrows",
                                               user(Resolution::Original, 3, AspectRatio::Expand, 0,
                                                    AspectRatio::Original, 0, RefreshRate::Original),
                                               {600, 800, 60},
                                               {320, 240},
                                               k43,
                                               1.0f,
                                               {1.0f, 1.0f},
                                               0.0f,
                                               0},
                             ConfigurationCase{"ManualExtensionIsAFractionOfTheWidening",
                                               user(Resolution::Original, 1, AspectRatio::Manual, double(k169),
                                                    AspectRatio::Manual, double(1.5f), RefreshRate::Original),
                                               {1920, 1080, 60},
                                               {320, 240},
                                               k169,
                                               kWide,
                                               {kWide, 1.0f},
                                               (1.5f - k43) / (k169 - k43),
                                               0},
                             ConfigurationCase{"ManualExtensionWithoutASwapChain",
                                               user(Resolution::Original, 1, AspectRatio::Manual, double(k169),
                                                    AspectRatio::Manual, double(1.5f), RefreshRate::Original),
                                               {0, 0, 0},
                                               {320, 240},
                                               k169,
                                               kWide,
                                               {kWide, 1.0f},
                                               0.0f,
                                               0}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace prism_test
