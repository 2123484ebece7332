#pragma once
// What the workload thread decides for each workload before rendering it: the display settings of
// the frame (resolution scale, aspect ratios, the target rate) and how many frames to draw for it.

#include <array>
#include <cstdint>

#include "prism/configuration.h"

namespace Prism {

struct WorkloadConfiguration {
    std::array<float, 2> resolutionScale = {1.0f, 1.0f};
    uint32_t downsampleMultiplier = 1;
    float originalAspect = 4.0f / 3.0f;
    float targetAspect = 4.0f / 3.0f;
    float aspectRatioScale = 1.0f;  // target / original
    float extAspectFraction = 0.0f;
    uint32_t targetRate = 0;  // frames per second; 0 follows the game
    bool ditherPostBlendNoise = false;
    bool ditherPostBlendNoiseNegative = false;
};

struct SwapChainState {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t rate = 0;
};

// The settings of a workload whose VI shows a frame of `viFrameSize` (width, height; zero when the
// VI is not visible).
WorkloadConfiguration makeWorkloadConfiguration(const UserConfiguration& user, const EmulatorConfiguration& emulator,
                                                const SwapChainState& swapChain, std::array<uint32_t, 2> viFrameSize);

// The frames drawn for successive workloads. The target rate's frames are spread over the game's
// frames: what one workload cannot draw of its share carries over to the next, so 144 frames a
// second over 30 game frames a second draw 4, 5, 5, 5, 5, 4, ...
class FramePacing {
public:
    struct Plan {
        uint32_t frames = 1;
        bool interpolate = false;
        float deltaTime = 1.0f / 30.0f;
    };
    struct Weights {
        float previous = 0.0f;
        float current = 1.0f;
    };

    // `targetRate` 0 follows the game. Interpolation needs a known game rate below the target and
    // a scene the present thread shows; otherwise one frame is drawn and the carry is dropped.
    Plan plan(uint32_t targetRate, uint32_t sourceRate, bool interpolationPossible);
    // The weights of the next frame of an interpolating plan, which it then counts as drawn.
    Weights nextFrame();
    // Frames given up (skipped, or left out because a newer workload waits) count as drawn.
    void giveUp(uint32_t frames);

private:
    float weightAt(int64_t consumed) const;

    int64_t accumulated_ = 0;
    int64_t consumed_ = 0;
    uint32_t sourceRate_ = 0;
    uint32_t targetRate_ = 0;
};

}  // namespace Prism
