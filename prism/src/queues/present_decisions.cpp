#include "prism/queues/present_decisions.h"

namespace Prism {

bool presentVsyncEnabled(uint32_t externalRateLimit, uint32_t swapChainRate, bool manualRefreshRate,
                         uint32_t refreshRateTarget) {
    const auto withinDisplayRate = [swapChainRate](uint32_t rate) {
        return swapChainRate != 0 && rate <= swapChainRate;
    };
    return (externalRateLimit == 0 || withinDisplayRate(externalRateLimit)) &&
           (!manualRefreshRate || withinDisplayRate(refreshRateTarget));
}

uint64_t presentDeadline(uint64_t lastPresentTime, uint32_t sourceRate, uint32_t targetRate) {
    if (lastPresentTime == 0 || targetRate == 0 || sourceRate >= targetRate) {
        return 0;
    }
    return lastPresentTime + 1000000000ull / targetRate;
}

Framebuffer* selectSceneFramebuffer(FramebufferManager& framebuffers, const std::vector<uint32_t>& sceneAddresses,
                                    Framebuffer* chosen, bool historyMayPick, const VI& current,
                                    const VIHistory& history) {
    const auto shownByHistory = [&](const Framebuffer& framebuffer) {
        for (std::size_t i = 0; i < VIHistory::kEntries; ++i) {
            const VI& vi = history.recent(i);
            if (vi.fbAddress() == framebuffer.address && vi.frameSize()[0] == framebuffer.width &&
                vi.fbSiz() == framebuffer.siz && vi.sameGeometry(current)) {
                return true;
            }
        }
        return false;
    };
    for (const uint32_t address : sceneAddresses) {
        Framebuffer* framebuffer = framebuffers.find(address);
        if (framebuffer == nullptr) {
            continue;
        }
        framebuffer->displayed = false;
        if (framebuffer == chosen || (historyMayPick && shownByHistory(*framebuffer))) {
            framebuffer->displayed = true;
            return framebuffer;
        }
    }
    return chosen;
}

void recordShownVI(VIHistory& history, const PresentEntry& entry) {
    if (!entry.repeat && entry.vi.differs(history.current())) {
        history.pushVI(entry.vi, entry.vi.frameSize()[0]);
    }
}

}  // namespace Prism
