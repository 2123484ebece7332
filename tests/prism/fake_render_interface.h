// A render interface without a GPU: it makes a device of chosen capabilities and description, or
// none, and counts how often it was asked. The device creates no objects, so set-up on it ends at
// the first check that fails; tests pick capabilities that fail where they want it to end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rhi/render_interface.h"

namespace prism_test {

struct FakeDeviceTraits {
    rhi::RenderDeviceDescription description;
    rhi::RenderDeviceCapabilities capabilities;
};

class FakeRenderDevice final : public rhi::RenderDevice {
public:
    explicit FakeRenderDevice(FakeDeviceTraits traits) : traits_(std::move(traits)) {}

    std::unique_ptr<rhi::RenderDescriptorSet> createDescriptorSet(const rhi::RenderDescriptorSetDesc&) override {
        return nullptr;
    }
    std::unique_ptr<rhi::RenderShader> createShader(const void*, uint64_t, const char*,
                                                    rhi::RenderShaderFormat) override {
        return nullptr;
    }
    std::unique_ptr<rhi::RenderSampler> createSampler(const rhi::RenderSamplerDesc&) override { return nullptr; }
    std::unique_ptr<rhi::RenderPipeline> createComputePipeline(const rhi::RenderComputePipelineDesc&) override {
        return nullptr;
    }
    std::unique_ptr<rhi::RenderPipeline> createGraphicsPipeline(const rhi::RenderGraphicsPipelineDesc&) override {
        return nullptr;
    }
    std::unique_ptr<rhi::RenderPipeline> createRaytracingPipeline(const rhi::RenderRaytracingPipelineDesc&,
                                                                  const rhi::RenderPipeline*) override {
        return nullptr;
    }
    std::unique_ptr<rhi::RenderCommandQueue> createCommandQueue(rhi::RenderCommandListType) override { return nullptr; }
    std::unique_ptr<rhi::RenderBuffer> createBuffer(const rhi::RenderBufferDesc&) override { return nullptr; }
    std::unique_ptr<rhi::RenderTexture> createTexture(const rhi::RenderTextureDesc&) override { return nullptr; }
    std::unique_ptr<rhi::RenderAccelerationStructure> createAccelerationStructure(
        const rhi::RenderAccelerationStructureDesc&) override {
        return nullptr;
    }
    std::unique_ptr<rhi::RenderPool> createPool(const rhi::RenderPoolDesc&) override { return nullptr; }
    std::unique_ptr<rhi::RenderPipelineLayout> createPipelineLayout(const rhi::RenderPipelineLayoutDesc&) override {
        return nullptr;
    }
    std::unique_ptr<rhi::RenderCommandFence> createCommandFence() override { return nullptr; }
    std::unique_ptr<rhi::RenderCommandSemaphore> createCommandSemaphore() override { return nullptr; }
    std::unique_ptr<rhi::RenderFramebuffer> createFramebuffer(const rhi::RenderFramebufferDesc&) override {
        return nullptr;
    }
    std::unique_ptr<rhi::RenderQueryPool> createQueryPool(uint32_t) override { return nullptr; }
    void setBottomLevelASBuildInfo(rhi::RenderBottomLevelASBuildInfo&, const rhi::RenderBottomLevelASMesh*, uint32_t,
                                   bool, bool) override {}
    void setTopLevelASBuildInfo(rhi::RenderTopLevelASBuildInfo&, const rhi::RenderTopLevelASInstance*, uint32_t, bool,
                                bool) override {}
    void setShaderBindingTableInfo(rhi::RenderShaderBindingTableInfo&, const rhi::RenderShaderBindingGroups&,
                                   const rhi::RenderPipeline*, rhi::RenderDescriptorSet**) override {}
    const rhi::RenderDeviceCapabilities& getCapabilities() const override { return traits_.capabilities; }
    const rhi::RenderDeviceDescription& getDescription() const override { return traits_.description; }
    rhi::RenderSampleCounts getSampleCountsSupported(rhi::RenderFormat) const override { return 1; }

private:
    FakeDeviceTraits traits_;
};

class FakeRenderInterface final : public rhi::RenderInterface {
public:
    // No device traits: createDevice finds no adapter.
    FakeRenderInterface(std::unique_ptr<FakeDeviceTraits> device, rhi::RenderShaderFormat format, int* devicesAsked)
        : device_(std::move(device)), devicesAsked_(devicesAsked) {
        capabilities_.shaderFormat = format;
    }

    std::unique_ptr<rhi::RenderDevice> createDevice(const std::string&) override {
        ++*devicesAsked_;
        return device_ != nullptr ? std::make_unique<FakeRenderDevice>(*device_) : nullptr;
    }
    const std::vector<std::string>& getDeviceNames() const override { return names_; }
    const rhi::RenderInterfaceCapabilities& getCapabilities() const override { return capabilities_; }

private:
    std::unique_ptr<FakeDeviceTraits> device_;
    int* devicesAsked_;
    std::vector<std::string> names_;
    rhi::RenderInterfaceCapabilities capabilities_;
};

}  // namespace prism_test
