// The GPU work that keeps render targets and the textures made from framebuffers consistent with
// guest RAM: RAM changes drawn into render targets and regions of render targets copied into
// tile-copy textures (reinterpretations of those copies are in framebuffer_reinterpret.cpp).

#include <algorithm>
#include <cmath>

#include "prism/framebuffers/framebuffer_manager.h"
#include "prism/framebuffers/texture_desc.h"

namespace Prism {

namespace {

using Layout = rhi::RenderTextureLayout;
namespace Stage = rhi::RenderBarrierStage;

uint32_t scaled(uint32_t value, float scale, uint32_t low) {
    const float v = std::round(float(value) * scale);
    if (!(v >= float(low))) {
        return low;
    }
    return v >= float(TileCopy::kMaxSize) ? TileCopy::kMaxSize : uint32_t(v);
}

struct TextureCopyCB {
    float uvScroll[2];
    float uvScale[2];
};

}  // namespace

void FramebufferManager::prepareOperations(CommandWorker* worker, const std::vector<FramebufferOperation>& operations,
                                           std::array<float, 2> scale, RenderTargetManager& targets,
                                           std::set<RenderTarget*>& resized) {
    for (const FramebufferOperation& operation : operations) {
        if (operation.type == FramebufferOperation::TileCopy) {
            prepareTileCopy(worker, operation, scale, targets, resized);
        } else if (operation.type == FramebufferOperation::Reinterpret) {
            prepareReinterpretation(worker, operation, targets.highPrecisionColor());
        }
    }
}

void FramebufferManager::prepareTileCopy(CommandWorker* worker, const FramebufferOperation& operation,
                                         std::array<float, 2> scale, RenderTargetManager& targets,
                                         std::set<RenderTarget*>& resized) {
    TileCopy& copy = tileCopies_[operation.tileCopyId];
    copy.id = operation.tileCopyId;
    Framebuffer* fb = find(operation.address);
    if (fb == nullptr) {
        copy.skip = true;
        return;
    }
    const TileCopyRegion& region = operation.region;
    copy.width = scaled(region.right - region.left, scale[0], 1);
    copy.height = scaled(region.bottom - region.top, scale[1], 1);
    copy.left = scaled(region.left, scale[0], 0);
    copy.top = scaled(region.top, scale[1], 0);
    copy.address = operation.address;
    copy.copyFlag = 1;
    copy.firstParameters = {0, 0};
    copy.secondParameters = {0xFFFFFFFFu, 0xFFFFFFFFu};
    copy.ditherOffset = {copy.left, copy.top};
    copy.ditherMode = region.ditherMode;
    copy.sampleScale = 1.0f;
    copy.reloadColor = false;
    copy.reloadDepth = false;
    copy.skip = false;

    ensureTileCopyTexture(worker->device, copy, targets.highPrecisionColor(), true);

    const ScaledTargetSize size = scaledTargetSize(fb->width, fb->height, scale);
    auto grow = [&](uint32_t kind, bool& reload) {
        RenderTarget* target = targets.get({fb->address, fb->width, fb->siz, kind});
        if (target->resize(worker, size.width, size.height)) {
            target->resolutionScale = scale;
            resized.insert(target);
            reload = true;
        }
    };
    grow(RenderTarget::kColor, copy.reloadColor);
    if (fb->usedAsDepth) {
        grow(RenderTarget::kDepth, copy.reloadDepth);
    }
}

void FramebufferManager::reloadTarget(CommandWorker* worker, const RDRAMCopyStore& store, const ShaderLibrary& library,
                                      Framebuffer& fb, RenderTarget& target, uint32_t copyId) {
    if (target.kind == RenderTarget::kDepth) {
        target.clearDepth(worker);
    } else {
        target.clearColor(worker);
    }
    FramebufferChange* change =
        fb.uploadStoredRAM(worker, store, changePool_, target.kind, fb.fmt, copyId, 0, fb.height, library);
    if (change != nullptr) {
        target.copyFromChange(worker, *change, fb.width, fb.height, 0, library);
    }
}

void FramebufferManager::performTileCopy(CommandWorker* worker, const RDRAMCopyStore& store,
                                         const ShaderLibrary& library, const FramebufferOperation& operation,
                                         RenderTargetManager& targets, uint32_t copyId,
                                         std::vector<TileCopyDraw>& draws, std::vector<TileCopy*>& discards) {
    auto it = tileCopies_.find(operation.tileCopyId);
    Framebuffer* fb = find(operation.address);
    if (it == tileCopies_.end() || it->second.skip || it->second.texture == nullptr || fb == nullptr) {
        return;
    }
    TileCopy& copy = it->second;
    RenderTarget* color = targets.get({fb->address, fb->width, fb->siz, RenderTarget::kColor});
    if (copy.reloadColor) {
        reloadTarget(worker, store, library, *fb, *color, copyId);
    }
    if (fb->renderTargetKind == int32_t(RenderTarget::kDepth)) {
        // The newest contents are in the depth target: they are what a load of the image reads.
        RenderTarget* depth = targets.get({fb->address, fb->width, fb->siz, RenderTarget::kDepth});
        if (copy.reloadDepth) {
            reloadTarget(worker, store, library, *fb, *depth, copyId);
        }
        color->copyRegionFromTarget(worker, *depth, fb->modifiedRegion, library);
        fb->resetModifiedRegion();
    }
    color->resolve(worker, library);
    const uint32_t right = std::min(color->width, copy.left + copy.width);
    const uint32_t bottom = std::min(color->height, copy.top + copy.height);
    if (right <= copy.left || bottom <= copy.top) {
        return;
    }
    if (copy.newTexture) {
        discards.push_back(&copy);
        copy.newTexture = false;
    }
    if (color->tileCopySourceSet == nullptr) {
        color->tileCopySourceSet = std::make_unique<SingleTextureDescriptorSet>(worker->device);
        color->tileCopySourceSet->set()->setTexture(color->tileCopySourceSet->texture, color->readableTexture(),
                                                    Layout::SHADER_READ, color->readableView());
    }
    draws.push_back(
        {color, &copy, float(copy.left), float(copy.top), float(right - copy.left), float(bottom - copy.top)});
}

void FramebufferManager::performOperations(CommandWorker* worker, FramebufferChangePool& pool,
                                           const RDRAMCopyStore& store, const ShaderLibrary& library,
                                           const std::vector<FramebufferOperation>& operations,
                                           RenderTargetManager& targets, uint32_t copyId, TextureCache* textureCache,
                                           uint64_t currentFrame) {
    std::vector<TileCopyDraw> draws;
    std::vector<ReinterpretDispatch> dispatches;
    std::vector<TileCopy*> discards;
    for (const FramebufferOperation& operation : operations) {
        if (operation.type == FramebufferOperation::RAMChange) {
            Framebuffer* fb = find(operation.address);
            FramebufferChange* change = pool.find(operation.changeId);
            if (fb == nullptr || fb->renderTargetKind == 0 || change == nullptr) {
                continue;
            }
            RenderTarget* target = targets.get({fb->address, fb->width, fb->siz, uint32_t(fb->renderTargetKind)});
            if (!target->isEmpty()) {
                target->copyFromChange(worker, *change, fb->width, fb->height, 0, library);
            }
        } else if (operation.type == FramebufferOperation::TileCopy) {
            performTileCopy(worker, store, library, operation, targets, copyId, draws, discards);
        } else if (operation.type == FramebufferOperation::Reinterpret) {
            performReinterpretation(worker, operation, targets.highPrecisionColor(), textureCache, currentFrame,
                                    dispatches, discards);
        }
    }

    rhi::RenderCommandList* list = worker->commandList.get();
    if (!discards.empty()) {
        std::vector<rhi::RenderTextureBarrier> barriers;
        for (TileCopy* copy : discards) {
            barriers.push_back({copy->texture.get(), Layout::COLOR_WRITE});
        }
        list->barriers(Stage::GRAPHICS, nullptr, 0, barriers.data(), uint32_t(barriers.size()));
        for (TileCopy* copy : discards) {
            list->discardTexture(copy->texture.get());
        }
    }
    if (!draws.empty()) {
        recordTileCopyDraws(list, library, draws);
    }
    if (!dispatches.empty()) {
        recordReinterpretDispatches(list, library, dispatches);
    }
}

void FramebufferManager::recordTileCopyDraws(rhi::RenderCommandList* list, const ShaderLibrary& library,
                                             const std::vector<TileCopyDraw>& draws) {
    std::vector<rhi::RenderTextureBarrier> before;
    std::vector<rhi::RenderTextureBarrier> after;
    std::set<RenderTarget*> sources;
    for (const TileCopyDraw& draw : draws) {
        before.push_back({draw.copy->texture.get(), Layout::COLOR_WRITE});
        after.push_back({draw.copy->texture.get(), Layout::SHADER_READ});
        if (sources.insert(draw.source).second) {
            before.push_back({draw.source->readableTexture(), Layout::SHADER_READ});
        }
    }
    list->barriers(Stage::GRAPHICS, nullptr, 0, before.data(), uint32_t(before.size()));
    list->setPipeline(library.textureCopy.pipeline.get());
    list->setGraphicsPipelineLayout(library.textureCopy.layout.get());
    const rhi::RenderDescriptorSet* bound = nullptr;
    for (const TileCopyDraw& draw : draws) {
        list->setFramebuffer(draw.copy->framebuffer.get());
        const rhi::RenderViewport viewport{0.0f, 0.0f, draw.width, draw.height, 0.0f, 1.0f};
        const rhi::RenderRect scissor{0, 0, int32_t(std::lround(draw.width)), int32_t(std::lround(draw.height))};
        list->setViewports(&viewport, 1);
        list->setScissors(&scissor, 1);
        rhi::RenderDescriptorSet* set = draw.source->tileCopySourceSet->set();
        if (set != bound) {
            list->setGraphicsDescriptorSet(set, 0);
            bound = set;
        }
        // The copy shader samples in texture coordinates of the whole source target.
        const float w = float(draw.source->width);
        const float h = float(draw.source->height);
        const TextureCopyCB push{{draw.left / w, draw.top / h}, {draw.width / w, draw.height / h}};
        list->setGraphicsPushConstants(0, &push);
        list->drawInstanced(3, 1, 0, 0);
    }
    list->barriers(Stage::GRAPHICS | Stage::COMPUTE, nullptr, 0, after.data(), uint32_t(after.size()));
}

}  // namespace Prism
