#include "prism/application/queue_shared_state.h"

namespace Prism {

void QueueSharedState::setUserConfig(const UserConfiguration& configuration, bool discard) {
    std::lock_guard lock(configurationMutex);
    userConfig = configuration;
    userConfigChanged = true;
    discardFramebuffers = discard;
    userConfigApplied = false;
}

void QueueSharedState::setEmulatorConfig(const EmulatorConfiguration& configuration) {
    std::lock_guard lock(configurationMutex);
    emulatorConfig = configuration;
}

void QueueSharedState::setEnhancementConfig(const EnhancementConfiguration& configuration) {
    std::lock_guard lock(configurationMutex);
    enhancementConfig = configuration;
}

void QueueSharedState::setSwapChainSize(uint32_t width, uint32_t height) {
    std::lock_guard lock(configurationMutex);
    if (width != swapChainWidth || height != swapChainHeight) {
        swapChainWidth = width;
        swapChainHeight = height;
        swapChainSizeChanged = true;
    }
}

void QueueSharedState::setSwapChainRate(uint32_t rate) {
    std::lock_guard lock(configurationMutex);
    swapChainRate = rate;
}

}  // namespace Prism
