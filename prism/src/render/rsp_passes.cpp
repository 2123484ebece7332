#include "prism/render/rsp_passes.h"

namespace Prism {

namespace {

namespace Access = rhi::RenderBufferAccess;
namespace Stage = rhi::RenderBarrierStage;

struct PassHeader {
    uint32_t vertexStart;
    uint32_t vertexCount;
    float prevFrameWeight;
    float curFrameWeight;
};

constexpr uint32_t kGroupSize = 64;

void bindFormatted(BindingTable& set, uint32_t binding, const BufferPair& pair, size_t view = 0) {
    set.set()->setBuffer(set.indexOf(binding), pair.gpuBuffer.get(), 0, nullptr,
                         view < pair.views.size() ? pair.views[view].get() : nullptr);
}

// Bound over the records the workload holds, so that an index past them is seen as such.
void bindStructured(BindingTable& set, uint32_t binding, const BufferPair& pair, uint64_t records, uint32_t stride) {
    const rhi::RenderBufferStructuredView view{stride, 0};
    set.set()->setBuffer(set.indexOf(binding), pair.gpuBuffer.get(), records * stride, &view);
}

void bindOutput(BindingTable& set, uint32_t binding, const OutputBuffer& output, uint32_t stride) {
    const rhi::RenderBufferStructuredView view{stride, 0};
    set.set()->setBuffer(set.indexOf(binding), output.buffer.get(), output.capacity, &view);
}

void barrier(rhi::RenderCommandList* list, rhi::RenderBarrierStages stages, rhi::RenderBufferAccessBits access,
             const WorkloadBuffers& buffers, std::initializer_list<uint32_t> outputs) {
    std::vector<rhi::RenderBufferBarrier> barriers;
    for (uint32_t slot : outputs) {
        barriers.push_back({buffers.outputBuffers[slot].buffer.get(), access});
    }
    list->barriers(stages, barriers.data(), uint32_t(barriers.size()), nullptr, 0);
}

uint32_t groupsFor(uint32_t count) { return (count + kGroupSize - 1) / kGroupSize; }

// Vertices of the workload not yet in the output buffer, which then counts them as used.
uint32_t takeNewVertices(const Workload& workload, OutputBuffer& first, uint32_t& start) {
    start = uint32_t(first.used / 16);
    const auto total = uint32_t(workload.worldIndices.size());
    return total > start ? total - start : 0;
}

}  // namespace

RendererDescriptorSets::RendererDescriptorSets(rhi::RenderDevice* device) : processSet(device), modifySet(device) {}

void RendererDescriptorSets::setup(const Workload& workload, WorkloadBuffers& buffers, float prevWeight,
                                   float curWeight) {
    auto& outputs = buffers.outputBuffers;
    vertexCount = takeNewVertices(workload, outputs[OutputSlot::ScreenPositions], vertexStart);
    prevFrameWeight = prevWeight;
    curFrameWeight = curWeight;
    outputs[OutputSlot::ScreenPositions].used += 16 * uint64_t(vertexCount);
    outputs[OutputSlot::Texcoords].used += 8 * uint64_t(vertexCount);
    outputs[OutputSlot::Colors].used += 16 * uint64_t(vertexCount);

    const DrawBuffers& draw = buffers.drawBuffers;
    bindFormatted(processSet, 1, draw[DrawSlot::Positions]);
    bindFormatted(processSet, 2, draw[DrawSlot::Velocities]);
    bindFormatted(processSet, 3, draw[DrawSlot::Texcoords]);
    bindFormatted(processSet, 4, draw[DrawSlot::TexcoordVelocities]);
    bindFormatted(processSet, 5, draw[DrawSlot::ColorsAndNormals], 0);
    if (draw[DrawSlot::ColorsAndNormals].views.size() >= 2) {
        bindFormatted(processSet, 6, draw[DrawSlot::ColorsAndNormals], 1);
    }
    bindFormatted(processSet, 7, draw[DrawSlot::ViewProjIndices]);
    bindFormatted(processSet, 8, draw[DrawSlot::WorldIndices]);
    bindFormatted(processSet, 9, draw[DrawSlot::FogIndices]);
    bindFormatted(processSet, 10, draw[DrawSlot::LightIndices]);
    bindFormatted(processSet, 11, draw[DrawSlot::LightCounts]);
    bindFormatted(processSet, 12, draw[DrawSlot::LookAtIndices]);
    bindStructured(processSet, 13, draw[DrawSlot::Viewports], workload.viewports.size(), 32);
    bindStructured(processSet, 14, draw[DrawSlot::Fogs], workload.fogs.size(), 8);
    bindStructured(processSet, 15, draw[DrawSlot::Lights], workload.lights.size(), 48);
    bindStructured(processSet, 16, draw[DrawSlot::LookAts], workload.lookAts.size(), 32);
    bindStructured(processSet, 17, draw[DrawSlot::ViewProjTransforms], workload.projectionTransforms[2].size(), 64);
    bindStructured(processSet, 18, draw[DrawSlot::WorldTransforms], workload.worldMatrices.size(), 64);
    bindOutput(processSet, 19, outputs[OutputSlot::ScreenPositions], 16);
    bindOutput(processSet, 20, outputs[OutputSlot::Texcoords], 8);
    bindOutput(processSet, 21, outputs[OutputSlot::Colors], 16);

    // Each edit is a pair of 32-bit words: the edited element and its value.
    modifyCount = uint32_t(workload.screenEdits.size());
    bindFormatted(modifySet, 1, draw[DrawSlot::ScreenEdits]);
    bindOutput(modifySet, 2, outputs[OutputSlot::ScreenPositions], 16);
}

void RendererDescriptorSets::record(CommandWorker* worker, const ShaderLibrary& library,
                                    const WorkloadBuffers& buffers) const {
    rhi::RenderCommandList* list = worker->commandList.get();
    if (vertexCount > 0) {
        const std::initializer_list<uint32_t> written = {OutputSlot::ScreenPositions, OutputSlot::Texcoords,
                                                         OutputSlot::Colors};
        barrier(list, Stage::COMPUTE, Access::WRITE, buffers, written);
        list->setPipeline(library.rspProcess.pipeline.get());
        list->setComputePipelineLayout(library.rspProcess.layout.get());
        const PassHeader header{vertexStart, vertexCount, prevFrameWeight, curFrameWeight};
        list->setComputePushConstants(0, &header);
        list->setComputeDescriptorSet(processSet.set(), 0);
        list->dispatch(groupsFor(vertexCount), 1, 1);
        barrier(list, Stage::GRAPHICS, Access::READ, buffers, written);
    }
    if (modifyCount > 0) {
        barrier(list, Stage::COMPUTE, Access::WRITE, buffers, {OutputSlot::ScreenPositions});
        list->setPipeline(library.rspModify.pipeline.get());
        list->setComputePipelineLayout(library.rspModify.layout.get());
        list->setComputePushConstants(0, &modifyCount);
        list->setComputeDescriptorSet(modifySet.set(), 0);
        list->dispatch(groupsFor(modifyCount), 1, 1);
        barrier(list, Stage::GRAPHICS, Access::READ, buffers, {OutputSlot::ScreenPositions});
    }
}

RSPWorldPass::RSPWorldPass(rhi::RenderDevice* device) : worldSet(device) {}

void RSPWorldPass::setup(const Workload& workload, WorkloadBuffers& buffers, float prevWeight, float curWeight) {
    auto& outputs = buffers.outputBuffers;
    vertexCount = takeNewVertices(workload, outputs[OutputSlot::WorldPositions], vertexStart);
    prevFrameWeight = prevWeight;
    curFrameWeight = curWeight;
    for (uint32_t slot : {OutputSlot::WorldPositions, OutputSlot::WorldNormals, OutputSlot::Velocities}) {
        outputs[slot].used += 16 * uint64_t(vertexCount);
    }
    const DrawBuffers& draw = buffers.drawBuffers;
    const uint64_t transforms = workload.worldMatrices.size();
    bindFormatted(worldSet, 1, draw[DrawSlot::Positions]);
    bindFormatted(worldSet, 2, draw[DrawSlot::Velocities]);
    if (draw[DrawSlot::ColorsAndNormals].views.size() >= 2) {
        bindFormatted(worldSet, 3, draw[DrawSlot::ColorsAndNormals], 1);
    }
    bindFormatted(worldSet, 4, draw[DrawSlot::WorldIndices]);
    bindStructured(worldSet, 5, draw[DrawSlot::WorldTransforms], transforms, 64);
    bindStructured(worldSet, 6, draw[DrawSlot::InvTWorldTransforms], transforms, 64);
    bindStructured(worldSet, 7, draw[DrawSlot::PrevWorldTransforms], transforms, 64);
    bindOutput(worldSet, 8, outputs[OutputSlot::WorldPositions], 16);
    bindOutput(worldSet, 9, outputs[OutputSlot::WorldNormals], 16);
    bindOutput(worldSet, 10, outputs[OutputSlot::Velocities], 16);
}

void RSPWorldPass::record(CommandWorker* worker, const ShaderLibrary& library, const WorkloadBuffers& buffers) const {
    if (vertexCount == 0) {
        return;
    }
    rhi::RenderCommandList* list = worker->commandList.get();
    const std::initializer_list<uint32_t> written = {OutputSlot::WorldPositions, OutputSlot::WorldNormals,
                                                     OutputSlot::Velocities};
    barrier(list, Stage::COMPUTE, Access::WRITE, buffers, written);
    list->setPipeline(library.rspWorld.pipeline.get());
    list->setComputePipelineLayout(library.rspWorld.layout.get());
    const PassHeader header{vertexStart, vertexCount, prevFrameWeight, curFrameWeight};
    list->setComputePushConstants(0, &header);
    list->setComputeDescriptorSet(worldSet.set(), 0);
    list->dispatch(groupsFor(vertexCount), 1, 1);
    barrier(list, Stage::COMPUTE, Access::READ, buffers, written);
}

}  // namespace Prism
