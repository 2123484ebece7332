#include "prism/inspector/imgui_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "imguiPS.h"
#include "imguiVS.h"
#include "prism/framebuffers/command_worker.h"
#include "prism/shaders/pipeline_layout_builder.h"

namespace Prism {

namespace {

using rhi::RenderFormat;

struct ImGuiCB {
    float scale[2];
    float translate[2];
};
static_assert(sizeof(ImGuiCB) == 16);

constexpr rhi::RenderInputSlot kInputSlot = {0, sizeof(ImDrawVert),
                                             rhi::RenderInputSlotClassification::PER_VERTEX_DATA};
const rhi::RenderInputElement kInputElements[] = {
    {"POSITION", 0, 0, RenderFormat::R32G32_FLOAT, 0, uint32_t(offsetof(ImDrawVert, pos))},
    {"TEXCOORD", 0, 1, RenderFormat::R32G32_FLOAT, 0, uint32_t(offsetof(ImDrawVert, uv))},
    {"COLOR", 0, 2, RenderFormat::R8G8B8A8_UNORM, 0, uint32_t(offsetof(ImDrawVert, col))},
};
constexpr RenderFormat kIndexFormat = sizeof(ImDrawIdx) == 2 ? RenderFormat::R16_UINT : RenderFormat::R32_UINT;
// Buffers grow in steps of this many bytes, so a growing interface does not remake them every frame.
constexpr uint64_t kBufferGranule = 64 * 1024;

std::unique_ptr<rhi::RenderBuffer> createUploadBuffer(rhi::RenderDevice* device, uint64_t size,
                                                      rhi::RenderBufferFlags flags) {
    rhi::RenderBufferDesc desc;
    desc.size = size;
    desc.heapType = rhi::RenderHeapType::UPLOAD;
    desc.flags = flags;
    return device->createBuffer(desc);
}

// The buffer when it holds `needed` bytes, else a new one rounded up to the granule.
void reserve(rhi::RenderDevice* device, std::unique_ptr<rhi::RenderBuffer>& buffer, uint64_t& capacity, uint64_t needed,
             rhi::RenderBufferFlags flags) {
    if (buffer != nullptr && capacity >= needed) {
        return;
    }
    capacity = (needed + kBufferGranule - 1) / kBufferGranule * kBufferGranule;
    buffer = createUploadBuffer(device, capacity, flags);
}

}  // namespace

ImGuiRenderer::ImGuiRenderer(rhi::RenderDevice* device, rhi::RenderFormat targetFormat) : device_(device) {
    rhi::RenderSamplerDesc samplerDesc;
    samplerDesc.minFilter = rhi::RenderFilter::LINEAR;
    samplerDesc.magFilter = rhi::RenderFilter::LINEAR;
    samplerDesc.mipmapMode = rhi::RenderMipmapMode::LINEAR;
    samplerDesc.addressU = rhi::RenderTextureAddressMode::CLAMP;
    samplerDesc.addressV = rhi::RenderTextureAddressMode::CLAMP;
    samplerDesc.addressW = rhi::RenderTextureAddressMode::CLAMP;
    samplerDesc.maxAnisotropy = 1;
    samplerDesc.comparisonFunc = rhi::RenderComparisonFunction::NEVER;
    samplerDesc.borderColor = rhi::RenderBorderColor::OPAQUE_ZERO;
    samplerDesc.minLOD = -1000.0f;
    samplerDesc.maxLOD = 1000.0f;
    samplerDesc.shaderVisibility = rhi::RenderShaderVisibility::PIXEL;
    sampler_ = device_->createSampler(samplerDesc);
    font_ = uploadFontAtlas();
    createPipeline(targetFormat);
}

ImGuiRenderer::~ImGuiRenderer() = default;

ImGuiRenderer::FontBinding ImGuiRenderer::uploadFontAtlas() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * 4;

    rhi::RenderTextureDesc desc;
    desc.dimension = rhi::RenderTextureDimension::TEXTURE_2D;
    desc.width = uint32_t(width);
    desc.height = uint32_t(height);
    desc.depth = 1;
    desc.mipLevels = 1;
    desc.arraySize = 1;
    desc.format = RenderFormat::R8G8B8A8_UNORM;
    FontBinding binding;
    binding.texture = device_->createTexture(desc);
    rhi::RenderTexture* texture = binding.texture.get();

    std::unique_ptr<rhi::RenderBuffer> staging = createUploadBuffer(device_, bytes, rhi::RenderBufferFlag::NONE);
    std::memcpy(staging->map(), pixels, bytes);
    staging->unmap();
    {
        CommandWorker worker(device_, "Inspector Upload", rhi::RenderCommandListType::DIRECT);
        CommandWorkerScope scope(&worker);
        rhi::RenderCommandList* list = scope.list();
        const rhi::RenderTextureBarrier copyDest{texture, rhi::RenderTextureLayout::COPY_DEST};
        list->barriers(rhi::RenderBarrierStage::COPY, nullptr, 0, &copyDest, 1);
        list->copyTextureRegion(rhi::RenderTextureCopyLocation::Subresource(texture),
                                rhi::RenderTextureCopyLocation::PlacedFootprint(staging.get(), desc.format, desc.width,
                                                                                desc.height, 1, desc.width));
        const rhi::RenderTextureBarrier readable{texture, rhi::RenderTextureLayout::SHADER_READ};
        list->barriers(rhi::RenderBarrierStage::GRAPHICS, nullptr, 0, &readable, 1);
    }
    // The pixels live on the GPU now; ImGui's copy of the atlas image is not needed again.
    atlas.ClearTexData();
    atlas.SetTexID(static_cast<ImTextureID>(texture));

    binding.set = std::make_unique<DescriptorSetBuilder>();
    binding.set->begin();
    const uint32_t font = binding.set->addKind4Range(0);
    const rhi::RenderSampler* sampler = sampler_.get();
    binding.set->addImmutableSamplers(1, &sampler, 1);
    binding.set->end(device_);
    binding.set->set()->setTexture(font, texture, rhi::RenderTextureLayout::SHADER_READ);
    return binding;
}

void ImGuiRenderer::createPipeline(rhi::RenderFormat targetFormat) {
    // Every font binding's set is described alike, so each fits this layout.
    PipelineLayoutBuilder layout;
    layout.begin();
    layout.addPushConstant(sizeof(ImGuiCB), rhi::RenderShaderStageFlag::VERTEX);
    layout.addDescriptorSet(*font_.set);
    layout_ = layout.create(device_);

    const std::unique_ptr<rhi::RenderShader> vertexShader =
        device_->createShader(imguiVS, sizeof(imguiVS), "VSMain", rhi::RenderShaderFormat::SPIRV);
    const std::unique_ptr<rhi::RenderShader> pixelShader =
        device_->createShader(imguiPS, sizeof(imguiPS), "PSMain", rhi::RenderShaderFormat::SPIRV);
    rhi::RenderGraphicsPipelineDesc desc;
    desc.pipelineLayout = layout_.get();
    desc.vertexShader = vertexShader.get();
    desc.pixelShader = pixelShader.get();
    desc.depthFunction = rhi::RenderComparisonFunction::NEVER;
    desc.depthClipEnabled = true;
    desc.primitiveTopology = rhi::RenderPrimitiveTopology::TRIANGLE_LIST;
    desc.cullMode = rhi::RenderCullMode::NONE;
    desc.frontFace = rhi::RenderFrontFace::CLOCKWISE;
    desc.inputSlots = &kInputSlot;
    desc.inputSlotsCount = 1;
    desc.inputElements = kInputElements;
    desc.inputElementsCount = uint32_t(std::size(kInputElements));
    desc.renderTargetFormat[0] = targetFormat;
    desc.renderTargetCount = 1;
    rhi::RenderBlendDesc& blend = desc.renderTargetBlend[0];
    blend.blendEnabled = true;
    blend.srcBlend = rhi::RenderBlend::SRC_ALPHA;
    blend.dstBlend = rhi::RenderBlend::INV_SRC_ALPHA;
    blend.blendOp = rhi::RenderBlendOperation::ADD;
    blend.srcBlendAlpha = rhi::RenderBlend::ONE;
    blend.dstBlendAlpha = rhi::RenderBlend::INV_SRC_ALPHA;
    blend.blendOpAlpha = rhi::RenderBlendOperation::ADD;
    blend.renderTargetWriteMask = 0xF;
    pipeline_ = device_->createGraphicsPipeline(desc);
}

void ImGuiRenderer::fillGeometry(GeometryBuffers& buffers, const ImDrawData& drawData) {
    const uint64_t vertexBytes = uint64_t(drawData.TotalVtxCount) * sizeof(ImDrawVert);
    const uint64_t indexBytes = uint64_t(drawData.TotalIdxCount) * sizeof(ImDrawIdx);
    reserve(device_, buffers.vertices, buffers.vertexBytes, vertexBytes, rhi::RenderBufferFlag::VERTEX);
    reserve(device_, buffers.indices, buffers.indexBytes, indexBytes, rhi::RenderBufferFlag::INDEX);
    auto* vertices = static_cast<uint8_t*>(buffers.vertices->map());
    auto* indices = static_cast<uint8_t*>(buffers.indices->map());
    for (int n = 0; n < drawData.CmdListsCount; n++) {
        const ImDrawList& drawList = *drawData.CmdLists[n];
        const size_t listVertexBytes = size_t(drawList.VtxBuffer.Size) * sizeof(ImDrawVert);
        const size_t listIndexBytes = size_t(drawList.IdxBuffer.Size) * sizeof(ImDrawIdx);
        std::memcpy(vertices, drawList.VtxBuffer.Data, listVertexBytes);
        std::memcpy(indices, drawList.IdxBuffer.Data, listIndexBytes);
        vertices += listVertexBytes;
        indices += listIndexBytes;
    }
    buffers.vertices->unmap();
    buffers.indices->unmap();
}

void ImGuiRenderer::setRenderState(rhi::RenderCommandList* list, const GeometryBuffers& buffers,
                                   const ImDrawData& drawData, uint32_t framebufferWidth, uint32_t framebufferHeight) {
    list->setGraphicsPipelineLayout(layout_.get());
    list->setPipeline(pipeline_.get());
    list->setGraphicsDescriptorSet(font_.set->set(), 0);
    // Display pixels to clip space: x from DisplayPos.x to its right edge becomes -1..1, y likewise
    // downwards, as Vulkan's clip space runs.
    ImGuiCB constants;
    constants.scale[0] = 2.0f / drawData.DisplaySize.x;
    constants.scale[1] = 2.0f / drawData.DisplaySize.y;
    constants.translate[0] = -1.0f - drawData.DisplayPos.x * constants.scale[0];
    constants.translate[1] = -1.0f - drawData.DisplayPos.y * constants.scale[1];
    list->setGraphicsPushConstants(0, &constants);
    const rhi::RenderViewport viewport{0.0f, 0.0f, float(framebufferWidth), float(framebufferHeight), 0.0f, 1.0f};
    list->setViewports(&viewport, 1);
    const rhi::RenderVertexBufferView vertexView{{buffers.vertices.get(), 0}, uint32_t(buffers.vertexBytes)};
    list->setVertexBuffers(0, &vertexView, 1, &kInputSlot);
    const rhi::RenderIndexBufferView indexView{{buffers.indices.get(), 0}, uint32_t(buffers.indexBytes), kIndexFormat};
    list->setIndexBuffer(&indexView);
}

void ImGuiRenderer::render(rhi::RenderCommandList* list, const ImDrawData& drawData) {
    const float scaledWidth = drawData.DisplaySize.x * drawData.FramebufferScale.x;
    const float scaledHeight = drawData.DisplaySize.y * drawData.FramebufferScale.y;
    if (!(scaledWidth >= 1.0f) || !(scaledHeight >= 1.0f) || drawData.TotalVtxCount <= 0 || pipeline_ == nullptr) {
        return;
    }
    const auto framebufferWidth = uint32_t(scaledWidth);
    const auto framebufferHeight = uint32_t(scaledHeight);
    // The binding of the recording before last is free now; the newest replaced one waits a turn.
    retiredFonts_[1] = std::move(retiredFonts_[0]);
    if (ImGui::GetIO().Fonts->TexID == nullptr) {
        retiredFonts_[0] = std::move(font_);
        font_ = uploadFontAtlas();
    }
    GeometryBuffers& buffers = geometry_[nextGeometry_];
    nextGeometry_ = (nextGeometry_ + 1) % uint32_t(geometry_.size());
    fillGeometry(buffers, drawData);
    setRenderState(list, buffers, drawData, framebufferWidth, framebufferHeight);

    const ImVec2 origin = drawData.DisplayPos;
    const ImVec2 scale = drawData.FramebufferScale;
    uint32_t listVertexOffset = 0;
    uint32_t listIndexOffset = 0;
    for (int n = 0; n < drawData.CmdListsCount; n++) {
        const ImDrawList& drawList = *drawData.CmdLists[n];
        for (const ImDrawCmd& command : drawList.CmdBuffer) {
            if (command.UserCallback != nullptr) {
                if (command.UserCallback == ImDrawCallback_ResetRenderState) {
                    setRenderState(list, buffers, drawData, framebufferWidth, framebufferHeight);
                } else {
                    command.UserCallback(&drawList, &command);
                }
                continue;
            }
            // The clip rectangle in framebuffer pixels, kept inside the framebuffer.
            const float left = std::max((command.ClipRect.x - origin.x) * scale.x, 0.0f);
            const float top = std::max((command.ClipRect.y - origin.y) * scale.y, 0.0f);
            const float right = std::min((command.ClipRect.z - origin.x) * scale.x, float(framebufferWidth));
            const float bottom = std::min((command.ClipRect.w - origin.y) * scale.y, float(framebufferHeight));
            if (!(right > left) || !(bottom > top) || command.ElemCount == 0) {
                continue;
            }
            const rhi::RenderRect scissor{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
            list->setScissors(&scissor, 1);
            list->drawIndexedInstanced(command.ElemCount, 1, listIndexOffset + command.IdxOffset,
                                       int32_t(listVertexOffset + command.VtxOffset), 0);
        }
        listVertexOffset += uint32_t(drawList.VtxBuffer.Size);
        listIndexOffset += uint32_t(drawList.IdxBuffer.Size);
    }
}

}  // namespace Prism
