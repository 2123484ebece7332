#include "rhi/vulkan/vulkan_pipelines.h"

#include <algorithm>
#include <cstdio>

#include "rhi/vulkan/vulkan_descriptors.h"
#include "rhi/vulkan/vulkan_device.h"
#include "rhi/vulkan/vulkan_mapping.h"
#include "rhi/vulkan/vulkan_resources.h"
#include "vulkan_report.h"
#include "vulkan_specialization.h"

namespace rhi {

namespace {

VkPipelineShaderStageCreateInfo stageOf(VkShaderStageFlagBits stage, const RenderShader* shader,
                                        const VkSpecializationInfo* specialization) {
    const auto* vulkanShader = static_cast<const VulkanShader*>(shader);
    VkPipelineShaderStageCreateInfo info{VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO};
    info.stage = stage;
    info.module = vulkanShader->vk;
    info.pName = vulkanShader->entryPoint();
    info.pSpecializationInfo = specialization;
    return info;
}

VkPipelineLayout layoutOf(const RenderPipelineLayout* layout) {
    return layout != nullptr ? static_cast<const VulkanPipelineLayout*>(layout)->vk : VK_NULL_HANDLE;
}

bool shaderUsable(const RenderShader* shader) { return shader != nullptr && shader->isValid(); }

void afterPipelineCreated(VulkanDevice* device) {
    if (device->pipelineCache != VK_NULL_HANDLE) {
        device->markPipelineCacheDirty();
        device->requestPipelineCacheSave(false);
    }
}

VkAttachmentDescription colorAttachmentOf(VkFormat format, VkSampleCountFlagBits samples) {
    VkAttachmentDescription attachment{};
    attachment.format = format;
    attachment.samples = samples;
    attachment.loadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
    attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachment.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachment.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    attachment.initialLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
    attachment.finalLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
    return attachment;
}

VkRenderPass createRenderPass(VulkanDevice* device, const std::vector<VkAttachmentDescription>& attachments,
                              uint32_t colorCount, bool hasDepth) {
    std::vector<VkAttachmentReference> colorReferences;
    for (uint32_t i = 0; i < colorCount; i++) {
        colorReferences.push_back({i, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL});
    }
    const VkAttachmentReference depthReference{
        colorCount, hasDepth ? attachments[colorCount].initialLayout : VK_IMAGE_LAYOUT_UNDEFINED};
    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    subpass.colorAttachmentCount = colorCount;
    subpass.pColorAttachments = colorReferences.data();
    subpass.pDepthStencilAttachment = hasDepth ? &depthReference : nullptr;
    // Pipelines and framebuffers alike carry both, so that their passes stay compatible.
    const VkSubpassDependency dependencies[] = {renderPassDependency(), sampledDepthDependency()};
    VkRenderPassCreateInfo info{VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO};
    info.attachmentCount = static_cast<uint32_t>(attachments.size());
    info.pAttachments = attachments.data();
    info.subpassCount = 1;
    info.pSubpasses = &subpass;
    info.dependencyCount = 2;
    info.pDependencies = dependencies;
    VkRenderPass renderPass = VK_NULL_HANDLE;
    const VkResult result = vkCreateRenderPass(device->vk, &info, nullptr, &renderPass);
    if (result != VK_SUCCESS) {
        reportFailure("vkCreateRenderPass", result);
        return VK_NULL_HANDLE;
    }
    return renderPass;
}

}  // namespace

VkSubpassDependency renderPassDependency() {
    VkSubpassDependency dependency{};
    dependency.srcSubpass = VK_SUBPASS_EXTERNAL;
    dependency.dstSubpass = 0;
    constexpr VkPipelineStageFlags stages = VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT |
                                            VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT |
                                            VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    dependency.srcStageMask = stages;
    dependency.dstStageMask = stages;
    dependency.srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
    dependency.dstAccessMask = VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT |
                               VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT |
                               VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
    dependency.dependencyFlags = VK_DEPENDENCY_BY_REGION_BIT;
    return dependency;
}

VkSubpassDependency sampledDepthDependency() {
    VkSubpassDependency dependency{};
    dependency.srcSubpass = 0;
    dependency.dstSubpass = 0;
    dependency.srcStageMask = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT;
    dependency.dstStageMask = VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT;
    dependency.dependencyFlags = VK_DEPENDENCY_BY_REGION_BIT;
    return dependency;
}

VulkanShader::VulkanShader(VulkanDevice* device, const void* data, uint64_t size, const char* entryPointName,
                           RenderShaderFormat format)
    : entryPointName(entryPointName != nullptr ? entryPointName : ""), format(format), device(device) {
    // SPIR-V is a stream of 32-bit words; anything else is not a shader this back end can take.
    if (format != RenderShaderFormat::SPIRV || data == nullptr || size == 0 || size % 4 != 0) {
        reportFailure("vkCreateShaderModule", VK_ERROR_INVALID_SHADER_NV);
        return;
    }
    std::vector<uint32_t> words(size / 4);
    std::copy_n(static_cast<const uint8_t*>(data), size, reinterpret_cast<uint8_t*>(words.data()));
    VkShaderModuleCreateInfo info{VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO};
    info.codeSize = size;
    info.pCode = words.data();
    const VkResult result = vkCreateShaderModule(device->vk, &info, nullptr, &vk);
    if (result != VK_SUCCESS) {
        vk = VK_NULL_HANDLE;
        reportFailure("vkCreateShaderModule", result);
    }
}

VulkanShader::~VulkanShader() {
    if (vk != VK_NULL_HANDLE) {
        vkDestroyShaderModule(device->vk, vk, nullptr);
    }
}

VulkanPipeline::~VulkanPipeline() {
    if (vk != VK_NULL_HANDLE) {
        vkDestroyPipeline(device->vk, vk, nullptr);
    }
}

VulkanComputePipeline::VulkanComputePipeline(VulkanDevice* device, const RenderComputePipelineDesc& desc)
    : VulkanPipeline(device, VulkanPipelineType::COMPUTE) {
    if (!shaderUsable(desc.computeShader) || desc.pipelineLayout == nullptr || !desc.pipelineLayout->isValid()) {
        reportFailure("vkCreateComputePipelines", VK_ERROR_INITIALIZATION_FAILED);
        return;
    }
    VulkanSpecialization specialization;
    VkComputePipelineCreateInfo info{VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO};
    info.stage = stageOf(VK_SHADER_STAGE_COMPUTE_BIT, desc.computeShader,
                         specialization.fill(desc.specConstants, desc.specConstantsCount));
    info.layout = layoutOf(desc.pipelineLayout);
    const VkResult result = vkCreateComputePipelines(device->vk, device->pipelineCache, 1, &info, nullptr, &vk);
    if (result != VK_SUCCESS) {
        vk = VK_NULL_HANDLE;
        reportFailure("vkCreateComputePipelines", result);
        return;
    }
    afterPipelineCreated(device);
}

VulkanGraphicsPipeline::VulkanGraphicsPipeline(VulkanDevice* device, const RenderGraphicsPipelineDesc& desc)
    : VulkanPipeline(device, VulkanPipelineType::GRAPHICS) {
    const bool shadersUsable = shaderUsable(desc.vertexShader) &&
                               (desc.geometryShader == nullptr || shaderUsable(desc.geometryShader)) &&
                               (desc.pixelShader == nullptr || shaderUsable(desc.pixelShader));
    if (!shadersUsable || desc.pipelineLayout == nullptr || !desc.pipelineLayout->isValid() ||
        desc.renderTargetCount > 8) {
        reportFailure("vkCreateGraphicsPipelines", VK_ERROR_INITIALIZATION_FAILED);
        return;
    }
    // One creation's own scratch, not a thread's: the pipeline threads end, and in the Windows
    // build a thread_local with a destructor is destroyed after mingw-w64's emulated TLS has
    // freed its storage, so its vectors were freed a second time and corrupted the heap.
    VulkanSpecialization specialization;
    std::vector<VkPipelineShaderStageCreateInfo> stages;
    std::vector<VkVertexInputBindingDescription> bindings;
    std::vector<VkVertexInputAttributeDescription> attributes;
    std::vector<VkPipelineColorBlendAttachmentState> blendStates;
    std::vector<VkDynamicState> dynamicStates;
    std::vector<VkAttachmentDescription> passAttachments;

    const VkSpecializationInfo* specializationInfo = specialization.fill(desc.specConstants, desc.specConstantsCount);
    stages.push_back(stageOf(VK_SHADER_STAGE_VERTEX_BIT, desc.vertexShader, specializationInfo));
    if (desc.geometryShader != nullptr) {
        stages.push_back(stageOf(VK_SHADER_STAGE_GEOMETRY_BIT, desc.geometryShader, specializationInfo));
    }
    if (desc.pixelShader != nullptr) {
        stages.push_back(stageOf(VK_SHADER_STAGE_FRAGMENT_BIT, desc.pixelShader, specializationInfo));
    }

    for (uint32_t i = 0; i < desc.inputSlotsCount; i++) {
        const RenderInputSlot& slot = desc.inputSlots[i];
        bindings.push_back({slot.index, slot.stride,
                            slot.classification == RenderInputSlotClassification::PER_INSTANCE_DATA
                                ? VK_VERTEX_INPUT_RATE_INSTANCE
                                : VK_VERTEX_INPUT_RATE_VERTEX});
    }
    for (uint32_t i = 0; i < desc.inputElementsCount; i++) {
        const RenderInputElement& element = desc.inputElements[i];
        attributes.push_back({element.location, element.slotIndex, toVk(element.format), element.alignedByteOffset});
    }
    VkPipelineVertexInputStateCreateInfo vertexInput{VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO};
    vertexInput.vertexBindingDescriptionCount = static_cast<uint32_t>(bindings.size());
    vertexInput.pVertexBindingDescriptions = bindings.data();
    vertexInput.vertexAttributeDescriptionCount = static_cast<uint32_t>(attributes.size());
    vertexInput.pVertexAttributeDescriptions = attributes.data();

    VkPipelineInputAssemblyStateCreateInfo inputAssembly{VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO};
    inputAssembly.topology = toVk(desc.primitiveTopology);
    inputAssembly.primitiveRestartEnable = desc.primitiveTopology == RenderPrimitiveTopology::LINE_STRIP ||
                                           desc.primitiveTopology == RenderPrimitiveTopology::TRIANGLE_STRIP;

    VkPipelineViewportStateCreateInfo viewport{VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO};
    viewport.viewportCount = 1;
    viewport.scissorCount = 1;

    VkPipelineRasterizationStateCreateInfo rasterization{VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO};
    rasterization.depthClampEnable = !desc.depthClipEnabled;
    rasterization.polygonMode = VK_POLYGON_MODE_FILL;
    rasterization.cullMode = toVk(desc.cullMode);
    rasterization.frontFace = desc.frontFace == RenderFrontFace::COUNTER_CLOCKWISE ? VK_FRONT_FACE_COUNTER_CLOCKWISE
                                                                                   : VK_FRONT_FACE_CLOCKWISE;
    rasterization.lineWidth = 1.0f;
    if (desc.dynamicDepthBiasEnabled || desc.depthBias != 0 || desc.depthBiasClamp != 0.0f ||
        desc.slopeScaledDepthBias != 0.0f) {
        rasterization.depthBiasEnable = VK_TRUE;
        rasterization.depthBiasConstantFactor = static_cast<float>(desc.depthBias);
        rasterization.depthBiasClamp = desc.depthBiasClamp;
        rasterization.depthBiasSlopeFactor = desc.slopeScaledDepthBias;
    }

    const auto samples = static_cast<VkSampleCountFlagBits>(std::max(desc.multisampling.sampleCount, 1u));
    VkPipelineMultisampleStateCreateInfo multisample{VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO};
    multisample.rasterizationSamples = samples;
    multisample.alphaToCoverageEnable = desc.alphaToCoverageEnabled;
    VkSampleLocationEXT locations[16];
    VkPipelineSampleLocationsStateCreateInfoEXT sampleLocations{
        VK_STRUCTURE_TYPE_PIPELINE_SAMPLE_LOCATIONS_STATE_CREATE_INFO_EXT};
    // Without the extension the request is dropped: the pipeline falls back to standard positions.
    if (desc.multisampling.sampleLocationsEnabled && device->capabilities.sampleLocations) {
        const float low = device->sampleLocationProperties.sampleLocationCoordinateRange[0];
        const float high = device->sampleLocationProperties.sampleLocationCoordinateRange[1];
        const uint32_t count = std::min<uint32_t>(samples, 16);
        for (uint32_t i = 0; i < count; i++) {
            const RenderMultisamplingLocation& location = desc.multisampling.sampleLocations[i];
            locations[i].x = low + (location.x + 8) * (high - low) / 15.0f;
            locations[i].y = low + (location.y + 8) * (high - low) / 15.0f;
        }
        sampleLocations.sampleLocationsEnable = VK_TRUE;
        sampleLocations.sampleLocationsInfo = {VK_STRUCTURE_TYPE_SAMPLE_LOCATIONS_INFO_EXT};
        sampleLocations.sampleLocationsInfo.sampleLocationsPerPixel = samples;
        sampleLocations.sampleLocationsInfo.sampleLocationGridSize = {1, 1};
        sampleLocations.sampleLocationsInfo.sampleLocationsCount = count;
        sampleLocations.sampleLocationsInfo.pSampleLocations = locations;
        multisample.pNext = &sampleLocations;
    }

    auto stencilOf = [&](const RenderStencilFaceDesc& face) {
        VkStencilOpState state{};
        state.failOp = toVk(face.failOp);
        state.passOp = toVk(face.passOp);
        state.depthFailOp = toVk(face.depthFailOp);
        state.compareOp = toVk(face.compareFunction);
        state.compareMask = desc.stencilReadMask & 0xFF;
        state.writeMask = desc.stencilWriteMask & 0xFF;
        state.reference = desc.stencilReference & 0xFF;
        return state;
    };
    VkPipelineDepthStencilStateCreateInfo depthStencil{VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO};
    depthStencil.depthTestEnable = desc.depthEnabled;
    depthStencil.depthWriteEnable = desc.depthWriteEnabled;
    depthStencil.depthCompareOp = toVk(desc.depthFunction);
    depthStencil.stencilTestEnable = desc.stencilEnabled;
    depthStencil.front = stencilOf(desc.stencilFrontFace);
    depthStencil.back = stencilOf(desc.stencilBackFace);
    depthStencil.minDepthBounds = 0.0f;
    depthStencil.maxDepthBounds = 1.0f;

    for (uint32_t i = 0; i < desc.renderTargetCount; i++) {
        const RenderBlendDesc& blend = desc.renderTargetBlend[i];
        VkPipelineColorBlendAttachmentState state{};
        state.blendEnable = blend.blendEnabled;
        state.srcColorBlendFactor = toVk(blend.srcBlend);
        state.dstColorBlendFactor = toVk(blend.dstBlend);
        state.colorBlendOp = toVk(blend.blendOp);
        state.srcAlphaBlendFactor = toVk(blend.srcBlendAlpha);
        state.dstAlphaBlendFactor = toVk(blend.dstBlendAlpha);
        state.alphaBlendOp = toVk(blend.blendOpAlpha);
        state.colorWriteMask = blend.renderTargetWriteMask & 0xF;
        blendStates.push_back(state);
    }
    VkPipelineColorBlendStateCreateInfo colorBlend{VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO};
    colorBlend.logicOpEnable = desc.logicOpEnabled;
    colorBlend.logicOp = toVk(desc.logicOp);
    colorBlend.attachmentCount = static_cast<uint32_t>(blendStates.size());
    colorBlend.pAttachments = blendStates.data();

    dynamicStates.push_back(VK_DYNAMIC_STATE_VIEWPORT);
    dynamicStates.push_back(VK_DYNAMIC_STATE_SCISSOR);
    if (desc.dynamicDepthBiasEnabled) {
        dynamicStates.push_back(VK_DYNAMIC_STATE_DEPTH_BIAS);
    }
    VkPipelineDynamicStateCreateInfo dynamic{VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO};
    dynamic.dynamicStateCount = static_cast<uint32_t>(dynamicStates.size());
    dynamic.pDynamicStates = dynamicStates.data();

    for (uint32_t i = 0; i < desc.renderTargetCount; i++) {
        passAttachments.push_back(colorAttachmentOf(toVk(desc.renderTargetFormat[i]), samples));
    }
    const bool hasDepth = desc.depthTargetFormat != RenderFormat::UNKNOWN;
    if (hasDepth) {
        VkAttachmentDescription depth{};
        depth.format = toVk(desc.depthTargetFormat);
        depth.samples = samples;
        depth.loadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
        depth.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
        depth.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
        depth.stencilStoreOp = VK_ATTACHMENT_STORE_OP_STORE;
        depth.initialLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
        depth.finalLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
        passAttachments.push_back(depth);
    }
    renderPass = createRenderPass(device, passAttachments, desc.renderTargetCount, hasDepth);
    if (renderPass == VK_NULL_HANDLE) {
        return;
    }

    VkGraphicsPipelineCreateInfo info{VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO};
    info.stageCount = static_cast<uint32_t>(stages.size());
    info.pStages = stages.data();
    info.pVertexInputState = &vertexInput;
    info.pInputAssemblyState = &inputAssembly;
    info.pViewportState = &viewport;
    info.pRasterizationState = &rasterization;
    info.pMultisampleState = &multisample;
    info.pDepthStencilState = &depthStencil;
    info.pColorBlendState = &colorBlend;
    info.pDynamicState = &dynamic;
    info.layout = layoutOf(desc.pipelineLayout);
    info.renderPass = renderPass;
    info.subpass = 0;
    const VkResult result = vkCreateGraphicsPipelines(device->vk, device->pipelineCache, 1, &info, nullptr, &vk);
    if (result != VK_SUCCESS) {
        vk = VK_NULL_HANDLE;
        status = result == VK_ERROR_INVALID_SHADER_NV || result == VK_ERROR_UNKNOWN ? PIPELINE_SHADER_REJECTED
                                                                                    : PIPELINE_FAILED;
        reportFailure("vkCreateGraphicsPipelines", result);
        return;
    }
    status = PIPELINE_CREATED;
    afterPipelineCreated(device);
}

VulkanGraphicsPipeline::~VulkanGraphicsPipeline() {
    if (renderPass != VK_NULL_HANDLE) {
        vkDestroyRenderPass(device->vk, renderPass, nullptr);
    }
}

VulkanFramebuffer::VulkanFramebuffer(VulkanDevice* device, const RenderFramebufferDesc& desc)
    : device(device), depthAttachmentReadOnly(desc.depthAttachmentReadOnly) {
    std::vector<VkAttachmentDescription> attachments;
    std::vector<VkImageView> views;
    for (uint32_t i = 0; i < desc.colorAttachmentsCount; i++) {
        const RenderTextureView* view = desc.colorAttachmentViews != nullptr ? desc.colorAttachmentViews[i] : nullptr;
        const VulkanTexture* texture;
        VkFormat format;
        VkImageView imageView;
        if (view != nullptr) {
            const auto* vulkanView = static_cast<const VulkanTextureView*>(view);
            texture = vulkanView->texture;
            format = toVk(vulkanView->desc.format);
            imageView = vulkanView->vk;
        } else {
            texture = static_cast<const VulkanTexture*>(desc.colorAttachments[i]);
            format = texture->format;
            imageView = texture->imageView;
        }
        if (!texture->isValid() || imageView == VK_NULL_HANDLE) {
            reportFailure("vkCreateFramebuffer", VK_ERROR_INITIALIZATION_FAILED);
            return;
        }
        colorAttachments.push_back(texture);
        attachments.push_back(colorAttachmentOf(
            format, static_cast<VkSampleCountFlagBits>(std::max(texture->desc.multisampling.sampleCount, 1u))));
        views.push_back(imageView);
        if (i == 0) {
            width = texture->desc.width;
            height = texture->desc.height;
        }
    }

    const bool hasDepth = desc.depthAttachment != nullptr || desc.depthAttachmentView != nullptr;
    if (hasDepth) {
        const auto* depthView = static_cast<const VulkanTextureView*>(desc.depthAttachmentView);
        const auto* texture =
            depthView != nullptr ? depthView->texture : static_cast<const VulkanTexture*>(desc.depthAttachment);
        depthAttachment = texture;
        const RenderFormat renderFormat = depthView != nullptr ? depthView->desc.format : texture->desc.format;
        VkImageView imageView = depthView != nullptr ? depthView->vk : texture->imageView;
        if (renderFormat == RenderFormat::D32_FLOAT_S8_UINT && texture->isValid()) {
            // Attachments of a depth-stencil format must see both aspects; the texture's own
            // views see depth only so that they can be sampled.
            RenderTextureViewDesc viewDesc;
            if (depthView != nullptr) {
                viewDesc = depthView->desc;
            } else {
                viewDesc.format = texture->desc.format;
                viewDesc.dimension = RenderTextureViewDimension::TEXTURE_2D;
                viewDesc.mipLevels = 1;
                viewDesc.arraySize = texture->subresourceRange.layerCount;
            }
            ownedDepthView = std::make_unique<VulkanTextureView>(
                const_cast<VulkanTexture*>(texture), viewDesc, VK_IMAGE_ASPECT_DEPTH_BIT | VK_IMAGE_ASPECT_STENCIL_BIT);
            imageView = ownedDepthView->vk;
        }
        if (!texture->isValid() || imageView == VK_NULL_HANDLE) {
            reportFailure("vkCreateFramebuffer", VK_ERROR_INITIALIZATION_FAILED);
            return;
        }
        const bool readOnly = desc.depthAttachmentReadOnly;
        const VkAttachmentStoreOp storeOp = readOnly && device->loadStoreOpNoneSupported
                                                ? VK_ATTACHMENT_STORE_OP_NONE_EXT
                                                : VK_ATTACHMENT_STORE_OP_STORE;
        storesReadOnlyDepth = readOnly && storeOp == VK_ATTACHMENT_STORE_OP_STORE;
        const VkImageLayout layout = readOnly ? VK_IMAGE_LAYOUT_DEPTH_STENCIL_READ_ONLY_OPTIMAL
                                              : VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
        VkAttachmentDescription depth{};
        depth.format = toVk(renderFormat);
        depth.samples = static_cast<VkSampleCountFlagBits>(std::max(texture->desc.multisampling.sampleCount, 1u));
        depth.loadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
        depth.storeOp = storeOp;
        depth.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
        depth.stencilStoreOp = storeOp;
        depth.initialLayout = layout;
        depth.finalLayout = layout;
        attachments.push_back(depth);
        views.push_back(imageView);
        if (colorAttachments.empty()) {
            width = texture->desc.width;
            height = texture->desc.height;
        }
    }

    renderPass = createRenderPass(device, attachments, static_cast<uint32_t>(colorAttachments.size()), hasDepth);
    if (renderPass == VK_NULL_HANDLE) {
        return;
    }
    VkFramebufferCreateInfo info{VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO};
    info.renderPass = renderPass;
    info.attachmentCount = static_cast<uint32_t>(views.size());
    info.pAttachments = views.data();
    info.width = width;
    info.height = height;
    info.layers = 1;
    const VkResult result = vkCreateFramebuffer(device->vk, &info, nullptr, &vk);
    if (result != VK_SUCCESS) {
        vk = VK_NULL_HANDLE;
        reportFailure("vkCreateFramebuffer", result);
    }
}

VulkanFramebuffer::~VulkanFramebuffer() {
    if (vk != VK_NULL_HANDLE) {
        vkDestroyFramebuffer(device->vk, vk, nullptr);
    }
    if (renderPass != VK_NULL_HANDLE) {
        vkDestroyRenderPass(device->vk, renderPass, nullptr);
    }
}

}  // namespace rhi
