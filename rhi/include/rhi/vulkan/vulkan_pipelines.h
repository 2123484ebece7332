// Shaders, compute and graphics pipelines, and framebuffers with the render passes they make.
#pragma once

#include <volk.h>

#include <memory>
#include <string>
#include <vector>

#include "rhi/render_interface.h"

namespace rhi {

class VulkanDevice;
class VulkanTexture;
class VulkanTextureView;

class VulkanShader : public RenderShader {
public:
    VulkanShader(VulkanDevice* device, const void* data, uint64_t size, const char* entryPointName,
                 RenderShaderFormat format);
    ~VulkanShader() override;
    bool isValid() const override { return vk != VK_NULL_HANDLE; }
    // The entry point to give the pipeline; shaders made without a name use "main".
    const char* entryPoint() const { return entryPointName.empty() ? "main" : entryPointName.c_str(); }

    VkShaderModule vk = VK_NULL_HANDLE;
    std::string entryPointName;
    RenderShaderFormat format;
    VulkanDevice* device;
};

enum class VulkanPipelineType : uint32_t { COMPUTE = 1, GRAPHICS = 2, RAYTRACING = 3 };

// Creation status of a graphics pipeline.
enum VulkanPipelineStatus : uint32_t {
    PIPELINE_CREATED = 0,
    PIPELINE_SHADER_REJECTED = 1,  // the driver failed on the shader code itself
    PIPELINE_FAILED = 2,
};

class VulkanPipeline : public RenderPipeline {
public:
    VulkanPipeline(VulkanDevice* device, VulkanPipelineType type) : device(device), type(type) {}
    ~VulkanPipeline() override;
    void setName(const std::string&) const override {}
    RenderPipelineProgram getProgram(const std::string&) const override { return 0; }
    bool isValid() const override { return vk != VK_NULL_HANDLE; }

    VulkanDevice* device;
    VulkanPipelineType type;
    VkPipeline vk = VK_NULL_HANDLE;
};

class VulkanComputePipeline : public VulkanPipeline {
public:
    VulkanComputePipeline(VulkanDevice* device, const RenderComputePipelineDesc& desc);
    uint32_t getStatus() const override { return PIPELINE_CREATED; }
};

class VulkanGraphicsPipeline : public VulkanPipeline {
public:
    VulkanGraphicsPipeline(VulkanDevice* device, const RenderGraphicsPipelineDesc& desc);
    ~VulkanGraphicsPipeline() override;
    uint32_t getStatus() const override { return status; }

    uint32_t status = PIPELINE_FAILED;
    VkRenderPass renderPass = VK_NULL_HANDLE;
};

class VulkanFramebuffer : public RenderFramebuffer {
public:
    VulkanFramebuffer(VulkanDevice* device, const RenderFramebufferDesc& desc);
    ~VulkanFramebuffer() override;
    uint32_t getWidth() const override { return width; }
    uint32_t getHeight() const override { return height; }
    bool isValid() const override { return vk != VK_NULL_HANDLE; }

    VulkanDevice* device;
    VkFramebuffer vk = VK_NULL_HANDLE;
    VkRenderPass renderPass = VK_NULL_HANDLE;
    std::vector<const VulkanTexture*> colorAttachments;
    const VulkanTexture* depthAttachment = nullptr;
    std::unique_ptr<VulkanTextureView> ownedDepthView;
    bool depthAttachmentReadOnly = false;
    // Read-only depth that the pass still stores, a write, on a device without store-op none.
    bool storesReadOnlyDepth = false;
    uint32_t width = 0;
    uint32_t height = 0;
};

// The dependency every render pass of this back end carries into its subpass.
VkSubpassDependency renderPassDependency();
// Every subpass's dependency on itself. Draws with read-only depth may sample the depth attachment
// as a texture; a pass that stores that attachment ends with this execution barrier, so the store
// comes after those reads.
VkSubpassDependency sampledDepthDependency();

}  // namespace rhi
