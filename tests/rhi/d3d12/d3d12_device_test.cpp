// The Direct3D 12 back end on the machine's own Direct3D 12. Under Wine that is vkd3d over the
// host's Vulkan driver; where a step cannot be taken there, the test says why and skips.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "d3d12_commands.h"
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

TEST_F(D3D12DeviceTest, APoolPlacesItsBuffersOnPagesOfTheirOwnUpToItsHeapLimit) {
    makeDevice();
    if (device == nullptr) {
        return;
    }
    // One heap of 1024 pages of 64 KiB at most: a 100-byte buffer takes the first page, one of
    // 1023 pages the rest, and nothing more fits until the first is gone.
    constexpr uint64_t kPage = 65536;
    RenderPoolDesc poolDesc;
    poolDesc.heapType = RenderHeapType::UPLOAD;
    poolDesc.minBlockCount = 1;
    poolDesc.maxBlockCount = 1;
    auto pool = device->createPool(poolDesc);
    ASSERT_TRUE(pool->isValid());
    RenderBufferDesc small;
    small.size = 100;
    small.heapType = RenderHeapType::UPLOAD;
    RenderBufferDesc large = small;
    large.size = 1023 * kPage;
    auto first = pool->createBuffer(small);
    auto rest = pool->createBuffer(large);
    ASSERT_TRUE(first->isValid());
    ASSERT_TRUE(rest->isValid());
    // Placed in one heap, overlapping buffers would share their bytes. (Their device addresses say
    // nothing of their places: vkd3d gives each placed buffer an address of its own.)
    auto* firstBytes = static_cast<uint8_t*>(first->map());
    auto* restBytes = static_cast<uint8_t*>(rest->map());
    ASSERT_NE(firstBytes, nullptr);
    ASSERT_NE(restBytes, nullptr);
    std::memset(firstBytes, 0x5A, 100);
    std::memset(restBytes, 0xC3, 100);
    restBytes[large.size - 1] = 0x7E;
    EXPECT_EQ(firstBytes[0], 0x5A);
    EXPECT_EQ(firstBytes[99], 0x5A);
    EXPECT_EQ(restBytes[large.size - 1], 0x7E);
    first->unmap();
    rest->unmap();
    EXPECT_FALSE(pool->createBuffer(small)->isValid()) << "the pool's one heap is full";
    first.reset();
    EXPECT_TRUE(pool->createBuffer(small)->isValid()) << "the freed first page is free again";
}

TEST_F(D3D12DeviceTest, ASemaphoreOrdersACopyQueuesCopyBeforeTheDirectQueuesEachTime) {
    makeDevice();
    if (device == nullptr) {
        return;
    }
    // upload -> middle on the copy queue, then middle -> readback on the direct queue behind the
    // semaphore, twice over with other bytes: the second wait is for the semaphore's next value.
    constexpr uint32_t kBytes = 4096;
    RenderBufferDesc desc;
    desc.size = kBytes;
    desc.heapType = RenderHeapType::UPLOAD;
    auto upload = device->createBuffer(desc);
    desc.heapType = RenderHeapType::DEFAULT;
    auto middle = device->createBuffer(desc);
    desc.heapType = RenderHeapType::READBACK;
    auto readback = device->createBuffer(desc);
    auto copyQueue = device->createCommandQueue(RenderCommandListType::COPY);
    auto directQueue = device->createCommandQueue(RenderCommandListType::DIRECT);
    auto copyList = copyQueue->createCommandList();
    auto directList = directQueue->createCommandList();
    auto semaphore = device->createCommandSemaphore();
    auto fence = device->createCommandFence();
    ASSERT_TRUE(semaphore->isValid());
    ASSERT_TRUE(fence->isValid());
    for (uint8_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << int(round));
        auto* bytes = static_cast<uint8_t*>(upload->map());
        ASSERT_NE(bytes, nullptr);
        for (uint32_t i = 0; i < kBytes; ++i) {
            bytes[i] = uint8_t(i * 13 + round * 101);
        }
        std::vector<uint8_t> written(bytes, bytes + kBytes);
        upload->unmap();
        copyList->begin();
        copyList->copyBuffer(middle.get(), upload.get());
        copyList->end();
        directList->begin();
        directList->copyBuffer(readback.get(), middle.get());
        directList->end();
        RenderCommandSemaphore* semaphores[] = {semaphore.get()};
        const RenderCommandList* copyLists[] = {copyList.get()};
        const RenderCommandList* directLists[] = {directList.get()};
        copyQueue->executeCommandLists(copyLists, 1, nullptr, 0, semaphores, 1, nullptr);
        directQueue->executeCommandLists(directLists, 1, semaphores, 1, nullptr, 0, fence.get());
        directQueue->waitForCommandFence(fence.get());
        const RenderRange whole{0, kBytes};
        const void* read = readback->map(0, &whole);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(std::memcmp(read, written.data(), kBytes), 0);
        readback->unmap();
    }
}

TEST_F(D3D12DeviceTest, EveryQueueTypeRunsItsListsBehindOneFenceAndAnUnknownTypeMakesNothing) {
    makeDevice();
    if (device == nullptr) {
        return;
    }
    // One fence signalled by each queue in turn: each wait is for the value the submission just
    // signalled, so each readback holds its own queue's bytes.
    constexpr uint32_t kBytes = 1 << 16;
    auto fence = device->createCommandFence();
    ASSERT_TRUE(fence->isValid());
    RenderBufferDesc desc;
    desc.size = kBytes;
    desc.heapType = RenderHeapType::UPLOAD;
    auto upload = device->createBuffer(desc);
    desc.heapType = RenderHeapType::READBACK;
    auto readback = device->createBuffer(desc);
    uint64_t submissions = 0;
    const RenderCommandListType types[] = {RenderCommandListType::DIRECT, RenderCommandListType::COMPUTE,
                                           RenderCommandListType::COPY};
    for (const RenderCommandListType type : types) {
        SCOPED_TRACE(testing::Message() << "queue type " << int(type));
        const uint8_t seed = uint8_t(17 * int(type) + 5);
        auto* bytes = static_cast<uint8_t*>(upload->map());
        ASSERT_NE(bytes, nullptr);
        for (uint32_t i = 0; i < kBytes; ++i) {
            bytes[i] = uint8_t(i * 7 + seed);
        }
        std::vector<uint8_t> written(bytes, bytes + kBytes);
        upload->unmap();
        auto queue = device->createCommandQueue(type);
        ASSERT_TRUE(queue->isValid());
        auto list = queue->createCommandList();
        ASSERT_TRUE(list->isValid());
        list->begin();
        list->copyBufferRegion({readback.get(), 0}, {upload.get(), 0}, kBytes);
        list->end();
        const RenderCommandList* lists[] = {list.get()};
        queue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, fence.get());
        queue->waitForCommandFence(fence.get());
        ++submissions;
        EXPECT_EQ(static_cast<D3D12CommandFence&>(*fence).fence->GetCompletedValue(), submissions)
            << "the n-th submission signals value n";
        const RenderRange whole{0, kBytes};
        const void* read = readback->map(0, &whole);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(std::memcmp(read, written.data(), kBytes), 0);
        readback->unmap();
    }
    auto unknown = device->createCommandQueue(RenderCommandListType::UNKNOWN);
    EXPECT_FALSE(unknown->isValid());
    EXPECT_FALSE(unknown->createCommandList()->isValid());
}

TEST_F(D3D12DeviceTest, OnUnifiedMemoryAGpuUploadBufferIsWrittenByTheCpuAndCopiedOnTheGpu) {
    makeDevice();
    if (device == nullptr) {
        return;
    }
    if (!device->getCapabilities().gpuUploadHeap) {
        GTEST_SKIP() << "the device has no unified memory";
    }
    // Such buffers come from the device's own pool of the memory the CPU writes and the GPU reads
    // at its own speed.
    constexpr uint32_t kBytes = 3000;
    RenderBufferDesc desc;
    desc.size = kBytes;
    desc.heapType = RenderHeapType::GPU_UPLOAD;
    auto shared = device->createBuffer(desc);
    desc.heapType = RenderHeapType::READBACK;
    auto readback = device->createBuffer(desc);
    ASSERT_TRUE(shared->isValid());
    auto* bytes = static_cast<uint8_t*>(shared->map());
    ASSERT_NE(bytes, nullptr);
    for (uint32_t i = 0; i < kBytes; ++i) {
        bytes[i] = uint8_t(i * 11 + 9);
    }
    std::vector<uint8_t> written(bytes, bytes + kBytes);
    shared->unmap();
    auto queue = device->createCommandQueue(RenderCommandListType::COPY);
    auto list = queue->createCommandList();
    auto fence = device->createCommandFence();
    list->begin();
    list->copyBufferRegion({readback.get(), 0}, {shared.get(), 0}, kBytes);
    list->end();
    const RenderCommandList* lists[] = {list.get()};
    queue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, fence.get());
    queue->waitForCommandFence(fence.get());
    const RenderRange whole{0, kBytes};
    const void* read = readback->map(0, &whole);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::memcmp(read, written.data(), kBytes), 0);
    readback->unmap();
}

TEST_F(D3D12DeviceTest, WithoutTheStateObjectInterfacesRaytracingIsOffAndItsCallsDoNothing) {
    makeDevice();
    if (device == nullptr) {
        return;
    }
    if (device->getCapabilities().raytracing) {
        GTEST_SKIP() << "the device traces rays";
    }
    // The first device interface and command lists before version 4 have no state objects, no
    // acceleration-structure sizes and no ray dispatch: the pipeline is invalid, the sizes are 0,
    // and the build and trace commands are left out of the list, which still runs.
    auto layout = device->createPipelineLayout(RenderPipelineLayoutDesc{});
    RenderRaytracingPipelineDesc pipelineDesc;
    pipelineDesc.pipelineLayout = layout.get();
    auto pipeline = device->createRaytracingPipeline(pipelineDesc, nullptr);
    EXPECT_FALSE(pipeline->isValid());
    EXPECT_EQ(pipeline->getProgram("rayGen"), 0u);
    RenderBufferDesc bufferDesc;
    bufferDesc.size = 4096;
    bufferDesc.heapType = RenderHeapType::DEFAULT;
    bufferDesc.flags = RenderBufferFlag::ACCELERATION_STRUCTURE_INPUT;
    auto vertices = device->createBuffer(bufferDesc);
    RenderBottomLevelASMesh mesh;
    mesh.vertexBuffer = {vertices.get(), 0};
    mesh.vertexFormat = RenderFormat::R32G32B32_FLOAT;
    mesh.vertexCount = 3;
    mesh.vertexStride = 12;
    RenderBottomLevelASBuildInfo bottom;
    device->setBottomLevelASBuildInfo(bottom, &mesh, 1, false, true);
    EXPECT_EQ(bottom.meshCount, 1u);
    EXPECT_EQ(bottom.buildData.size(), sizeof(D3D12_RAYTRACING_GEOMETRY_DESC)) << "the geometry is still described";
    EXPECT_EQ(bottom.scratchSize, 0u);
    EXPECT_EQ(bottom.accelerationStructureSize, 0u);
    RenderTopLevelASInstance instances[2];
    RenderTopLevelASBuildInfo top;
    device->setTopLevelASBuildInfo(top, instances, 2, true, false);
    EXPECT_EQ(top.instanceCount, 2u);
    EXPECT_EQ(top.scratchSize, 0u);
    EXPECT_EQ(top.accelerationStructureSize, 0u);

    bufferDesc.flags = RenderBufferFlag::ACCELERATION_STRUCTURE;
    auto storage = device->createBuffer(bufferDesc);
    RenderAccelerationStructureDesc structureDesc;
    structureDesc.buffer = {storage.get(), 0};
    structureDesc.size = 4096;
    auto structure = device->createAccelerationStructure(structureDesc);
    auto queue = device->createCommandQueue(RenderCommandListType::DIRECT);
    auto list = queue->createCommandList();
    auto fence = device->createCommandFence();
    list->begin();
    list->buildBottomLevelAS(structure.get(), {vertices.get(), 0}, bottom);
    list->traceRays(8, 8, 1, {storage.get(), 0}, RenderShaderBindingGroupsInfo{});
    list->end();
    const RenderCommandList* lists[] = {list.get()};
    queue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, fence.get());
    queue->waitForCommandFence(fence.get());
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
