#include "vulkan_fixture.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace rhi::test {

void pinVulkanModules() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* slash = std::strrchr(info->dlpi_name, '/');
            const char* name = slash != nullptr ? slash + 1 : info->dlpi_name;
            if (std::strncmp(name, "libvulkan_", 10) == 0 || std::strncmp(name, "libVkLayer_", 11) == 0) {
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

VulkanInterfaceOptions validatedInterfaceOptions() {
    VulkanInterfaceOptions options;
    options.validation = true;
    options.synchronizationValidation = true;
    return options;
}

void VulkanTest::SetUp() {
    auto created = createVulkanInterface(validatedInterfaceOptions());
    ASSERT_NE(created, nullptr) << "no Vulkan loader or driver";
    vulkanInterface.reset(static_cast<VulkanInterface*>(created.release()));
    ASSERT_TRUE(vulkanInterface->validationEnabled()) << "the Vulkan validation layer is not installed";
    ASSERT_TRUE(vulkanInterface->synchronizationValidationEnabled());
    pinVulkanModules();
    if (openDeviceInSetUp) {
        openDevice();
    }
}

void VulkanTest::openDevice(const VulkanDeviceOptions& options) {
    device = vulkanInterface->createDevice("", options);
    ASSERT_NE(device, nullptr);
    vulkanDevice = static_cast<VulkanDevice*>(device.get());
    queue = device->createCommandQueue(RenderCommandListType::DIRECT);
    ASSERT_TRUE(queue->isValid());
    list = queue->createCommandList();
    ASSERT_TRUE(list->isValid());
    fence = device->createCommandFence();
    ASSERT_TRUE(fence->isValid());
}

void VulkanTest::TearDown() {
    fence.reset();
    list.reset();
    queue.reset();
    device.reset();
    if (vulkanInterface != nullptr) {
        EXPECT_EQ(vulkanInterface->validationMessageCount(), expectedValidationMessages);
    }
    vulkanInterface.reset();
}

std::unique_ptr<RenderBuffer> VulkanTest::makeBuffer(uint64_t size, RenderHeapType heap, RenderBufferFlags flags) {
    RenderBufferDesc desc;
    desc.size = size;
    desc.heapType = heap;
    desc.flags = flags;
    auto buffer = device->createBuffer(desc);
    EXPECT_TRUE(buffer->isValid());
    return buffer;
}

std::unique_ptr<RenderTexture> VulkanTest::makeTexture2D(uint32_t width, uint32_t height, RenderFormat format,
                                                         RenderTextureFlags flags, uint32_t mipLevels,
                                                         uint32_t arraySize) {
    RenderTextureDesc desc;
    desc.dimension = RenderTextureDimension::TEXTURE_2D;
    desc.width = width;
    desc.height = height;
    desc.depth = 1;
    desc.mipLevels = mipLevels;
    desc.arraySize = arraySize;
    desc.format = format;
    desc.flags = flags;
    return device->createTexture(desc);
}

std::unique_ptr<RenderShader> VulkanTest::makeShader(const uint32_t* words, size_t bytes) {
    auto shader = device->createShader(words, bytes, "main", RenderShaderFormat::SPIRV);
    EXPECT_TRUE(shader->isValid());
    return shader;
}

const RenderDescriptorSetDesc& VulkanTest::fillSetDesc() {
    static const RenderDescriptorRange range{RenderDescriptorRangeType::READ_WRITE_STRUCTURED_BUFFER, 1, 0};
    static const RenderDescriptorSetDesc desc{&range, 1, false, 0};
    return desc;
}

std::unique_ptr<RenderPipelineLayout> VulkanTest::makeFillPipelineLayout() {
    RenderPushConstantRange pushRange;
    pushRange.size = 8;
    pushRange.stageFlags = RenderShaderStageFlag::COMPUTE;
    RenderPipelineLayoutDesc desc;
    desc.pushConstantRanges = &pushRange;
    desc.pushConstantRangesCount = 1;
    desc.descriptorSetDescs = &fillSetDesc();
    desc.descriptorSetDescsCount = 1;
    auto layout = device->createPipelineLayout(desc);
    EXPECT_TRUE(layout->isValid());
    return layout;
}

void VulkanTest::write(RenderBuffer& buffer, const void* data, size_t size) {
    void* mapped = buffer.map();
    ASSERT_NE(mapped, nullptr);
    std::memcpy(mapped, data, size);
    buffer.unmap();
}

std::vector<uint8_t> VulkanTest::read(RenderBuffer& buffer, size_t size) {
    std::vector<uint8_t> bytes(size);
    const void* mapped = buffer.map();
    EXPECT_NE(mapped, nullptr);
    if (mapped != nullptr) {
        std::memcpy(bytes.data(), mapped, size);
        const RenderRange nothingWritten{0, 0};
        buffer.unmap(0, &nothingWritten);
    }
    return bytes;
}

void VulkanTest::submitAndWait(RenderCommandList& commandList) {
    commandList.end();
    const RenderCommandList* lists[] = {&commandList};
    queue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, fence.get());
    queue->waitForCommandFence(fence.get());
}

}  // namespace rhi::test
