#pragma once
// The present thread's choices that need no GPU: whether the swap chain waits for vertical sync,
// when a frame may be presented, which framebuffer of the scene the VI shows and which VI
// configurations the history keeps.

#include <cstdint>
#include <vector>

#include "prism/framebuffers/framebuffer.h"
#include "prism/framebuffers/framebuffer_manager.h"
#include "prism/vi.h"

namespace Prism {

// Vertical sync stays on unless a frame-rate target (the embedding program's, or a Manual refresh
// rate) exceeds the display's rate, which vsync would cap; an unknown display rate (0) counts as
// exceeded.
bool presentVsyncEnabled(uint32_t externalRateLimit, uint32_t swapChainRate, bool manualRefreshRate,
                         uint32_t refreshRateTarget);

// The steady-clock time before which the next frame is not presented: interpolated frames are
// spaced at the target rate. 0 when the frame need not wait (the first present, no target, or a
// game rate that reaches the target).
uint64_t presentDeadline(uint64_t lastPresentTime, uint32_t sourceRate, uint32_t targetRate);

// Walks the scene's colour images, newest first: each one found loses its displayed mark, and the
// first that is the chosen framebuffer, or (when history may pick) one a recent VI showed with the
// current VI's geometry, is selected and marked. Without a selection the chosen one is returned
// with its mark unchanged.
Framebuffer* selectSceneFramebuffer(FramebufferManager& framebuffers, const std::vector<uint32_t>& sceneAddresses,
                                    Framebuffer* chosen, bool historyMayPick, const VI& current,
                                    const VIHistory& history);

// A shown entry's VI goes into the history when it differs from the newest one kept; a repeated
// picture adds nothing.
void recordShownVI(VIHistory& history, const PresentEntry& entry);

}  // namespace Prism
