// A Vulkan device on the machine's driver with the validation layer and its synchronization
// checks on. Any validation message seen during a test, warning or error, fails it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "rhi/render_interface.h"
#include "rhi/vulkan/vulkan_device.h"
#include "rhi/vulkan/vulkan_interface.h"

namespace rhi::test {

// Keeps every Vulkan driver and layer the loader has opened loaded for the life of the process;
// call it while an instance exists. Mesa's CPU driver keeps compiler state for the life of the
// process and never frees it, which would count as leaked once the loader unloaded it with the
// instance; and the next instance finds them in place instead of loading, relocating and
// initialising them again.
void pinVulkanModules();

// What the fixture's instance is made with: the validation layer and its synchronization checks.
VulkanInterfaceOptions validatedInterfaceOptions();

class VulkanTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the device; tests that need device options call it themselves from their body.
    void openDevice(const VulkanDeviceOptions& options = {});

    std::unique_ptr<RenderBuffer> makeBuffer(uint64_t size, RenderHeapType heap, RenderBufferFlags flags = 0);
    std::unique_ptr<RenderTexture> makeTexture2D(uint32_t width, uint32_t height, RenderFormat format,
                                                 RenderTextureFlags flags = 0, uint32_t mipLevels = 1,
                                                 uint32_t arraySize = 1);
    std::unique_ptr<RenderShader> makeShader(const uint32_t* words, size_t bytes);
    // The layout of the fill compute shader: one storage buffer at set 0 binding 0 and eight
    // bytes of push constants {base, count}.
    static const RenderDescriptorSetDesc& fillSetDesc();
    std::unique_ptr<RenderPipelineLayout> makeFillPipelineLayout();

    void write(RenderBuffer& buffer, const void* data, size_t size);
    std::vector<uint8_t> read(RenderBuffer& buffer, size_t size);

    // Ends the list, submits it alone with the fence and waits for it.
    void submitAndWait(RenderCommandList& commandList);

    // Validation messages that the running test provokes on purpose.
    uint32_t expectedValidationMessages = 0;
    // Tests that open the device themselves set this before SetUp runs.
    bool openDeviceInSetUp = true;

    std::unique_ptr<VulkanInterface> vulkanInterface;
    std::unique_ptr<RenderDevice> device;
    VulkanDevice* vulkanDevice = nullptr;
    std::unique_ptr<RenderCommandQueue> queue;
    std::unique_ptr<RenderCommandList> list;
    std::unique_ptr<RenderCommandFence> fence;
};

// A test that opens its own device from its body.
class VulkanTestWithoutDevice : public VulkanTest {
protected:
    VulkanTestWithoutDevice() { openDeviceInSetUp = false; }
};

}  // namespace rhi::test
