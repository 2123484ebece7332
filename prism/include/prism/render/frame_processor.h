#pragma once
// The GPU half of frame interpolation: each processor queues its arrays of the drawn frame for
// upload into the workloads' draw buffers through an uploader of its own, and the matching's
// rewritten velocities and texture-coordinate deltas go the same way. The caller records the
// uploaders' copies and waits for them before the frame's draws (BufferUploader).

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "prism/queues/buffer_uploader.h"
#include "prism/queues/workload_buffers.h"
#include "prism/render/frame_interpolation.h"

namespace Prism {

class FrameProcessor {
public:
    FrameProcessor() = default;
    FrameProcessor(const FrameProcessor&) = delete;
    FrameProcessor& operator=(const FrameProcessor&) = delete;

    // Creates the uploader on the device; called once the workload thread starts.
    void setup(rhi::RenderDevice* device);
    BufferUploader& uploader() { return *uploader_; }

    // `buffers` are the draw buffers of the workload slots, indexed like params.workloads. Each
    // upload follows its processor and tells whether it submitted: view-projections and world
    // transforms always do, tiles and lookAts only when they queued something.
    bool uploadViewProjections(const FrameInterpolationParams& params, std::span<WorkloadBuffers> buffers);
    bool uploadWorldTransforms(const FrameInterpolationParams& params, std::span<WorkloadBuffers> buffers);
    bool uploadTiles(const FrameInterpolationParams& params, std::span<WorkloadBuffers> buffers);
    bool uploadLookAts(const FrameInterpolationParams& params, std::span<WorkloadBuffers> buffers);

private:
    std::unique_ptr<BufferUploader> uploader_;
    std::vector<BufferUpload> pendingUploads_;
};

// The velocities and texture-coordinate deltas that matching rewrote, queued and submitted;
// false when there were none (nothing submitted).
bool submitVertexChangeUploads(BufferUploader& uploader, std::span<const Workload> workloads,
                               std::span<WorkloadBuffers> buffers, const MatchResult& match,
                               std::vector<BufferUpload>& uploads);

// The four processors of a frame, run and uploaded in their order: what a renderer calls once per
// drawn frame after matching, before it records the frame.
class FrameProcessors {
public:
    void setup(rhi::RenderDevice* device);
    // Interpolates at params.weight and submits the uploads of the processors that ran.
    FrameProcessorSelection process(const FrameInterpolationParams& params, const MatchResult& match,
                                    std::span<WorkloadBuffers> buffers);
    // The copies of the last process, recorded into `list` with their barriers; waits until the
    // uploaders have filled their host buffers.
    void recordUploads(rhi::RenderCommandList* list);

private:
    FrameProcessor viewProjections_;
    FrameProcessor worldTransforms_;
    FrameProcessor tiles_;
    FrameProcessor lookAts_;
    std::array<bool, 4> submitted_{};  // in the order above
};

}  // namespace Prism
