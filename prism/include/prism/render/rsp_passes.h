#pragma once
// The console's vertex work on the GPU. The process pass transforms, lights and fogs every vertex
// added to the workload since it last ran, then applies the display list's screen-position edits;
// the world pass gives the same vertices' world positions, normals and velocities. Each pass
// starts where the used bytes of its output buffers end, so vertices added after a pass ran are
// left to the next one.

#include <cstdint>

#include "prism/framebuffers/command_worker.h"
#include "prism/queues/workload_buffers.h"
#include "prism/render/descriptor_layouts.h"
#include "prism/shaders/shader_library.h"

namespace Prism {

// The process and modify passes with their descriptor sets.
class RendererDescriptorSets {
public:
    explicit RendererDescriptorSets(rhi::RenderDevice* device);

    // For the workload's vertices and edits as uploaded to `buffers`; the output buffers must hold
    // every vertex (WorkloadBuffers::ensureOutputBuffers).
    void setup(const Workload& workload, WorkloadBuffers& buffers, float prevFrameWeight, float curFrameWeight);
    void record(CommandWorker* worker, const ShaderLibrary& library, const WorkloadBuffers& buffers) const;

    // The process pass's push constants, in this order.
    uint32_t vertexStart = 0;
    uint32_t vertexCount = 0;
    float prevFrameWeight = 0.0f;
    float curFrameWeight = 0.0f;
    uint32_t modifyCount = 0;
    RSPProcessSet processSet;
    RSPModifySet modifySet;
};

class RSPWorldPass {
public:
    explicit RSPWorldPass(rhi::RenderDevice* device);

    // Needs the previous and inverse-transposed world transforms in their slots besides the
    // workload's own arrays.
    void setup(const Workload& workload, WorkloadBuffers& buffers, float prevFrameWeight, float curFrameWeight);
    void record(CommandWorker* worker, const ShaderLibrary& library, const WorkloadBuffers& buffers) const;

    uint32_t vertexStart = 0;
    uint32_t vertexCount = 0;
    float prevFrameWeight = 0.0f;
    float curFrameWeight = 0.0f;
    RSPWorldSet worldSet;
};

}  // namespace Prism
