// The Direct3D 12 back end on the machine's own Direct3D 12. Under Wine that is vkd3d over the
// host's Vulkan driver; where a step cannot be taken there, the test says why and skips.
#include <gtest/gtest.h>

#include <cstring>

#include "d3d12_device_required.h"
#include "rhi/d3d12/d3d12_interface.h"

namespace {

using namespace rhi;

class D3D12DeviceTest : public testing::Test {
protected:
    void SetUp() override {
        renderInterface = createD3D12Interface();
        if (renderInterface == nullptr) {
            VELM_D3D12_UNAVAILABLE("DXGI made no factory (Wine's DXGI needs an X display to make one)");
        }
    }

    // Skips the test when no adapter qualifies, with the reason.
    void makeDevice() {
        device = renderInterface->createDevice("");
        if (device == nullptr) {
            VELM_D3D12_UNAVAILABLE("no hardware adapter gives a Direct3D 12 device at feature level 11_0");
        }
    }

    std::unique_ptr<RenderInterface> renderInterface;
    std::unique_ptr<RenderDevice> device;
};

TEST_F(D3D12DeviceTest, TheInterfaceCompilesShadersToDxilAndListsHardwareAdapters) {
    EXPECT_EQ(renderInterface->getCapabilities().shaderFormat, RenderShaderFormat::DXIL);
    for (const std::string& name : renderInterface->getDeviceNames()) {
        EXPECT_FALSE(name.empty());
    }
}

TEST_F(D3D12DeviceTest, ADeviceReportsWhatEveryDirect3D12DeviceHas) {
    makeDevice();
    if (device == nullptr) {
        return;
    }
    const RenderDeviceCapabilities& capabilities = device->getCapabilities();
    EXPECT_TRUE(capabilities.geometryShader);
    EXPECT_TRUE(capabilities.descriptorIndexing);
    EXPECT_TRUE(capabilities.presentWait);
    EXPECT_FALSE(capabilities.triangleFan);
    EXPECT_EQ(capabilities.maxTextureSize, 16384u);
    EXPECT_EQ(capabilities.preferHDR, device->getDescription().dedicatedVideoMemory > 0x20000000u);
    EXPECT_NE(device->getSampleCountsSupported(RenderFormat::R8G8B8A8_UNORM) & 1u, 0u);
    EXPECT_EQ(device->getSampleCountsSupported(RenderFormat(RenderFormatCount + 3)), 0u);
}

TEST_F(D3D12DeviceTest, ABufferCopiedOnTheGpuReadsBackItsBytes) {
    makeDevice();
    if (device == nullptr) {
        return;
    }
    RenderBufferDesc uploadDesc;
    uploadDesc.size = 100;
    uploadDesc.heapType = RenderHeapType::UPLOAD;
    RenderBufferDesc readbackDesc = uploadDesc;
    readbackDesc.heapType = RenderHeapType::READBACK;
    auto upload = device->createBuffer(uploadDesc);
    auto readback = device->createBuffer(readbackDesc);
    ASSERT_TRUE(upload->isValid());
    ASSERT_TRUE(readback->isValid());
    uint8_t bytes[100];
    for (int i = 0; i < 100; ++i) {
        bytes[i] = uint8_t(i * 7 + 3);
    }
    std::memcpy(upload->map(), bytes, sizeof(bytes));
    upload->unmap();
    auto queue = device->createCommandQueue(RenderCommandListType::COPY);
    auto list = queue->createCommandList();
    auto fence = device->createCommandFence();
    list->begin();
    list->copyBufferRegion({readback.get(), 0}, {upload.get(), 0}, sizeof(bytes));
    list->end();
    const RenderCommandList* lists[] = {list.get()};
    queue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, fence.get());
    queue->waitForCommandFence(fence.get());
    const RenderRange whole{0, sizeof(bytes)};
    const void* read = readback->map(0, &whole);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::memcmp(read, bytes, sizeof(bytes)), 0);
    readback->unmap();
}

TEST_F(D3D12DeviceTest, TimestampsLandAtTheirQuerysPlaceInOrder) {
    makeDevice();
    if (device == nullptr) {
        return;
    }
    auto pool = device->createQueryPool(3);
    ASSERT_TRUE(pool->isValid());
    EXPECT_EQ(pool->getCount(), 3u);
    auto queue = device->createCommandQueue(RenderCommandListType::DIRECT);
    auto list = queue->createCommandList();
    auto fence = device->createCommandFence();
    RenderBufferDesc desc;
    desc.size = 1 << 20;
    desc.heapType = RenderHeapType::DEFAULT;
    auto source = device->createBuffer(desc);
    auto destination = device->createBuffer(desc);
    // Query 2 is written after query 0 with a copy between them: a resolve into the wrong place of
    // the readback buffer swaps or loses them.
    list->begin();
    list->writeTimestamp(pool.get(), 0);
    list->copyBufferRegion({destination.get(), 0}, {source.get(), 0}, desc.size);
    list->writeTimestamp(pool.get(), 2);
    list->end();
    const RenderCommandList* lists[] = {list.get()};
    queue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, fence.get());
    queue->waitForCommandFence(fence.get());
    pool->queryResults();
    const uint64_t* results = pool->getResults();
    EXPECT_NE(results[0], 0u);
    EXPECT_GE(results[2], results[0]);
}

}  // namespace
