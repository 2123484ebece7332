#pragma once
// The GPU side of a workload: the draw-data arrays that the vertex passes and the triangle draws
// read, uploaded into formatted and structured buffers by slot, and the output buffers that the
// vertex passes write. Buffers are kept across workloads and only grow.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "prism/queues/buffer_uploader.h"
#include "prism/workload.h"

namespace Prism {

// A buffer the GPU writes; `used` counts the bytes already filled in this workload.
struct OutputBuffer {
    std::unique_ptr<rhi::RenderBuffer> buffer;
    uint64_t capacity = 0;
    uint64_t used = 0;
};

// The slots the vertex passes bind, by number.
namespace DrawSlot {
enum : uint32_t {
    Positions = 0,
    Velocities = 1,
    Texcoords = 2,
    TexcoordVelocities = 3,
    ColorsAndNormals = 4,
    ViewProjIndices = 5,
    WorldIndices = 6,
    FogIndices = 7,
    LightIndices = 8,
    LightCounts = 9,
    LookAtIndices = 10,
    FaceIndices = 11,
    ScreenEdits = 12,
    RDPParams = 13,
    RenderParams = 16,
    RDPTiles = 17,
    GPUTiles = 18,
    Viewports = 19,
    Fogs = 20,
    Lights = 21,
    LookAts = 22,
    WorldTransforms = 23,
    ViewProjTransforms = 24,
    PrevWorldTransforms = 25,
    InvTWorldTransforms = 26,
    RectPositions = 27,
    RectTexcoords = 28,
    RectColors = 29,
    Count = 30
};
}

// Processed positions, texture coordinates and colours, world positions, normals and velocities,
// and rewritten triangle indices.
namespace OutputSlot {
enum : uint32_t { ScreenPositions, Texcoords, Colors, WorldPositions, WorldNormals, Velocities, Indices, Count };
}

using DrawBuffers = std::array<BufferPair, DrawSlot::Count>;

class WorkloadBuffers {
public:
    // A viewport as the vertex pass reads it: scale and translation padded to four floats each.
    struct GPUViewport {
        std::array<float, 3> scale;
        float scalePadding;
        std::array<float, 3> translate;
        float translatePadding;
    };
    struct Range {
        uint64_t begin = 0;
        uint64_t end = 0;
    };

    // A new workload: nothing of it uploaded or processed yet.
    void reset();
    // The arrays' element counts as the workload holds them now.
    void updateUploadRanges(const Workload& workload);
    void markRangesUploaded();
    // Hands the elements added since the last upload to the uploader; the caller records and
    // executes the copies (BufferUploader). The workload must not change until they are done.
    void uploadDrawData(const Workload& workload, BufferUploader& uploader);
    void ensureOutputBuffers(rhi::RenderDevice* device, uint64_t vertexCount, uint64_t extraIndexCount,
                             bool rayTracing);
    static void ensureOutputBuffer(rhi::RenderDevice* device, OutputBuffer& buffer, uint64_t bytes,
                                   rhi::RenderBufferFlags usage);

    DrawBuffers drawBuffers;
    std::array<OutputBuffer, OutputSlot::Count> outputBuffers;

private:
    struct ArrayView {
        const void* data;
        uint64_t count;
        uint64_t stride;
    };
    std::vector<ArrayView> arraysOf(const Workload& workload);

    std::vector<Range> ranges_;
    std::vector<GPUViewport> viewports_;
};

}  // namespace Prism
