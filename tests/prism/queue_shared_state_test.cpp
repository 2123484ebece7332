// The settings the Gfx Thread hands to the queue threads, and the flags that tell those threads
// what to take up.

#include <gtest/gtest.h>

#include "prism/application/queue_shared_state.h"

namespace prism_test {
namespace {

using Prism::QueueSharedState;

TEST(QueueSharedStateTest, AFreshStateAsksForItsConfigurationAndADiscard) {
    QueueSharedState state;
    EXPECT_TRUE(state.userConfigChanged);
    EXPECT_TRUE(state.discardFramebuffers);
    EXPECT_FALSE(state.userConfigApplied);
    EXPECT_FALSE(state.swapChainSizeChanged);
    EXPECT_EQ(state.resolutionScale[0], 1.0f);
    EXPECT_EQ(state.resolutionScale[1], 1.0f);
    EXPECT_EQ(state.targetRate, 0u);
    EXPECT_EQ(state.presentProgressIndex, 0u);
    for (const Prism::PresentProgress& progress : state.presentProgress) {
        EXPECT_EQ(progress.presented, 0u);
        EXPECT_EQ(progress.generated, 0u);
        EXPECT_EQ(progress.total, 0u);
        EXPECT_EQ(progress.stopped, 0u);
    }
}

TEST(QueueSharedStateTest, SetUpWithoutDiscardAppliesTheConfigurationAndDiscardsNothing) {
    QueueSharedState state;
    Prism::UserConfiguration configuration;
    configuration.antialiasing = Prism::Antialiasing::MSAA4X;
    configuration.upscale2D = Prism::UserConfiguration::Upscale2D::All;
    configuration.threePointFiltering = false;
    configuration.developerMode = true;
    state.setUserConfig(configuration, false);
    EXPECT_TRUE(state.userConfigChanged);
    EXPECT_FALSE(state.discardFramebuffers);
    EXPECT_EQ(state.userConfig.antialiasing, Prism::Antialiasing::MSAA4X);
    EXPECT_EQ(state.userConfig.upscale2D, Prism::UserConfiguration::Upscale2D::All);
    EXPECT_FALSE(state.userConfig.threePointFiltering);
    EXPECT_TRUE(state.userConfig.developerMode);
}

TEST(QueueSharedStateTest, ALaterDiscardRequestReplacesOneNotYetTakenUp) {
    QueueSharedState state;
    state.setUserConfig({}, true);
    state.setUserConfig({}, false);
    EXPECT_FALSE(state.discardFramebuffers);
    state.setUserConfig({}, true);
    EXPECT_TRUE(state.discardFramebuffers);
}

TEST(QueueSharedStateTest, ANewConfigurationIsNotAppliedUntilTheWorkloadThreadTookItOver) {
    QueueSharedState state;
    // What the workload thread does when it takes a configuration over.
    state.userConfigChanged = false;
    state.userConfigApplied = true;
    state.setUserConfig({}, false);
    EXPECT_TRUE(state.userConfigChanged);
    EXPECT_FALSE(state.userConfigApplied);
}

TEST(QueueSharedStateTest, OnlyADifferentSwapChainSizeRaisesItsFlag) {
    struct Step {
        uint32_t width;
        uint32_t height;
        bool raised;
    };
    const Step steps[] = {
        {0, 0, false}, {640, 480, true}, {640, 480, false}, {640, 481, true}, {641, 481, true}, {641, 481, false},
    };
    QueueSharedState state;
    for (const Step& step : steps) {
        state.swapChainSizeChanged = false;
        state.setSwapChainSize(step.width, step.height);
        EXPECT_EQ(state.swapChainSizeChanged, step.raised) << step.width << "x" << step.height;
        EXPECT_EQ(state.swapChainWidth, step.width);
        EXPECT_EQ(state.swapChainHeight, step.height);
    }
}

TEST(QueueSharedStateTest, EmulatorAndEnhancementSettingsAndTheRateAreCopied) {
    QueueSharedState state;
    Prism::EmulatorConfiguration emulator;
    emulator.postBlendNoise = true;
    emulator.copyWithGPU = false;
    Prism::EnhancementConfiguration enhancement;
    enhancement.presentationMode = 2;
    enhancement.scaleLOD = true;
    state.setEmulatorConfig(emulator);
    state.setEnhancementConfig(enhancement);
    state.setSwapChainRate(144);
    EXPECT_TRUE(state.emulatorConfig.postBlendNoise);
    EXPECT_FALSE(state.emulatorConfig.copyWithGPU);
    EXPECT_EQ(state.enhancementConfig.presentationMode, 2u);
    EXPECT_TRUE(state.enhancementConfig.scaleLOD);
    EXPECT_EQ(state.swapChainRate, 144u);
    // Neither touches the user configuration's flags.
    EXPECT_TRUE(state.userConfigChanged);
    EXPECT_TRUE(state.discardFramebuffers);
}

TEST(QueueSharedStateTest, TheQueueThreadsKeepFramebufferRecordsOfTheirOwn) {
    QueueSharedState state;
    EXPECT_EQ(state.framebufferManager.size(), 0u);
    // The Gfx Thread's manager, beside the one the queue threads use.
    Prism::FramebufferManager gfxThreadFramebuffers;
    Prism::Framebuffer& image = state.framebufferManager.get(0x00100000, 2, 320, 240);
    EXPECT_EQ(state.framebufferManager.find(0x00100000), &image);
    EXPECT_EQ(state.framebufferManager.find(0x00125800), nullptr);
    EXPECT_EQ(gfxThreadFramebuffers.find(0x00100000), nullptr);
    {
        std::lock_guard lock(state.framebufferMutex);
        state.framebufferManager.eraseFramebuffers({0x00100000});
    }
    EXPECT_EQ(state.framebufferManager.size(), 0u);
}

}  // namespace
}  // namespace prism_test
