#include "prism/queues/workload_buffers.h"

#include <algorithm>

namespace Prism {

namespace {

using rhi::RenderFormat;
namespace Flag = rhi::RenderBufferFlag;

constexpr rhi::RenderBufferFlags kFormatted = Flag::FORMATTED;
constexpr rhi::RenderBufferFlags kFormattedStorage = Flag::FORMATTED | Flag::STORAGE;
constexpr rhi::RenderBufferFlags kStructured = Flag::STORAGE;
constexpr rhi::RenderBufferFlags kWritable = Flag::STORAGE | Flag::UNORDERED_ACCESS;

struct UploadSlot {
    uint32_t slot;
    rhi::RenderBufferFlags usage;
    std::vector<RenderFormat> formats;
};

// In upload order; arraysOf lists the arrays in the same order. Colours and normals share their
// bytes: a lit vertex's first three colour bytes are its signed normal.
const std::vector<UploadSlot>& uploadSlots() {
    static const std::vector<UploadSlot> slots = {
        {DrawSlot::Positions, kFormatted, {RenderFormat::R32_FLOAT}},
        {DrawSlot::Velocities, kFormatted, {RenderFormat::R32_FLOAT}},
        {DrawSlot::Texcoords, kFormatted, {RenderFormat::R32_FLOAT}},
        {DrawSlot::TexcoordVelocities, kFormatted, {RenderFormat::R32_FLOAT}},
        {DrawSlot::ColorsAndNormals, kFormattedStorage, {RenderFormat::R8_UINT, RenderFormat::R8_SINT}},
        {DrawSlot::ViewProjIndices, kFormattedStorage, {RenderFormat::R16_UINT}},
        {DrawSlot::WorldIndices, kFormattedStorage, {RenderFormat::R16_UINT}},
        {DrawSlot::FogIndices, kFormattedStorage, {RenderFormat::R16_UINT}},
        {DrawSlot::LightIndices, kFormattedStorage, {RenderFormat::R16_UINT}},
        {DrawSlot::LightCounts, kFormattedStorage, {RenderFormat::R8_UINT}},
        {DrawSlot::LookAtIndices, kFormattedStorage, {RenderFormat::R16_UINT}},
        {DrawSlot::FaceIndices, Flag::INDEX | Flag::STORAGE, {}},
        {DrawSlot::ScreenEdits, kFormatted, {RenderFormat::R32_UINT}},
        {DrawSlot::ViewProjTransforms, kStructured, {}},
        {DrawSlot::WorldTransforms, kStructured, {}},
        {DrawSlot::Viewports, kStructured, {}},
        {DrawSlot::Fogs, kStructured, {}},
        {DrawSlot::Lights, kStructured, {}},
        {DrawSlot::LookAts, kStructured, {}},
    };
    return slots;
}

template <typename T>
uint64_t bytesOf(const std::vector<T>& values) {
    return values.size() * sizeof(T);
}

uint64_t roundUp256(uint64_t bytes) { return (bytes + 255) / 256 * 256; }

}  // namespace

static_assert(sizeof(WorkloadBuffers::GPUViewport) == 32);
static_assert(sizeof(FogRecord) == 8 && sizeof(LightRecord) == 48 && sizeof(LookAtRecord) == 32);
static_assert(sizeof(Matrix4) == 64 && sizeof(ScreenEdit) == 8);

std::vector<WorkloadBuffers::ArrayView> WorkloadBuffers::arraysOf(const Workload& workload) {
    viewports_.clear();
    for (const Viewport& v : workload.viewports) {
        viewports_.push_back({v.scale, 0.0f, v.translate, 0.0f});
    }
    // Per-vertex floats and bytes are counted one component at a time, as the views read them.
    return {
        {workload.positions.data(), workload.positions.size() * 3, 4},
        {workload.positionDeltas.data(), workload.positionDeltas.size() * 3, 4},
        {workload.texcoords.data(), workload.texcoords.size() * 2, 4},
        {workload.texcoordDeltas.data(), workload.texcoordDeltas.size() * 2, 4},
        {workload.colors.data(), bytesOf(workload.colors), 1},
        {workload.projectionIndices.data(), workload.projectionIndices.size(), 2},
        {workload.worldIndices.data(), workload.worldIndices.size(), 2},
        {workload.fogIndices.data(), workload.fogIndices.size(), 2},
        {workload.lightIndices.data(), workload.lightIndices.size(), 2},
        {workload.lightCounts.data(), workload.lightCounts.size(), 1},
        {workload.lookAtWords.data(), workload.lookAtWords.size(), 2},
        {workload.faceIndices.data(), workload.faceIndices.size(), 4},
        {workload.screenEdits.data(), workload.screenEdits.size() * 2, 4},
        {workload.projectionTransforms[2].data(), workload.projectionTransforms[2].size(), sizeof(Matrix4)},
        {workload.worldMatrices.data(), workload.worldMatrices.size(), sizeof(Matrix4)},
        {viewports_.data(), viewports_.size(), sizeof(GPUViewport)},
        {workload.fogs.data(), workload.fogs.size(), sizeof(FogRecord)},
        {workload.lights.data(), workload.lights.size(), sizeof(LightRecord)},
        {workload.lookAts.data(), workload.lookAts.size(), sizeof(LookAtRecord)},
    };
}

void WorkloadBuffers::reset() {
    ranges_.assign(uploadSlots().size(), Range{});
    for (uint32_t slot = 0; slot < OutputSlot::Indices; slot++) {
        outputBuffers[slot].used = 0;
    }
}

void WorkloadBuffers::updateUploadRanges(const Workload& workload) {
    ranges_.resize(uploadSlots().size());
    const std::vector<ArrayView> arrays = arraysOf(workload);
    for (size_t i = 0; i < arrays.size(); i++) {
        ranges_[i].end = arrays[i].count;
        // An array that shrank (a new workload without a reset) is uploaded again from the start.
        if (ranges_[i].begin > ranges_[i].end) {
            ranges_[i].begin = 0;
        }
    }
}

void WorkloadBuffers::markRangesUploaded() {
    for (Range& range : ranges_) {
        range.begin = range.end;
    }
}

void WorkloadBuffers::uploadDrawData(const Workload& workload, BufferUploader& uploader) {
    const std::vector<ArrayView> arrays = arraysOf(workload);
    const std::vector<UploadSlot>& slots = uploadSlots();
    std::vector<BufferUpload> uploads;
    for (size_t i = 0; i < slots.size(); i++) {
        const uint64_t end = std::min(ranges_[i].end, arrays[i].count);
        uploads.push_back({arrays[i].data, std::min(ranges_[i].begin, end), end, arrays[i].stride, slots[i].usage,
                           slots[i].formats, &drawBuffers[slots[i].slot]});
    }
    uploader.submit(uploads);
}

void WorkloadBuffers::ensureOutputBuffer(rhi::RenderDevice* device, OutputBuffer& buffer, uint64_t bytes,
                                         rhi::RenderBufferFlags usage) {
    if (buffer.buffer != nullptr && buffer.capacity >= bytes) {
        return;
    }
    // An empty workload still gets a buffer, so that the passes always have one to bind.
    buffer.capacity = std::max<uint64_t>(roundUp256(bytes * 3 / 2), 256);
    rhi::RenderBufferDesc desc;
    desc.size = buffer.capacity;
    desc.heapType = rhi::RenderHeapType::DEFAULT;
    desc.flags = usage | kWritable;
    buffer.buffer = device->createBuffer(desc);
    buffer.used = 0;
}

void WorkloadBuffers::ensureOutputBuffers(rhi::RenderDevice* device, uint64_t vertexCount, uint64_t extraIndexCount,
                                          bool rayTracing) {
    const uint64_t n = vertexCount;
    ensureOutputBuffer(device, outputBuffers[OutputSlot::ScreenPositions], 16 * n, Flag::VERTEX);
    ensureOutputBuffer(device, outputBuffers[OutputSlot::Texcoords], 8 * n, Flag::VERTEX);
    ensureOutputBuffer(device, outputBuffers[OutputSlot::Colors], 16 * n, Flag::VERTEX);
    ensureOutputBuffer(device, outputBuffers[OutputSlot::WorldPositions], 16 * n,
                       rayTracing ? Flag::ACCELERATION_STRUCTURE_INPUT : Flag::NONE);
    ensureOutputBuffer(device, outputBuffers[OutputSlot::WorldNormals], 16 * n, Flag::NONE);
    ensureOutputBuffer(device, outputBuffers[OutputSlot::Velocities], 16 * n, Flag::NONE);
    ensureOutputBuffer(device, outputBuffers[OutputSlot::Indices], 4 * extraIndexCount, Flag::INDEX | Flag::STORAGE);
}

}  // namespace Prism
