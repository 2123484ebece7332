#pragma once
// A command list that forwards every call to a real one and notes the calls a test asserts on,
// one line each, with the objects named by the test. The real list is handed back before it is
// submitted, so the recorded work still runs under the validation layer.

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rhi/render_interface.h"

namespace prism_test {

class RecordingCommandList final : public rhi::RenderCommandList {
public:
    explicit RecordingCommandList(std::unique_ptr<rhi::RenderCommandList> inner) : inner(std::move(inner)) {}

    void name(const void* object, std::string objectName) { names_[object] = std::move(objectName); }
    std::string nameOf(const void* object) const {
        const auto it = names_.find(object);
        return it == names_.end() ? (object == nullptr ? "none" : "?") : it->second;
    }
    // The calls noted so far whose line starts with one of the prefixes.
    std::vector<std::string> linesStartingWith(const std::vector<std::string>& prefixes) const;

    std::unique_ptr<rhi::RenderCommandList> inner;
    std::vector<std::string> lines;
    std::vector<std::vector<uint8_t>> computePushConstants;

    void begin() override { inner->begin(); }
    void end() override { inner->end(); }
    void barriers(rhi::RenderBarrierStages stages, const rhi::RenderBufferBarrier* buffers, uint32_t bufferCount,
                  const rhi::RenderTextureBarrier* textures, uint32_t textureCount) override;
    void dispatch(uint32_t x, uint32_t y, uint32_t z) override;
    void traceRays(uint32_t width, uint32_t height, uint32_t depth, rhi::RenderBufferReference table,
                   const rhi::RenderShaderBindingGroupsInfo& groups) override {
        inner->traceRays(width, height, depth, table, groups);
    }
    void drawInstanced(uint32_t vertexCount, uint32_t instanceCount, uint32_t startVertex,
                       uint32_t startInstance) override;
    void drawIndexedInstanced(uint32_t indexCount, uint32_t instanceCount, uint32_t startIndex, int32_t baseVertex,
                              uint32_t startInstance) override;
    void setPipeline(const rhi::RenderPipeline* pipeline) override;
    void setComputePipelineLayout(const rhi::RenderPipelineLayout* layout) override {
        inner->setComputePipelineLayout(layout);
    }
    void setComputePushConstants(uint32_t rangeIndex, const void* data, uint32_t offset, uint32_t size) override;
    void setComputeDescriptorSet(rhi::RenderDescriptorSet* set, uint32_t setIndex) override;
    void setGraphicsPipelineLayout(const rhi::RenderPipelineLayout* layout) override;
    void setGraphicsPushConstants(uint32_t rangeIndex, const void* data, uint32_t offset, uint32_t size) override;
    void setGraphicsDescriptorSet(rhi::RenderDescriptorSet* set, uint32_t setIndex) override;
    void setGraphicsRootDescriptor(rhi::RenderBufferReference reference, uint32_t index) override {
        inner->setGraphicsRootDescriptor(reference, index);
    }
    void setRaytracingPipelineLayout(const rhi::RenderPipelineLayout* layout) override {
        inner->setRaytracingPipelineLayout(layout);
    }
    void setRaytracingPushConstants(uint32_t rangeIndex, const void* data, uint32_t offset, uint32_t size) override {
        inner->setRaytracingPushConstants(rangeIndex, data, offset, size);
    }
    void setRaytracingDescriptorSet(rhi::RenderDescriptorSet* set, uint32_t setIndex) override {
        inner->setRaytracingDescriptorSet(set, setIndex);
    }
    void setIndexBuffer(const rhi::RenderIndexBufferView* view) override;
    void setVertexBuffers(uint32_t startSlot, const rhi::RenderVertexBufferView* views, uint32_t viewCount,
                          const rhi::RenderInputSlot* inputSlots) override;
    void setViewports(const rhi::RenderViewport* viewports, uint32_t count) override {
        inner->setViewports(viewports, count);
    }
    void setScissors(const rhi::RenderRect* rects, uint32_t count) override;
    void setFramebuffer(const rhi::RenderFramebuffer* framebuffer) override;
    void setDepthBias(float bias, float clamp, float slope) override { inner->setDepthBias(bias, clamp, slope); }
    void clearColor(uint32_t attachment, rhi::RenderColor color, const rhi::RenderRect* rects,
                    uint32_t rectCount) override;
    void clearDepth(bool depth, bool stencil, float value, uint32_t stencilValue, const rhi::RenderRect* rects,
                    uint32_t rectCount) override;
    void copyBufferRegion(rhi::RenderBufferReference dst, rhi::RenderBufferReference src, uint64_t size) override {
        inner->copyBufferRegion(dst, src, size);
    }
    void copyTextureRegion(const rhi::RenderTextureCopyLocation& dst, const rhi::RenderTextureCopyLocation& src,
                           uint32_t x, uint32_t y, uint32_t z, const rhi::RenderBox* box) override {
        inner->copyTextureRegion(dst, src, x, y, z, box);
    }
    void copyBuffer(const rhi::RenderBuffer* dst, const rhi::RenderBuffer* src) override {
        inner->copyBuffer(dst, src);
    }
    void copyTexture(const rhi::RenderTexture* dst, const rhi::RenderTexture* src) override {
        inner->copyTexture(dst, src);
    }
    void resolveTexture(const rhi::RenderTexture* dst, const rhi::RenderTexture* src) override {
        inner->resolveTexture(dst, src);
    }
    void resolveTextureRegion(const rhi::RenderTexture* dst, uint32_t x, uint32_t y, const rhi::RenderTexture* src,
                              const rhi::RenderRect* rect, rhi::RenderResolveMode mode) override {
        inner->resolveTextureRegion(dst, x, y, src, rect, mode);
    }
    void buildBottomLevelAS(const rhi::RenderAccelerationStructure* dst, rhi::RenderBufferReference scratch,
                            const rhi::RenderBottomLevelASBuildInfo& info) override {
        inner->buildBottomLevelAS(dst, scratch, info);
    }
    void buildTopLevelAS(const rhi::RenderAccelerationStructure* dst, rhi::RenderBufferReference scratch,
                         rhi::RenderBufferReference instances, const rhi::RenderTopLevelASBuildInfo& info) override {
        inner->buildTopLevelAS(dst, scratch, instances, info);
    }
    void discardTexture(const rhi::RenderTexture* texture) override { inner->discardTexture(texture); }
    void resetQueryPool(const rhi::RenderQueryPool* pool, uint32_t first, uint32_t count) override {
        inner->resetQueryPool(pool, first, count);
    }
    void writeTimestamp(const rhi::RenderQueryPool* pool, uint32_t index) override {
        inner->writeTimestamp(pool, index);
    }
    bool isValid() const override { return inner->isValid(); }

private:
    std::map<const void*, std::string> names_;
};

}  // namespace prism_test
