#pragma once
// The ring of screen updates and the "Prism Present" thread that shows them: each entry waits
// until the workload that was newest at its screen update has rendered its first frame, the image
// the VI registers select (a framebuffer's target, an interpolated frame or the RDRAM image) is
// drawn into the swap chain, and the frame is paced and presented. Only the newest queued entry is
// drawn; older ones are skipped, their progress completed and their ids published, so nobody
// waits for them.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "prism/framebuffers/command_worker.h"
#include "prism/framebuffers/framebuffer.h"
#include "prism/queues/frame_resources.h"
#include "prism/vi.h"
#include "rhi/render_interface.h"

namespace Prism {

class ApplicationWindow;
class Inspector;
class ShaderLibrary;
class VIRenderer;
struct QueueSharedState;

class PresentQueue {
public:
    static constexpr uint32_t kEntries = 4;

    struct Setup {
        ApplicationWindow* appWindow = nullptr;
        rhi::RenderDevice* device = nullptr;
        rhi::RenderSwapChain* swapChain = nullptr;
        CommandWorker* worker = nullptr;  // "Present Graphics"
        // The workload side: blocks until the workload with this fence id has rendered its first
        // frame, or the workload queue stopped (the workload queue's waitForWorkloadId).
        std::function<void(uint64_t)> waitForWorkloadId;
        QueueSharedState* sharedState = nullptr;
        ShaderLibrary* shaderLibrary = nullptr;
    };

    PresentQueue();
    ~PresentQueue();
    PresentQueue(const PresentQueue&) = delete;
    PresentQueue& operator=(const PresentQueue&) = delete;

    // Copies the record, creates the VI renderer and starts the present thread.
    void setup(const Setup& setup);
    // Joins the present thread and releases everyone waiting for a present id, so that a
    // workload thread waiting for one can finish before this queue is destroyed. The destructor
    // stops too.
    void stop();

    // The entry the Gfx Thread fills before advanceToNextPresent.
    PresentEntry& writeEntry() { return presents_[writeCursor_]; }
    // Queues the filled entry; blocks while the next slot is the oldest one not yet done.
    void advanceToNextPresent();
    uint32_t previousPresentIndex() const;
    // The entry queued last, which a paused picture shows again under new ids; written only while
    // the present thread is between entries with nothing queued.
    PresentEntry& previousEntry() { return presents_[previousPresentIndex()]; }
    // Marks the previous entry as a repeat and shows it again (a paused picture): its slot counts
    // as not done again until it has been shown. Called with nothing queued (the pause waits for
    // both queues first); the mark is set while no entry is being handled, since the present
    // thread may still be reading that entry.
    void repeatPreviousPresent();
    // Returns once the entry with this id has been presented or skipped, or the queue stopped.
    void waitForPresentId(uint64_t id);
    // Returns once the entry being handled, if any, is finished.
    void waitForCurrentPresent();
    void notifyPresentId(const PresentEntry& entry);
    uint64_t presentedId();

    // Debug: always show the RDRAM image (the application's F3 key).
    void setShowRAMImage(bool show) { showRAMImage_.store(show); }
    bool showRAMImage() const { return showRAMImage_.load(); }
    // Held while the inspector draws into a frame, and by whoever builds the inspector's frames,
    // gives it input, installs or removes it.
    std::recursive_mutex& inspectorMutex() { return inspectorMutex_; }
    // The inspector the queue owns and draws over each presented frame (null: none); both under
    // the inspector mutex.
    void setInspector(std::unique_ptr<Inspector> inspector);
    Inspector* inspector() const { return inspector_.get(); }
    const ProfilingTimer& presentTimer() const { return presentTimer_; }
    // The pool the RAM changes of entries' operations live in, guarded by changeMutex.
    FramebufferChangePool& operationsChangePool() { return operationsChangePool_; }
    std::mutex& changeMutex() { return changeMutex_; }
    // A copy of the VI configurations shown last, taken between entries.
    VIHistory viHistory();

private:
    // What one present reads of the shared configuration, taken in one go under its lock.
    struct PresentConfiguration;

    void threadLoop();
    void updateVsync();
    void keepSwapChainCurrent(uint32_t& lastSwapChainRate, bool displayTiming);
    void growReleaseSemaphores();
    // An entry not shown: its progress is completed and its id published, so nobody waits for it.
    void skip(const PresentEntry& entry);
    void present(PresentEntry& entry);
    RenderTarget* uploadRAMImage(const PresentEntry& entry);
    RenderTarget* framebufferTarget(Framebuffer& framebuffer);
    bool drawFrame(const PresentEntry& entry, RenderTarget* image, const PresentConfiguration& configuration,
                   uint32_t& textureIndex);
    void presentFrame(const PresentConfiguration& configuration, uint32_t textureIndex);
    // Leaves no acquisition pending when the thread stops.
    void releasePendingAcquisition();

    Setup setup_;
    PresentEntry presents_[kEntries];
    uint32_t processCursor_ = 0;
    uint32_t writeCursor_ = 0;
    uint32_t doneCursor_ = 0;
    std::mutex cursorMutex_;
    std::condition_variable cursorCondition_;
    uint64_t presentedId_ = 0;
    std::mutex presentedMutex_;
    std::condition_variable presentedCondition_;
    std::thread thread_;
    std::mutex presentMutex_;
    std::atomic<bool> running_{false};
    std::recursive_mutex inspectorMutex_;
    std::mutex changeMutex_;
    Framebuffer ramFramebuffer_;
    FramebufferChangePool ramChangePool_;
    FramebufferChangePool operationsChangePool_;
    std::atomic<bool> showRAMImage_{false};
    std::vector<std::unique_ptr<rhi::RenderFramebuffer>> swapFramebuffers_;
    std::unique_ptr<rhi::RenderCommandSemaphore> acquireSemaphore_;
    std::vector<std::unique_ptr<rhi::RenderCommandSemaphore>> releaseSemaphores_;
    std::unique_ptr<VIRenderer> viRenderer_;
    std::unique_ptr<Inspector> inspector_;
    ProfilingTimer presentTimer_{120};
    uint64_t lastPresentTime_ = 0;
    VIHistory viHistory_;
    bool presentWait_ = false;
    bool swapChainOk_ = false;
};

// A frame-rate target of the embedding program (0: none), read by the present thread before each
// entry; the shell reports its native frame rate while its frame-rate mode is Manual.
using ExternalFrameRateCallback = uint32_t (*)();
void setExternalFrameRateCallback(ExternalFrameRateCallback callback);
ExternalFrameRateCallback getExternalFrameRateCallback();
// The shell's name for the same installer.
inline constexpr auto& setPresentRateCallback = setExternalFrameRateCallback;

}  // namespace Prism
