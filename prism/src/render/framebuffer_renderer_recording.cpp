#include "prism/render/framebuffer_renderer.h"

#include <algorithm>
#include <cmath>
#include "formats/other_mode.h"

#include "platform/thread_scratch.h"
#include "prism/framebuffers/texture_desc.h"
#include "prism/shaders/raster_pipeline.h"
#include "prism/shaders/raster_shaders.h"

namespace Prism {

namespace {

using Layout = rhi::RenderTextureLayout;
namespace Stage = rhi::RenderBarrierStage;
namespace Access = rhi::RenderBufferAccess;

bool isRasterKind(RendererDrawKind kind) {
    return kind == RendererDrawKind::Triangles || kind == RendererDrawKind::RawTriangles ||
           kind == RendererDrawKind::Rectangles;
}

void bindStructured(DescriptorSetBuilder& set, std::uint32_t index, const rhi::RenderBuffer* buffer,
                    std::uint64_t bytes, std::uint32_t stride) {
    if (buffer == nullptr) {
        return;
    }
    const rhi::RenderBufferStructuredView view{stride, 0};
    set.set()->setBuffer(index, buffer, bytes, &view);
}

void bindSlot(RasterMainSet& set, std::uint32_t binding, const BufferPair& pair, std::uint32_t stride) {
    bindStructured(set, set.indexOf(binding), pair.gpuBuffer.get(), pair.capacity, stride);
}

// A rectangle inside the target; empty when nothing of it is.
rhi::RenderRect clippedToTarget(const TargetRect& rect, const RenderTarget& target) {
    const auto width = static_cast<std::int32_t>(target.width);
    const auto height = static_cast<std::int32_t>(target.height);
    return {std::clamp(rect.left, 0, width), std::clamp(rect.top, 0, height), std::clamp(rect.right, 0, width),
            std::clamp(rect.bottom, 0, height)};
}

}  // namespace

struct FramebufferRenderer::DrawState {
    RendererDrawKind kind = RendererDrawKind::None;
    bool testGroup = false;
    const rhi::RenderPipeline* pipeline = nullptr;
    rhi::RenderDescriptorSet* textures = nullptr;
    TargetRect scissor;
};

void FramebufferRenderer::prepareGPUData(CommandWorker* worker, const WorkloadBuffers& buffers) {
    const std::vector<RenderIndices>& indices = drawLists_.renderIndices;
    uploader_->submit(
        {{indices.data(),
          0,
          indices.size(),
          sizeof(RenderIndices),
          rhi::RenderBufferFlag::STORAGE,
          {},
          &renderIndicesSlot_},
         {&frameParams, 0, 1, sizeof(FrameParams), rhi::RenderBufferFlag::CONSTANT, {}, &frameParamsSlot_}});
    updateDescriptorSets(buffers);
    if (vertexTestSet_ == nullptr) {
        vertexTestSet_ = std::make_unique<RSPVertexTestZSet>(worker->device);
    }
    const OutputBuffer& positions = buffers.outputBuffers[OutputSlot::ScreenPositions];
    const OutputBuffer& testIndices = buffers.outputBuffers[OutputSlot::Indices];
    const BufferPair& faces = buffers.drawBuffers[DrawSlot::FaceIndices];
    RSPVertexTestZSet& set = *vertexTestSet_;
    bindStructured(set, set.indexOf(1), positions.buffer.get(), positions.capacity, 16);
    bindStructured(set, set.indexOf(2), faces.gpuBuffer.get(), faces.capacity, 4);
    bindStructured(set, set.indexOf(3), testIndices.buffer.get(), testIndices.capacity, 4);
}

void FramebufferRenderer::createEmptyTexture(rhi::RenderDevice* device) {
    if (emptyTexture_ == nullptr) {
        emptyTexture_ = device->createTexture(textureDesc2D(1, 1, rhi::RenderFormat::R8G8B8A8_UNORM, 0));
        emptyTexture_->setName("Framebuffer Renderer Empty Texture");
        emptyTextureTransitioned_ = false;
    }
}

const rhi::RenderTexture* FramebufferRenderer::textureOfSlot(std::uint32_t slot) const {
    for (const TexturePlacement& placement : placements_) {
        if (placement.index == slot) {
            return placement.texture;
        }
    }
    const CachedTexture* cached = slot < textureMap_.textures.size() ? textureMap_.textures[slot] : nullptr;
    if (cached == nullptr) {
        return nullptr;
    }
    const CachedTexture* replacement =
        slot < textureMap_.textureReplacements.size() ? textureMap_.textureReplacements[slot] : nullptr;
    const CachedTexture* source = textureMap_.replacementsEnabled && replacement != nullptr ? replacement : cached;
    // A texture not decoded yet has only its one-dimensional TMEM bytes, which a slot of the
    // two-dimensional array cannot hold.
    return source->texture.get();
}

void FramebufferRenderer::updateDescriptorSets(const WorkloadBuffers& buffers) {
    RasterMainSet& main = *mainSet_;
    main.set()->setBuffer(main.indexOf(1), frameParamsSlot_.gpuBuffer.get(), sizeof(FrameParams));
    bindStructured(main, main.indexOf(5), renderIndicesSlot_.gpuBuffer.get(), renderIndicesSlot_.capacity,
                   sizeof(RenderIndices));
    bindSlot(main, 2, buffers.drawBuffers[DrawSlot::RDPParams], sizeof(RDPParams));
    bindSlot(main, 3, buffers.drawBuffers[DrawSlot::RDPTiles], sizeof(RDPTile));
    bindSlot(main, 4, buffers.drawBuffers[DrawSlot::GPUTiles], sizeof(GPUTile));
    bindSlot(main, 6, buffers.drawBuffers[DrawSlot::RenderParams], sizeof(ShaderDescription));
    writeTexturePairSets();
}

void FramebufferRenderer::recordPreamble(CommandWorker* worker, const std::vector<BufferUploader*>& uploaders,
                                         const RendererDescriptorSets* processPass, const RSPWorldPass* worldPass,
                                         const WorkloadBuffers& buffers) {
    rhi::RenderCommandList* list = worker->commandList.get();
    std::vector<rhi::RenderTextureBarrier> firstUse;
    if (!colorDummyTransitioned_ && colorDummy_ != nullptr) {
        firstUse.push_back({colorDummy_.get(), Layout::SHADER_READ});
        colorDummyTransitioned_ = true;
    }
    if (!depthDummyTransitioned_ && depthDummy_ != nullptr) {
        firstUse.push_back({depthDummy_.get(), Layout::DEPTH_READ});
        depthDummyTransitioned_ = true;
    }
    if (!emptyTextureTransitioned_ && emptyTexture_ != nullptr) {
        firstUse.push_back({emptyTexture_.get(), Layout::SHADER_READ});
        emptyTextureTransitioned_ = true;
    }
    if (!firstUse.empty()) {
        list->barriers(Stage::GRAPHICS | Stage::COMPUTE, nullptr, 0, firstUse.data(),
                       static_cast<std::uint32_t>(firstUse.size()));
    }
    for (BufferUploader* uploader : uploaders) {
        uploader->recordBarriersBefore(list);
    }
    uploader_->recordBarriersBefore(list);
    for (BufferUploader* uploader : uploaders) {
        uploader->recordCopies(list);
    }
    uploader_->recordCopies(list);
    for (BufferUploader* uploader : uploaders) {
        uploader->recordBarriersAfter(list);
    }
    if (processPass != nullptr) {
        processPass->record(worker, *library_, buffers);
    }
    if (worldPass != nullptr) {
        worldPass->record(worker, *library_, buffers);
    }
    uploader_->recordBarriersAfter(list);
    lastUploaders_ = uploaders;
    if (!tileCopyBarriers_.empty()) {
        list->barriers(Stage::GRAPHICS | Stage::COMPUTE, nullptr, 0, tileCopyBarriers_.data(),
                       static_cast<std::uint32_t>(tileCopyBarriers_.size()));
    }
}

void FramebufferRenderer::waitForUploaders() {
    uploader_->waitForIdle();
    for (BufferUploader* uploader : lastUploaders_) {
        uploader->waitForIdle();
    }
}

void FramebufferRenderer::bindFramebuffer(rhi::RenderCommandList* list, const RendererFramebuffer& record) const {
    list->setFramebuffer(record.binding->framebuffers[depthMode_].get());
}

void FramebufferRenderer::recordFramebufferDraws(CommandWorker* worker, std::uint32_t framebufferIndex) {
    rhi::RenderCommandList* list = worker->commandList.get();
    const RendererFramebuffer& record = framebuffers_[framebufferIndex];
    RenderTarget* color = record.binding->colorTarget;
    RenderTarget* depth = record.binding->depthTarget;
    thread_local platform::ThreadScratch<std::vector<rhi::RenderTextureBarrier>> barriersPerThread;
    std::vector<rhi::RenderTextureBarrier>& barriers = barriersPerThread.get();
    barriers.clear();
    if (color != nullptr) {
        barriers.push_back({color->texture.get(), Layout::COLOR_WRITE});
        if (color->coverageTexture != nullptr) {
            barriers.push_back({color->coverageTexture.get(), Layout::COLOR_WRITE});
        }
    }
    if (depth != nullptr) {
        barriers.push_back({depth->texture.get(), Layout::DEPTH_WRITE});
    }
    std::erase_if(barriers, [](const rhi::RenderTextureBarrier& b) { return b.texture == nullptr; });
    if (!barriers.empty()) {
        list->barriers(Stage::GRAPHICS, nullptr, 0, barriers.data(), static_cast<std::uint32_t>(barriers.size()));
    }
    depthMode_ = DepthWritable;
    bindFramebuffer(list, record);
    for (const std::uint64_t listIndex : record.listOrder) {
        if (depthMode_ == DepthReadOnly) {
            const rhi::RenderTextureBarrier writable{depth->texture.get(), Layout::DEPTH_WRITE};
            list->barriers(Stage::GRAPHICS, nullptr, 0, &writable, 1);
            depthMode_ = DepthWritable;
            bindFramebuffer(list, record);
        }
        recordDrawList(worker, record, record.drawLists[listIndex]);
    }
}

bool FramebufferRenderer::setDepthReadOnly(rhi::RenderCommandList* list, const RendererFramebuffer& record,
                                           DepthMode mode) {
    // Without a depth target there is nothing to protect and no read-only framebuffer.
    if (mode == depthMode_ || record.binding->depthTarget == nullptr) {
        return false;
    }
    const rhi::RenderTextureBarrier barrier{record.binding->depthTarget->texture.get(),
                                            mode == DepthReadOnly ? Layout::DEPTH_READ : Layout::DEPTH_WRITE};
    // Read-only depth is also what a vertex test samples from its compute pass.
    list->barriers(mode == DepthReadOnly ? Stage::GRAPHICS | Stage::COMPUTE : Stage::GRAPHICS, nullptr, 0, &barrier, 1);
    depthMode_ = mode;
    bindFramebuffer(list, record);
    return true;
}

void FramebufferRenderer::restoreRasterState(rhi::RenderCommandList* list, const RendererFramebuffer& record,
                                             DrawState& state) {
    state = DrawState{};
    if (pipelineLayout_ == nullptr) {
        return;
    }
    list->setGraphicsPipelineLayout(pipelineLayout_);
    list->setGraphicsDescriptorSet(mainSet_->set(), 0);
    FramebufferSet& framebufferSet = depthMode_ == DepthReadOnly ? *record.setWithDepth : *record.setWithDummyDepth;
    list->setGraphicsDescriptorSet(framebufferSet.set(), 3);
    const FloatViewport& v = record.viewport;
    const rhi::RenderViewport viewport{v.x, v.y, v.width, v.height, v.minDepth, v.maxDepth};
    list->setViewports(&viewport, 1);
}

void FramebufferRenderer::drawRepetitions(rhi::RenderCommandList* list, const RendererFramebuffer& record,
                                          std::uint32_t drawIndex) {
    const RendererDraw& draw = drawLists_.draws[drawIndex];
    const RepetitionRange& r = draw.repetition;
    const float vw = record.viewport.width;
    for (std::int32_t i = r.first; i <= r.last; ++i) {
        RasterParams params{drawIndex, {}, draw.screenScale, draw.screenOffset};
        if (r.step > 0.0f) {
            const float position = static_cast<float>(i) * r.step;
            const float t = std::round((position + r.left) * r.horizontalScale + vw / 2.0f);
            const float u = std::round((position + r.right) * r.horizontalScale + vw / 2.0f);
            params.screenScale[0] = (u - t) / vw;
            params.screenOffset[0] = (t + 1.0f + u - vw) / vw;
        }
        list->setGraphicsPushConstants(0, &params, 0, sizeof(params));
        if (draw.kind == RendererDrawKind::Triangles) {
            list->drawIndexedInstanced(3 * draw.triangleCount, 1, draw.start, 0, 0);
        } else {
            list->drawInstanced(3 * draw.triangleCount, 1, draw.start, 0);
        }
    }
}

void FramebufferRenderer::recordDrawList(CommandWorker* worker, const RendererFramebuffer& record,
                                         const std::vector<std::uint32_t>& drawList) {
    rhi::RenderCommandList* list = worker->commandList.get();
    RenderTarget* color = record.binding->colorTarget;
    RenderTarget* depth = record.binding->depthTarget;
    DrawState state;
    if (color != nullptr) {
        if (color->coverageTexture != nullptr) {
            color->copyToCoverage(worker);
            bindFramebuffer(list, record);
        }
        restoreRasterState(list, record, state);
    }
    for (const std::uint32_t index : drawList) {
        const RendererDraw& draw = drawLists_.draws[index];
        if (isRasterKind(draw.kind)) {
            // The raster pipelines write colour: a pair without a colour target has nothing they
            // could be bound with.
            if (color == nullptr) {
                continue;
            }
            const bool testGroup = (draw.flags & RendererDrawFlag::TestGroupMember) != 0;
            if (draw.kind != state.kind || (draw.kind == RendererDrawKind::Triangles && testGroup != state.testGroup)) {
                if (draw.kind == RendererDrawKind::Triangles) {
                    list->setVertexBuffers(0, triangleViews_, kRasterInputCount, kRasterInputSlots);
                    list->setIndexBuffer(testGroup ? &testIndexView_ : &triangleIndexView_);
                } else {
                    list->setVertexBuffers(0, rectangleViews_, kRasterInputCount, kRasterInputSlots);
                }
                state.kind = draw.kind;
                state.testGroup = testGroup;
            }
            // A draw's scissor may reach past the target's edges (the misalignment margin and the
            // origin shifts move it); a negative offset is invalid to the GPU, and what lies outside
            // the target is never drawn anyway.
            const rhi::RenderRect scissor = clippedToTarget(draw.scissor, *color);
            if (scissor.left >= scissor.right || scissor.top >= scissor.bottom) {
                continue;
            }
            const formats::gbi::OtherModeLow low{draw.renderParams.omL};
            bool switched = false;
            if (low.depth_mode() == formats::gbi::other_mode_l::kDepthDecal) {
                switched = setDepthReadOnly(list, record, DepthReadOnly);
            } else if (low.depth_update() != 0) {
                switched = setDepthReadOnly(list, record, DepthWritable);
            }
            if (switched) {
                FramebufferSet& set = depthMode_ == DepthReadOnly ? *record.setWithDepth : *record.setWithDummyDepth;
                list->setGraphicsDescriptorSet(set.set(), 3);
            }
            if (draw.scissor != state.scissor) {
                list->setScissors(&scissor, 1);
                state.scissor = draw.scissor;
            }
            if (draw.pipeline != state.pipeline) {
                list->setPipeline(draw.pipeline);
                state.pipeline = draw.pipeline;
            }
            // The textures and the TMEM images are read through the same array.
            if (rhi::RenderDescriptorSet* textures = textureSetOf(index); textures != state.textures) {
                list->setGraphicsDescriptorSet(textures, 1);
                list->setGraphicsDescriptorSet(textures, 2);
                state.textures = textures;
            }
            drawRepetitions(list, record, index);
            if ((draw.flags & RendererDrawFlag::PostBlendNoise) != 0) {
                if ((draw.flags & RendererDrawFlag::NegativeNoise) != 0) {
                    list->setPipeline(postBlendNoiseNegativeSubtract_);
                    drawRepetitions(list, record, index);
                } else {
                    list->setPipeline(postBlendNoiseAdd_);
                    drawRepetitions(list, record, index);
                    list->setPipeline(postBlendNoiseSubtract_);
                    drawRepetitions(list, record, index);
                }
                state.pipeline = nullptr;
            }
        } else if (draw.kind == RendererDrawKind::Clear) {
            RenderTarget* target = color != nullptr ? color : depth;
            if (target == nullptr) {
                continue;
            }
            const bool whole = draw.clear.rect == TargetRect{0, 0, static_cast<std::int32_t>(target->width),
                                                             static_cast<std::int32_t>(target->height)};
            const rhi::RenderRect rect = clippedToTarget(draw.clear.rect, *target);
            if (!whole && (rect.left >= rect.right || rect.top >= rect.bottom)) {
                continue;
            }
            const rhi::RenderRect* rects = whole ? nullptr : &rect;
            const std::uint32_t rectCount = whole ? 0 : 1;
            const std::array<float, 4>& c = draw.clear.color;
            if (color != nullptr) {
                list->clearColor(0, {c[0], c[1], c[2], c[3]}, rects, rectCount);
                if (color->coverageTexture != nullptr) {
                    list->clearColor(1, {c[0], c[1], c[2], c[3]}, rects, rectCount);
                }
            } else {
                // A vertex test may have left depth read-only; a clear writes it.
                setDepthReadOnly(list, record, DepthWritable);
                list->clearDepth(true, false, c[0], 0, rects, rectCount);
            }
        } else if (draw.kind == RendererDrawKind::VertexTest) {
            if (setDepthReadOnly(list, record, DepthReadOnly) && color != nullptr) {
                list->setGraphicsDescriptorSet(record.setWithDepth->set(), 3);
            }
            const rhi::RenderBufferBarrier write{testIndexBuffer_, Access::WRITE};
            list->barriers(Stage::COMPUTE, &write, 1, nullptr, 0);
            const bool multisampled = color != nullptr && color->multisampling.sampleCount > 1;
            const PipelineAndLayout& test = multisampled ? library_->rspVertexTestZMS : library_->rspVertexTestZ;
            list->setPipeline(test.pipeline.get());
            list->setComputePipelineLayout(test.layout.get());
            list->setComputePushConstants(0, &draw.vertexTest, 0, sizeof(draw.vertexTest));
            list->setComputeDescriptorSet(vertexTestSet_->set(), 0);
            list->setComputeDescriptorSet(record.setWithDepth->set(), 1);
            list->dispatch(1, 1, 1);
            const rhi::RenderBufferBarrier read{testIndexBuffer_, Access::READ};
            list->barriers(Stage::GRAPHICS, &read, 1, nullptr, 0);
            restoreRasterState(list, record, state);
        }
    }
    if (color != nullptr) {
        color->markDirty();
        if (color->coverageTexture != nullptr) {
            color->restoreCoverage(worker, *library_);
            bindFramebuffer(list, record);
        }
    }
    if (depth != nullptr) {
        depth->markDirty();
    }
}

}  // namespace Prism
