#pragma once
// The one record through which the Gfx Thread, the workload thread and the present thread
// exchange settings and framebuffer bookkeeping. Configuration fields and their flags are read
// and written only under configurationMutex; the queue threads take the locks in the order
// configuration, progress, framebuffer.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "prism/configuration.h"
#include "prism/framebuffers/framebuffer_manager.h"
#include "prism/framebuffers/render_target.h"
#include "prism/framebuffers/render_target_manager.h"
#include "prism/queues/present_progress.h"

namespace Prism {

struct QueueSharedState {
    // Copies the configuration for the queue threads and asks the workload thread to apply it;
    // the discard request replaces one not yet taken up.
    void setUserConfig(const UserConfiguration& configuration, bool discardFramebuffers);
    void setEmulatorConfig(const EmulatorConfiguration& configuration);
    void setEnhancementConfig(const EnhancementConfiguration& configuration);
    // Raises swapChainSizeChanged only when the size differs from the stored one.
    void setSwapChainSize(uint32_t width, uint32_t height);
    void setSwapChainRate(uint32_t rate);

    uint32_t swapChainWidth = 0;
    uint32_t swapChainHeight = 0;
    uint32_t swapChainRate = 0;
    std::array<float, 2> resolutionScale = {1.0f, 1.0f};
    uint32_t targetRate = 0;  // 0 follows the game
    UserConfiguration userConfig;
    EnhancementConfiguration enhancementConfig;
    EmulatorConfiguration emulatorConfig;
    bool swapChainSizeChanged = false;
    // A fresh state has a configuration to apply and discards the framebuffers with it.
    bool userConfigChanged = true;
    bool discardFramebuffers = true;
    bool userConfigApplied = false;
    std::mutex configurationMutex;

    // The queue threads' own framebuffer records and render targets, apart from the Gfx Thread's;
    // declared in this order so that the targets are released before the records.
    FramebufferManager framebufferManager;
    RenderTargetManager renderTargetManager;
    // Guards the scene addresses and the discarding of framebuffers.
    std::mutex framebufferMutex;
    uint32_t sourceRate = 0;
    // Colour-image addresses of the current workload, newest first, and the same for lookups.
    std::vector<uint32_t> sceneAddresses;
    std::unordered_set<uint32_t> sceneAddressSet;
    std::vector<std::unique_ptr<RenderTarget>> interpolatedTargets;

    std::array<PresentProgress, 2> presentProgress = {};
    uint32_t presentProgressIndex = 0;
    std::mutex progressMutex;
    std::condition_variable progressCondition;

    std::mutex renderTargetMutex;
};

}  // namespace Prism
