// The frame processors' uploads into the workloads' draw buffers, and those of matching's vertex changes.

#include "prism/render/frame_processor.h"

namespace Prism {

namespace {

// The tile records' slot; the other slots have their names in DrawSlot.
constexpr uint32_t kTileSlot = 17;

const WorkloadMatch* matchOf(const FrameInterpolationParams& params, uint32_t workload) {
    const std::vector<WorkloadMatch>& matches = params.current->workloadMatches;
    return workload < matches.size() && matches[workload].hasPrevious ? &matches[workload] : nullptr;
}

template <typename Element>
BufferUpload structuredUpload(const std::vector<Element>& source, size_t count, BufferPair& destination) {
    return {source.data(), 0, count, sizeof(Element), rhi::RenderBufferFlag::STORAGE, {}, &destination};
}

template <typename Element>
BufferUpload formattedFloats(const std::vector<Element>& source, BufferPair& destination) {
    return {source.data(),
            0,
            source.size() * (sizeof(Element) / sizeof(float)),
            sizeof(float),
            rhi::RenderBufferFlag::FORMATTED,
            {rhi::RenderFormat::R32_FLOAT},
            &destination};
}

}  // namespace

void FrameProcessor::setup(rhi::RenderDevice* device) { uploader_ = std::make_unique<BufferUploader>(device); }

bool FrameProcessor::uploadViewProjections(const FrameInterpolationParams& params, std::span<WorkloadBuffers> buffers) {
    pendingUploads_.clear();
    for (uint32_t w : params.current->workloadIndices) {
        const Workload& workload = params.workloads[w];
        pendingUploads_.push_back(structuredUpload(workload.interpProjectionTransforms[2],
                                                   workload.projectionTransforms[2].size(),
                                                   buffers[w].drawBuffers[DrawSlot::ViewProjTransforms]));
    }
    uploader_->submit(pendingUploads_);
    return true;
}

bool FrameProcessor::uploadWorldTransforms(const FrameInterpolationParams& params, std::span<WorkloadBuffers> buffers) {
    pendingUploads_.clear();
    for (uint32_t w : params.current->workloadIndices) {
        const Workload& workload = params.workloads[w];
        const bool matched = matchOf(params, w) != nullptr;
        const size_t count = workload.worldMatrices.size();
        DrawBuffers& draw = buffers[w].drawBuffers;
        pendingUploads_.push_back(structuredUpload(matched ? workload.interpWorldMatrices : workload.worldMatrices,
                                                   count, draw[DrawSlot::WorldTransforms]));
        pendingUploads_.push_back(structuredUpload(matched ? workload.prevWorldMatrices : workload.worldMatrices, count,
                                                   draw[DrawSlot::PrevWorldTransforms]));
        pendingUploads_.push_back(
            structuredUpload(workload.invTWorldMatrices, count, draw[DrawSlot::InvTWorldTransforms]));
    }
    uploader_->submit(pendingUploads_);
    return true;
}

bool FrameProcessor::uploadTiles(const FrameInterpolationParams& params, std::span<WorkloadBuffers> buffers) {
    pendingUploads_.clear();
    for (uint32_t w : params.current->workloadIndices) {
        if (matchOf(params, w) != nullptr) {
            const Workload& workload = params.workloads[w];
            pendingUploads_.push_back(structuredUpload(workload.interpTileParams, workload.tileParams.size(),
                                                       buffers[w].drawBuffers[kTileSlot]));
        }
    }
    if (pendingUploads_.empty()) {
        return false;
    }
    uploader_->submit(pendingUploads_);
    return true;
}

bool FrameProcessor::uploadLookAts(const FrameInterpolationParams& params, std::span<WorkloadBuffers> buffers) {
    pendingUploads_.clear();
    for (uint32_t w : params.current->workloadIndices) {
        if (matchOf(params, w) != nullptr) {
            const Workload& workload = params.workloads[w];
            pendingUploads_.push_back(structuredUpload(workload.interpLookAts, workload.lookAts.size(),
                                                       buffers[w].drawBuffers[DrawSlot::LookAts]));
        }
    }
    if (pendingUploads_.empty()) {
        return false;
    }
    uploader_->submit(pendingUploads_);
    return true;
}

bool submitVertexChangeUploads(BufferUploader& uploader, std::span<const Workload> workloads,
                               std::span<WorkloadBuffers> buffers, const MatchResult& match,
                               std::vector<BufferUpload>& uploads) {
    uploads.clear();
    for (const auto& [w, changes] : match.vertexChanges) {
        DrawBuffers& draw = buffers[w].drawBuffers;
        if (changes.velocitiesChanged) {
            uploads.push_back(formattedFloats(workloads[w].positionDeltas, draw[DrawSlot::Velocities]));
        }
        if (changes.texcoordDeltasChanged) {
            uploads.push_back(formattedFloats(workloads[w].texcoordDeltas, draw[DrawSlot::TexcoordVelocities]));
        }
    }
    if (uploads.empty()) {
        return false;
    }
    uploader.submit(uploads);
    return true;
}

void FrameProcessors::setup(rhi::RenderDevice* device) {
    for (FrameProcessor* processor : {&viewProjections_, &worldTransforms_, &tiles_, &lookAts_}) {
        processor->setup(device);
    }
}

FrameProcessorSelection FrameProcessors::process(const FrameInterpolationParams& params, const MatchResult& match,
                                                 std::span<WorkloadBuffers> buffers) {
    const FrameProcessorSelection selection = selectFrameProcessors(params, match);
    submitted_ = {};
    if (selection.viewProjections) {
        interpolateViewProjections(params);
        submitted_[0] = viewProjections_.uploadViewProjections(params, buffers);
    }
    if (selection.worldTransforms) {
        interpolateWorldTransforms(params);
        submitted_[1] = worldTransforms_.uploadWorldTransforms(params, buffers);
    }
    if (selection.tiles) {
        interpolateTiles(params);
        submitted_[2] = tiles_.uploadTiles(params, buffers);
    }
    if (selection.lookAts) {
        interpolateLookAts(params);
        submitted_[3] = lookAts_.uploadLookAts(params, buffers);
    }
    return selection;
}

void FrameProcessors::recordUploads(rhi::RenderCommandList* list) {
    FrameProcessor* const processors[] = {&viewProjections_, &worldTransforms_, &tiles_, &lookAts_};
    for (size_t i = 0; i < submitted_.size(); i++) {
        if (submitted_[i]) {
            BufferUploader& uploader = processors[i]->uploader();
            uploader.recordBarriersBefore(list);
            uploader.recordCopies(list);
            uploader.recordBarriersAfter(list);
        }
    }
    for (size_t i = 0; i < submitted_.size(); i++) {
        if (submitted_[i]) {
            processors[i]->uploader().waitForIdle();
        }
    }
    submitted_ = {};
}

}  // namespace Prism
