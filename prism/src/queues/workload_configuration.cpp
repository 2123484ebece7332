#include "prism/queues/workload_configuration.h"

#include <algorithm>
#include <cmath>

namespace Prism {

using AspectRatio = UserConfiguration::AspectRatio;
using RefreshRate = UserConfiguration::RefreshRate;
using Resolution = UserConfiguration::Resolution;

WorkloadConfiguration makeWorkloadConfiguration(const UserConfiguration& user, const EmulatorConfiguration& emulator,
                                                const SwapChainState& swapChain, std::array<uint32_t, 2> viFrameSize) {
    WorkloadConfiguration c;
    const uint32_t viWidth = viFrameSize[0];
    const uint32_t viHeight = viFrameSize[1];
    uint32_t lines = 240;
    c.originalAspect = 4.0f / 3.0f;
    if (viHeight != 0) {
        lines = std::max<uint32_t>(viHeight, 60);
        c.originalAspect = float(viWidth) / float(viHeight);
    }
    const bool swapChainSized = swapChain.width != 0 && swapChain.height != 0;

    switch (user.aspectRatio) {
        case AspectRatio::Expand: {
            const float display = swapChainSized ? float(swapChain.width) / float(swapChain.height) : 0.0f;
            c.targetAspect = swapChainSized && display >= c.originalAspect ? display : c.originalAspect;
            break;
        }
        case AspectRatio::Manual:
            c.targetAspect = float(user.aspectTarget);
            break;
        default:
            c.targetAspect = c.originalAspect;
            break;
    }

    switch (user.extAspectRatio) {
        case AspectRatio::Expand:
            c.extAspectFraction = 1.0f;
            break;
        case AspectRatio::Manual: {
            const float extended = float(user.extAspectTarget) - c.originalAspect;
            const float widened = c.targetAspect - c.originalAspect;
            c.extAspectFraction =
                swapChainSized && extended > 0.0f && widened > 0.0f ? std::clamp(extended / widened, 0.0f, 1.0f) : 0.0f;
            break;
        }
        default:
            c.extAspectFraction = 0.0f;
            break;
    }

    float multiplier = 1.0f;
    if (user.resolution == Resolution::WindowIntegerScale && swapChain.height != 0) {
        multiplier = std::max(std::ceil(float(swapChain.height) / float(lines)), 1.0f);
    } else if (user.resolution == Resolution::Manual) {
        multiplier = float(user.resolutionMultiplier);
    }

    c.aspectRatioScale = c.targetAspect / c.originalAspect;
    c.resolutionScale = {c.aspectRatioScale * multiplier, multiplier};
    c.downsampleMultiplier = uint32_t(std::max(user.downsampleMultiplier, 1));

    switch (user.refreshRate) {
        case RefreshRate::Display:
            c.targetRate = swapChain.rate;
            break;
        case RefreshRate::Manual:
            c.targetRate = uint32_t(std::max(user.refreshRateTarget, 0));
            break;
        default:
            c.targetRate = 0;
            break;
    }
    c.ditherPostBlendNoise = emulator.postBlendNoise;
    c.ditherPostBlendNoiseNegative = emulator.postBlendNoiseNegative;
    return c;
}

FramePacing::Plan FramePacing::plan(uint32_t targetRate, uint32_t sourceRate, bool interpolationPossible) {
    Plan p;
    const bool interpolate = targetRate != 0 && interpolationPossible && sourceRate > 0 && sourceRate < targetRate;
    if (!interpolate || sourceRate != sourceRate_ || targetRate != targetRate_) {
        accumulated_ = 0;
        consumed_ = 0;
        sourceRate_ = interpolate ? sourceRate : 0;
        targetRate_ = interpolate ? targetRate : 0;
    }
    p.interpolate = interpolate;
    if (interpolate) {
        accumulated_ += targetRate;
        p.frames = uint32_t((accumulated_ - consumed_) / sourceRate);
        p.deltaTime = 1.0f / float(targetRate);
    } else {
        p.frames = 1;
        p.deltaTime = sourceRate != 0 ? 1.0f / float(sourceRate) : 1.0f / 30.0f;
    }
    return p;
}

float FramePacing::weightAt(int64_t consumed) const {
    const auto target = float(targetRate_);
    return std::clamp(float(int64_t(targetRate_) - accumulated_ + consumed) / target, 0.0f, 1.0f);
}

FramePacing::Weights FramePacing::nextFrame() {
    Weights w;
    w.previous = weightAt(consumed_);
    consumed_ += sourceRate_;
    w.current = weightAt(consumed_);
    return w;
}

void FramePacing::giveUp(uint32_t frames) { consumed_ += int64_t(frames) * sourceRate_; }

}  // namespace Prism
