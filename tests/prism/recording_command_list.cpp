#include "recording_command_list.h"

namespace prism_test {

namespace {

const char* layoutName(rhi::RenderTextureLayout layout) {
    switch (layout) {
        case rhi::RenderTextureLayout::SHADER_READ:
            return "shader-read";
        case rhi::RenderTextureLayout::COLOR_WRITE:
            return "color-write";
        case rhi::RenderTextureLayout::DEPTH_WRITE:
            return "depth-write";
        case rhi::RenderTextureLayout::DEPTH_READ:
            return "depth-read";
        default:
            return "other";
    }
}

std::string rectsOf(const rhi::RenderRect* rects, uint32_t count) {
    std::string text = " rects";
    for (uint32_t i = 0; i < count; i++) {
        text += " " + std::to_string(rects[i].left) + "," + std::to_string(rects[i].top) + "," +
                std::to_string(rects[i].right) + "," + std::to_string(rects[i].bottom);
    }
    return count == 0 ? " whole" : text;
}

}  // namespace

std::vector<std::string> RecordingCommandList::linesStartingWith(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> selected;
    for (const std::string& line : lines) {
        for (const std::string& prefix : prefixes) {
            if (line.rfind(prefix, 0) == 0) {
                selected.push_back(line);
                break;
            }
        }
    }
    return selected;
}

void RecordingCommandList::barriers(rhi::RenderBarrierStages stages, const rhi::RenderBufferBarrier* buffers,
                                    uint32_t bufferCount, const rhi::RenderTextureBarrier* textures,
                                    uint32_t textureCount) {
    for (uint32_t i = 0; i < textureCount; i++) {
        lines.push_back("barrier " + nameOf(textures[i].texture) + " " + layoutName(textures[i].layout));
    }
    for (uint32_t i = 0; i < bufferCount; i++) {
        const bool write = (buffers[i].accessBits & rhi::RenderBufferAccess::WRITE) != 0;
        const bool compute = (stages & rhi::RenderBarrierStage::COMPUTE) != 0;
        lines.push_back("barrier " + nameOf(buffers[i].buffer) + (write ? " write" : " read") +
                        (compute ? " compute" : " graphics"));
    }
    inner->barriers(stages, buffers, bufferCount, textures, textureCount);
}

void RecordingCommandList::dispatch(uint32_t x, uint32_t y, uint32_t z) {
    lines.push_back("dispatch " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z));
    inner->dispatch(x, y, z);
}

void RecordingCommandList::drawInstanced(uint32_t vertexCount, uint32_t instanceCount, uint32_t startVertex,
                                         uint32_t startInstance) {
    lines.push_back("draw " + std::to_string(vertexCount) + " from " + std::to_string(startVertex));
    inner->drawInstanced(vertexCount, instanceCount, startVertex, startInstance);
}

void RecordingCommandList::drawIndexedInstanced(uint32_t indexCount, uint32_t instanceCount, uint32_t startIndex,
                                                int32_t baseVertex, uint32_t startInstance) {
    lines.push_back("draw-indexed " + std::to_string(indexCount) + " from " + std::to_string(startIndex));
    inner->drawIndexedInstanced(indexCount, instanceCount, startIndex, baseVertex, startInstance);
}

void RecordingCommandList::setPipeline(const rhi::RenderPipeline* pipeline) {
    lines.push_back("pipeline " + nameOf(pipeline));
    inner->setPipeline(pipeline);
}

void RecordingCommandList::setComputePushConstants(uint32_t rangeIndex, const void* data, uint32_t offset,
                                                   uint32_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    computePushConstants.emplace_back(bytes, bytes + size);
    inner->setComputePushConstants(rangeIndex, data, offset, size);
}

void RecordingCommandList::setComputeDescriptorSet(rhi::RenderDescriptorSet* set, uint32_t setIndex) {
    lines.push_back("compute-set " + std::to_string(setIndex) + " " + nameOf(set));
    inner->setComputeDescriptorSet(set, setIndex);
}

void RecordingCommandList::setGraphicsPipelineLayout(const rhi::RenderPipelineLayout* layout) {
    lines.push_back("layout " + nameOf(layout));
    inner->setGraphicsPipelineLayout(layout);
}

void RecordingCommandList::setGraphicsPushConstants(uint32_t rangeIndex, const void* data, uint32_t offset,
                                                    uint32_t size) {
    inner->setGraphicsPushConstants(rangeIndex, data, offset, size);
}

void RecordingCommandList::setGraphicsDescriptorSet(rhi::RenderDescriptorSet* set, uint32_t setIndex) {
    lines.push_back("set " + std::to_string(setIndex) + " " + nameOf(set));
    inner->setGraphicsDescriptorSet(set, setIndex);
}

void RecordingCommandList::setIndexBuffer(const rhi::RenderIndexBufferView* view) {
    lines.push_back("index-buffer " + nameOf(view != nullptr ? view->buffer.ref : nullptr));
    inner->setIndexBuffer(view);
}

void RecordingCommandList::setVertexBuffers(uint32_t startSlot, const rhi::RenderVertexBufferView* views,
                                            uint32_t viewCount, const rhi::RenderInputSlot* inputSlots) {
    lines.push_back("vertex-buffers " + nameOf(viewCount > 0 ? views[0].buffer.ref : nullptr));
    inner->setVertexBuffers(startSlot, views, viewCount, inputSlots);
}

void RecordingCommandList::setScissors(const rhi::RenderRect* rects, uint32_t count) {
    lines.push_back("scissor" + rectsOf(rects, count));
    inner->setScissors(rects, count);
}

void RecordingCommandList::setFramebuffer(const rhi::RenderFramebuffer* framebuffer) {
    lines.push_back("framebuffer " + nameOf(framebuffer));
    inner->setFramebuffer(framebuffer);
}

void RecordingCommandList::clearColor(uint32_t attachment, rhi::RenderColor color, const rhi::RenderRect* rects,
                                      uint32_t rectCount) {
    lines.push_back("clear-color " + std::to_string(attachment) + rectsOf(rects, rectCount));
    inner->clearColor(attachment, color, rects, rectCount);
}

void RecordingCommandList::clearDepth(bool depth, bool stencil, float value, uint32_t stencilValue,
                                      const rhi::RenderRect* rects, uint32_t rectCount) {
    lines.push_back(std::string("clear-depth ") + std::to_string(value) + (stencil ? " stencil" : "") +
                    rectsOf(rects, rectCount));
    inner->clearDepth(depth, stencil, value, stencilValue, rects, rectCount);
}

}  // namespace prism_test
