#include "readback_flush.h"

#include "app/shell.h"
#include "osemu/errors.h"
#include "prism/application/queue_shared_state.h"
#include "prism/framebuffers/framebuffer.h"
#include "prism/framebuffers/render_target.h"
#include "prism/queues/present_queue.h"
#include "prism/queues/workload_queue.h"
#include "prism/state.h"

#include <mutex>
#include <string>
#include <vector>

namespace app {

namespace {

using Prism::RenderTarget;

// The widest horizontal stretch a centred readback can take out of a widened target.
constexpr float kMaxScale = 64.0f;
constexpr float kMaxWidenedPixels = 65534.0f;

[[noreturn]] void unfit_target(const ReadbackEntry& entry) {
    osemu::fatal_exit(
        "Velmarch-3: the render target of the image at " + std::to_string(entry.address) + " cannot be read back\n",
        kExitWindowFailure);
}

RenderTarget& readable_target(Prism::QueueSharedState& shared, const ReadbackEntry& entry) {
    const std::uint32_t kind = entry.depth != 0 ? RenderTarget::kDepth : RenderTarget::kColor;
    RenderTarget& target = *shared.renderTargetManager.get({entry.address, entry.width, entry.pixel_size, kind});
    const float horizontal = target.resolutionScale[0];
    const float vertical = target.resolutionScale[1];
    const bool fits = !target.isEmpty() && vertical > 0.0f && vertical <= kMaxScale && vertical <= horizontal &&
                      (horizontal - vertical) * float(entry.width) <= kMaxWidenedPixels &&
                      float(target.width) >= float(entry.width) * horizontal &&
                      float(target.height) >= float(entry.height) * vertical;
    if (!fits) {
        unfit_target(entry);
    }
    return target;
}

}  // namespace

void flush_readbacks(Prism::Application& renderer, Prism::CommandWorker& worker, std::uint8_t* rdram,
                     ReadbackTracker& tracker) {
    if (tracker.empty()) {
        return;
    }
    Prism::State& state = *renderer.state;
    renderer.workloadQueue->waitForWorkloadId(state.lastWorkloadId());
    renderer.presentQueue->waitForPresentId(state.lastPresentId());
    Prism::QueueSharedState& shared = *renderer.sharedQueueResources;
    std::scoped_lock lock(shared.framebufferMutex, shared.renderTargetMutex);
    const bool centred = Prism::exchangeCentredReadback(true);
    std::vector<Prism::Framebuffer*> framebuffers;
    {
        Prism::CommandWorkerScope scope(&worker);
        for (const auto& [key, entry] : tracker.entries()) {
            RenderTarget& target = readable_target(shared, entry);
            Prism::Framebuffer& framebuffer =
                shared.framebufferManager.get(entry.address, entry.pixel_size, entry.width, entry.height);
            framebuffer.transfer.resetBuffers();
            framebuffer.copyRenderTargetToReadback(&worker, target, entry.width, 0, entry.height, entry.format,
                                                   entry.sequence, *renderer.shaderLibrary);
            framebuffers.push_back(&framebuffer);
        }
    }
    std::size_t next = 0;
    for (const auto& [key, entry] : tracker.entries()) {
        Prism::Framebuffer& framebuffer = *framebuffers[next++];
        if (!framebuffer.readbackToRDRAM(rdram, state.ramSize(), entry.width, 0, entry.height)) {
            unfit_target(entry);
        }
        framebuffer.renderTargetKind = entry.depth != 0 ? RenderTarget::kDepth : RenderTarget::kColor;
        framebuffer.fmt = entry.format;
        framebuffer.usedAsDepth = entry.depth != 0;
        framebuffer.writeTimestamp = shared.framebufferManager.nextWriteTimestamp();
        framebuffer.modifiedRegion.merge(
            {0, 0, static_cast<std::int32_t>(entry.width * 4), static_cast<std::int32_t>(entry.height * 4)});
        renderer.takeRAMWriteBack(entry.address, Prism::imageBytes(entry.width, entry.height, entry.pixel_size));
    }
    shared.framebufferManager.hashTrackedRAM(rdram);
    tracker.forget_entries();
    Prism::exchangeCentredReadback(centred);
}

bool tracker_accept(Prism::Application& renderer, Prism::CommandWorker& worker, std::uint8_t* rdram,
                    ReadbackTracker& tracker, Prism::Workload& workload) {
    Prism::State& state = *renderer.state;
    if (tracker.accept(workload, [&state] { return state.nextReadbackNumber(); })) {
        return true;
    }
    flush_readbacks(renderer, worker, rdram, tracker);
    return false;
}

}  // namespace app
