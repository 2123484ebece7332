// What the Direct3D 12 command list records, read from a recording stand-in in place of the API's
// list: the resource states of each barrier, the sample positions around a multisampled depth
// target, the descriptor heaps and tables and push constants, the topology set once per
// recording, resolves, the input views, viewports and scissors, root descriptors, depth clears and
// the raytracing commands (which no device here runs). Resources and pipelines are made on the
// machine's own device.
#include <gtest/gtest.h>

#include <cstring>

#include "d3d12_bytecode.h"
#include "d3d12_device.h"
#include "d3d12_device_required.h"
#include "d3d12_resources.h"
#include "recording_command_list.h"
#include "recording_device.h"
#include "rhi/d3d12/d3d12_interface.h"

namespace d3d12_recorded_commands_test {

using namespace rhi;
using rhi::test::HandleKind;
using rhi::test::heapSlot;
using rhi::test::RecordingCommandList;
using rhi::test::RecordingScope;

// A barrier as the tests write it: a transition of all subresources from one state to another, or
// an unordered-access barrier.
struct Expected {
    ID3D12Resource* resource;
    bool unorderedAccess;
    uint32_t before;
    uint32_t after;
};

Expected transition(ID3D12Resource* resource, uint32_t before, uint32_t after) {
    return {resource, false, before, after};
}

Expected uavBarrier(ID3D12Resource* resource) { return {resource, true, 0, 0}; }

void expectBatch(const std::vector<D3D12_RESOURCE_BARRIER>& batch, const std::vector<Expected>& expected) {
    ASSERT_EQ(batch.size(), expected.size());
    for (size_t i = 0; i < batch.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "barrier " << i);
        EXPECT_EQ(batch[i].Flags, D3D12_RESOURCE_BARRIER_FLAG_NONE);
        if (expected[i].unorderedAccess) {
            EXPECT_EQ(batch[i].Type, D3D12_RESOURCE_BARRIER_TYPE_UAV);
            EXPECT_EQ(batch[i].UAV.pResource, expected[i].resource);
        } else {
            ASSERT_EQ(batch[i].Type, D3D12_RESOURCE_BARRIER_TYPE_TRANSITION);
            EXPECT_EQ(batch[i].Transition.pResource, expected[i].resource);
            EXPECT_EQ(batch[i].Transition.Subresource, D3D12_RESOURCE_BARRIER_ALL_SUBRESOURCES);
            EXPECT_EQ(uint32_t(batch[i].Transition.StateBefore), expected[i].before);
            EXPECT_EQ(uint32_t(batch[i].Transition.StateAfter), expected[i].after);
        }
    }
}

ID3D12Resource* resourceOf(const RenderBuffer& buffer) { return static_cast<const D3D12Buffer&>(buffer).resource; }
ID3D12Resource* resourceOf(const RenderTexture& texture) { return static_cast<const D3D12Texture&>(texture).resource; }

class D3D12RecordedCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        renderInterface = createD3D12Interface();
        if (renderInterface == nullptr) {
            VELM_D3D12_UNAVAILABLE("DXGI made no factory (Wine's DXGI needs an X display to make one)");
        }
        device = renderInterface->createDevice("");
        if (device == nullptr) {
            VELM_D3D12_UNAVAILABLE("no hardware adapter gives a Direct3D 12 device at feature level 11_0");
        }
        queue = device->createCommandQueue(RenderCommandListType::DIRECT);
        list = queue->createCommandList();
        ASSERT_TRUE(list->isValid());
    }

    std::unique_ptr<RenderBuffer> makeBuffer(RenderBufferFlags flags, uint64_t size = 256) {
        RenderBufferDesc desc;
        desc.size = size;
        desc.heapType = RenderHeapType::DEFAULT;
        desc.flags = flags;
        auto buffer = device->createBuffer(desc);
        EXPECT_TRUE(buffer->isValid());
        return buffer;
    }

    std::unique_ptr<RenderTexture> makeTexture(RenderFormat format, RenderTextureFlags flags, uint32_t samples = 1,
                                               bool sampleLocations = false) {
        RenderTextureDesc desc;
        desc.dimension = RenderTextureDimension::TEXTURE_2D;
        desc.width = 16;
        desc.height = 8;
        desc.depth = 1;
        desc.mipLevels = 1;
        desc.arraySize = 1;
        desc.format = format;
        desc.flags = flags;
        desc.multisampling.sampleCount = samples;
        desc.multisampling.sampleLocationsEnabled = sampleLocations;
        for (uint32_t i = 0; i < samples; ++i) {
            desc.multisampling.sampleLocations[i] = {int8_t(-7 + 3 * int(i)), int8_t(5 - 4 * int(i))};
        }
        auto texture = device->createTexture(desc);
        EXPECT_TRUE(texture->isValid());
        return texture;
    }

    std::unique_ptr<RenderInterface> renderInterface;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<RenderCommandQueue> queue;
    std::unique_ptr<RenderCommandList> list;
    RecordingCommandList recorder;
};

TEST_F(D3D12RecordedCommandsTest, BufferBarriersMoveToTheStateOfTheirUseAndRepeatOnlyForShaderWrites) {
    using namespace RenderBarrierStage;
    using namespace RenderBufferAccess;
    // The second barrier is the same as the first: nothing for a read state, an unordered-access
    // barrier where shader writes must be ordered.
    struct Case {
        const char* name;
        RenderBufferFlags flags;
        RenderBarrierStages stages;
        RenderBufferAccessBits access;
        uint32_t state;
        bool repeatOrders;
    };
    const Case cases[] = {
        {"vertex read by graphics", RenderBufferFlag::VERTEX, GRAPHICS, READ, 0x1, false},
        {"constant read by graphics", RenderBufferFlag::CONSTANT, GRAPHICS, READ, 0x1, false},
        {"index read by graphics", RenderBufferFlag::INDEX, GRAPHICS, READ, 0x2, false},
        {"storage read by graphics", RenderBufferFlag::STORAGE, GRAPHICS, READ, 0x80, false},
        {"read by graphics and compute", RenderBufferFlag::VERTEX, GRAPHICS | COMPUTE, READ, 0xC0, false},
        {"copy destination", RenderBufferFlag::STORAGE, COPY, WRITE, 0x400, false},
        {"copy source", RenderBufferFlag::STORAGE, COPY, READ, 0x800, false},
        {"shader write", RenderBufferFlag::UNORDERED_ACCESS, COMPUTE, READ | WRITE, 0x8, true},
        {"write without unordered access", RenderBufferFlag::STORAGE, COMPUTE, WRITE, 0x0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto buffer = makeBuffer(c.flags);
        // A read state first, so that even the common state is a change.
        RecordingCommandList record;
        list->begin();
        {
            RecordingScope scope(*list, record);
            const RenderBufferBarrier toCopy{buffer.get(), READ};
            list->barriers(COPY, &toCopy, 1, nullptr, 0);
            const RenderBufferBarrier barrier{buffer.get(), c.access};
            list->barriers(c.stages, &barrier, 1, nullptr, 0);
            list->barriers(c.stages, &barrier, 1, nullptr, 0);
        }
        list->end();
        const size_t batches = c.state == 0x800 ? 1 : 2;
        ASSERT_EQ(record.barrierBatches.size(), batches + (c.repeatOrders ? 1 : 0));
        expectBatch(record.barrierBatches[0], {transition(resourceOf(*buffer), 0x0, 0x800)});
        if (batches == 2) {
            expectBatch(record.barrierBatches[1], {transition(resourceOf(*buffer), 0x800, c.state)});
        }
        if (c.repeatOrders) {
            expectBatch(record.barrierBatches[2], {uavBarrier(resourceOf(*buffer))});
        }
    }
}

TEST_F(D3D12RecordedCommandsTest, TextureBarriersChainFromTheStateEachLayoutLeft) {
    using namespace RenderBarrierStage;
    auto texture = makeTexture(RenderFormat::R8G8B8A8_UNORM,
                               RenderTextureFlag::RENDER_TARGET | RenderTextureFlag::UNORDERED_ACCESS);
    struct Step {
        RenderBarrierStages stages;
        RenderTextureLayout layout;
        uint32_t state;
    };
    const Step steps[] = {
        {GRAPHICS, RenderTextureLayout::COLOR_WRITE, 0x4},
        {GRAPHICS, RenderTextureLayout::SHADER_READ, 0x80},
        {COMPUTE, RenderTextureLayout::SHADER_READ, 0x40},
        {GRAPHICS | COMPUTE, RenderTextureLayout::SHADER_READ, 0xC0},
        {COPY, RenderTextureLayout::COPY_DEST, 0x400},
        {COPY, RenderTextureLayout::SHADER_READ, 0xC0},
        {COPY, RenderTextureLayout::COPY_SOURCE, 0x800},
        {COMPUTE, RenderTextureLayout::GENERAL, 0x8},
        {GRAPHICS, RenderTextureLayout::RESOLVE_DEST, 0x1000},
        {GRAPHICS, RenderTextureLayout::RESOLVE_SOURCE, 0x2000},
        {GRAPHICS, RenderTextureLayout::PRESENT, 0x0},
    };
    list->begin();
    {
        RecordingScope scope(*list, recorder);
        for (const Step& step : steps) {
            const RenderTextureBarrier barrier{texture.get(), step.layout};
            list->barriers(step.stages, nullptr, 0, &barrier, 1);
        }
        // General again on an unordered-access texture orders its shader writes.
        const RenderTextureBarrier general{texture.get(), RenderTextureLayout::GENERAL};
        list->barriers(COMPUTE, nullptr, 0, &general, 1);
        list->barriers(COMPUTE, nullptr, 0, &general, 1);
    }
    list->end();
    ASSERT_EQ(recorder.barrierBatches.size(), std::size(steps) + 2);
    uint32_t before = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        expectBatch(recorder.barrierBatches[i], {transition(resourceOf(*texture), before, steps[i].state)});
        before = steps[i].state;
    }
    expectBatch(recorder.barrierBatches[std::size(steps)], {transition(resourceOf(*texture), 0x0, 0x8)});
    expectBatch(recorder.barrierBatches[std::size(steps) + 1], {uavBarrier(resourceOf(*texture))});
}

TEST_F(D3D12RecordedCommandsTest, DepthLayoutsNeedADepthTexture) {
    using namespace RenderBarrierStage;
    auto depth = makeTexture(RenderFormat::D32_FLOAT, RenderTextureFlag::DEPTH_TARGET);
    list->begin();
    {
        RecordingScope scope(*list, recorder);
        const RenderTextureBarrier write{depth.get(), RenderTextureLayout::DEPTH_WRITE};
        const RenderTextureBarrier read{depth.get(), RenderTextureLayout::DEPTH_READ};
        list->barriers(GRAPHICS, nullptr, 0, &write, 1);
        list->barriers(GRAPHICS, nullptr, 0, &read, 1);
    }
    list->end();
    ASSERT_EQ(recorder.barrierBatches.size(), 2u);
    expectBatch(recorder.barrierBatches[0], {transition(resourceOf(*depth), 0x0, 0x10)});
    expectBatch(recorder.barrierBatches[1], {transition(resourceOf(*depth), 0x10, 0xE0)});
}

TEST_F(D3D12RecordedCommandsTest, OneCallCarriesTheBuffersThenTheTexturesAndSkipsThoseAlreadyThere) {
    using namespace RenderBarrierStage;
    auto vertices = makeBuffer(RenderBufferFlag::VERTEX);
    auto indices = makeBuffer(RenderBufferFlag::INDEX);
    auto target = makeTexture(RenderFormat::R8G8B8A8_UNORM, RenderTextureFlag::RENDER_TARGET);
    auto common = makeTexture(RenderFormat::R8G8B8A8_UNORM, RenderTextureFlag::RENDER_TARGET);
    const RenderBufferBarrier buffers[] = {{vertices.get(), RenderBufferAccess::READ},
                                           {indices.get(), RenderBufferAccess::READ}};
    const RenderTextureBarrier textures[] = {{target.get(), RenderTextureLayout::COLOR_WRITE},
                                             {common.get(), RenderTextureLayout::PRESENT}};
    list->begin();
    {
        RecordingScope scope(*list, recorder);
        list->barriers(GRAPHICS, buffers, 2, textures, 2);
    }
    list->end();
    ASSERT_EQ(recorder.count("ResourceBarrier"), 1u);
    expectBatch(recorder.barrierBatches[0],
                {transition(resourceOf(*vertices), 0x0, 0x1), transition(resourceOf(*indices), 0x0, 0x2),
                 transition(resourceOf(*target), 0x0, 0x4)});
}

TEST_F(D3D12RecordedCommandsTest, ACopyQueueRecordsNoBarrierButKeepsTheStates) {
    auto copyQueue = device->createCommandQueue(RenderCommandListType::COPY);
    auto copyList = copyQueue->createCommandList();
    ASSERT_TRUE(copyList->isValid());
    auto buffer = makeBuffer(RenderBufferFlag::STORAGE);
    auto texture = makeTexture(RenderFormat::R8G8B8A8_UNORM, 0);
    RecordingCommandList copyRecord;
    copyList->begin();
    {
        RecordingScope scope(*copyList, copyRecord);
        const RenderBufferBarrier toDest{buffer.get(), RenderBufferAccess::WRITE};
        const RenderTextureBarrier toSource{texture.get(), RenderTextureLayout::COPY_SOURCE};
        copyList->barriers(RenderBarrierStage::COPY, &toDest, 1, &toSource, 1);
    }
    copyList->end();
    EXPECT_EQ(copyRecord.count("ResourceBarrier"), 0u);
    // The direct queue's next barrier starts from the states the copy queue left.
    list->begin();
    {
        RecordingScope scope(*list, recorder);
        const RenderBufferBarrier toRead{buffer.get(), RenderBufferAccess::READ};
        const RenderTextureBarrier toShader{texture.get(), RenderTextureLayout::SHADER_READ};
        list->barriers(RenderBarrierStage::GRAPHICS, &toRead, 1, &toShader, 1);
    }
    list->end();
    ASSERT_EQ(recorder.barrierBatches.size(), 1u);
    expectBatch(recorder.barrierBatches[0],
                {transition(resourceOf(*buffer), 0x400, 0x80), transition(resourceOf(*texture), 0x800, 0x80)});
}

TEST_F(D3D12RecordedCommandsTest, AMultisampledDepthTargetMovesAloneWithItsSamplePositions) {
    auto depth = makeTexture(RenderFormat::D32_FLOAT, RenderTextureFlag::DEPTH_TARGET, 4, true);
    auto color = makeTexture(RenderFormat::R8G8B8A8_UNORM, RenderTextureFlag::RENDER_TARGET);
    const RenderTextureBarrier textures[] = {{color.get(), RenderTextureLayout::COLOR_WRITE},
                                             {depth.get(), RenderTextureLayout::DEPTH_WRITE}};
    list->begin();
    {
        RecordingScope scope(*list, recorder);
        list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, textures, 2);
    }
    list->end();
    const std::vector<std::string> order = {"SetSamplePositions", "ResourceBarrier", "SetSamplePositions",
                                            "ResourceBarrier"};
    EXPECT_EQ(recorder.calls, order);
    ASSERT_EQ(recorder.samplePositions.size(), 2u);
    EXPECT_EQ(recorder.samplePositions[0].samplesPerPixel, 4u);
    EXPECT_EQ(recorder.samplePositions[0].pixels, 1u);
    const std::vector<std::pair<int, int>> expected = {{-7, 5}, {-4, 1}, {-1, -3}, {2, -7}};
    ASSERT_EQ(recorder.samplePositions[0].positions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorder.samplePositions[0].positions[i].X, expected[i].first) << i;
        EXPECT_EQ(recorder.samplePositions[0].positions[i].Y, expected[i].second) << i;
    }
    EXPECT_EQ(recorder.samplePositions[1].samplesPerPixel, 0u) << "reset after the lone barrier";
    EXPECT_EQ(recorder.samplePositions[1].pixels, 0u);
    ASSERT_EQ(recorder.barrierBatches.size(), 2u);
    expectBatch(recorder.barrierBatches[0], {transition(resourceOf(*depth), 0x0, 0x10)});
    expectBatch(recorder.barrierBatches[1], {transition(resourceOf(*color), 0x0, 0x4)});
}

TEST_F(D3D12RecordedCommandsTest, ResolvesTakeTheDestinationsFormatAndTheModeAsked) {
    auto source = makeTexture(RenderFormat::R16G16B16A16_FLOAT, RenderTextureFlag::RENDER_TARGET, 4);
    auto destination = makeTexture(RenderFormat::R16G16B16A16_FLOAT, 0);
    struct Case {
        RenderResolveMode mode;
        D3D12_RESOLVE_MODE expected;
    };
    const Case cases[] = {{RenderResolveMode::MIN, D3D12_RESOLVE_MODE_MIN},
                          {RenderResolveMode::MAX, D3D12_RESOLVE_MODE_MAX},
                          {RenderResolveMode::AVERAGE, D3D12_RESOLVE_MODE_AVERAGE},
                          {RenderResolveMode(7), D3D12_RESOLVE_MODE_AVERAGE}};
    const RenderRect rect{2, 1, 9, 6};
    list->begin();
    {
        RecordingScope scope(*list, recorder);
        for (const Case& c : cases) {
            list->resolveTextureRegion(destination.get(), 3, 4, source.get(), &rect, c.mode);
        }
        list->resolveTextureRegion(destination.get(), 0, 0, source.get(), nullptr, RenderResolveMode::AVERAGE);
    }
    list->end();
    ASSERT_EQ(recorder.resolves.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const rhi::test::RecordedResolve& resolve = recorder.resolves[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        EXPECT_EQ(resolve.destination, resourceOf(*destination));
        EXPECT_EQ(resolve.source, resourceOf(*source));
        EXPECT_EQ(resolve.x, 3u);
        EXPECT_EQ(resolve.y, 4u);
        ASSERT_TRUE(resolve.sourceRect.has_value());
        EXPECT_EQ(resolve.sourceRect->left, 2);
        EXPECT_EQ(resolve.sourceRect->top, 1);
        EXPECT_EQ(resolve.sourceRect->right, 9);
        EXPECT_EQ(resolve.sourceRect->bottom, 6);
        EXPECT_EQ(resolve.format, DXGI_FORMAT_R16G16B16A16_FLOAT);
        EXPECT_EQ(resolve.mode, cases[i].expected);
    }
    EXPECT_FALSE(recorder.resolves.back().sourceRect.has_value()) << "no rectangle resolves the whole source";
}

TEST_F(D3D12RecordedCommandsTest, DescriptorSetsBindTheirTablesInTheDevicesHeapsOncePerRecording) {
    // Root parameters: 0 the push constants, 1 set 0's table, 2 set 1's sampler table.
    const RenderPushConstantRange pushRange{0, 0, 0, 16, RenderShaderStageFlag::PIXEL};
    const RenderDescriptorRange set0Ranges[] = {{RenderDescriptorRangeType::CONSTANT_BUFFER, 1, 0, 0, nullptr},
                                                {RenderDescriptorRangeType::TEXTURE, 2, 1, 0, nullptr}};
    const RenderDescriptorRange set1Ranges[] = {{RenderDescriptorRangeType::SAMPLER, 2, 0, 0, nullptr}};
    RenderDescriptorSetDesc sets[2];
    sets[0].descriptorRanges = set0Ranges;
    sets[0].descriptorRangesCount = 2;
    sets[1].descriptorRanges = set1Ranges;
    sets[1].descriptorRangesCount = 1;
    RenderPipelineLayoutDesc layoutDesc;
    layoutDesc.pushConstantRanges = &pushRange;
    layoutDesc.pushConstantRangesCount = 1;
    layoutDesc.descriptorSetDescs = sets;
    layoutDesc.descriptorSetDescsCount = 2;
    auto layout = device->createPipelineLayout(layoutDesc);
    ASSERT_TRUE(layout->isValid());
    auto textures = device->createDescriptorSet(sets[0]);
    auto samplers = device->createDescriptorSet(sets[1]);
    ASSERT_TRUE(textures->isValid() && samplers->isValid());
    const uint32_t pushed[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
    for (int recording = 0; recording < 2; ++recording) {
        list->begin();
        {
            RecordingScope scope(*list, recorder);
            list->setGraphicsPipelineLayout(layout.get());
            list->setGraphicsDescriptorSet(textures.get(), 0);
            list->setGraphicsDescriptorSet(samplers.get(), 1);
            // Offset 6 and size 0: the whole 16-byte range from value 2.
            list->setGraphicsPushConstants(0, pushed, 6, 0);
        }
        list->end();
    }
    auto* d3d12 = static_cast<D3D12Device*>(device.get());
    ID3D12DescriptorHeap* viewHeap = d3d12->descriptorHeapAllocator->heap;
    ID3D12DescriptorHeap* samplerHeap = d3d12->samplerHeapAllocator->heap;
    ASSERT_EQ(recorder.heapBindings.size(), 2u) << "once in each recording";
    for (const auto& heaps : recorder.heapBindings) {
        EXPECT_EQ(heaps, (std::vector<ID3D12DescriptorHeap*>{viewHeap, samplerHeap}));
    }
    const UINT viewIncrement = d3d12->d3d->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV);
    const UINT samplerIncrement = d3d12->d3d->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_SAMPLER);
    ASSERT_EQ(recorder.tables.size(), 4u);
    for (int recording = 0; recording < 2; ++recording) {
        const rhi::test::RecordedTable& view = recorder.tables[2 * recording];
        const rhi::test::RecordedTable& sampler = recorder.tables[2 * recording + 1];
        EXPECT_FALSE(view.compute);
        EXPECT_EQ(view.rootIndex, 1u);
        EXPECT_GE(heapSlot(viewHeap, viewIncrement, HandleKind::GPU, view.handle), 0)
            << "set 0's table lies on a slot of the view heap";
        EXPECT_FALSE(sampler.compute);
        EXPECT_EQ(sampler.rootIndex, 2u);
        EXPECT_GE(heapSlot(samplerHeap, samplerIncrement, HandleKind::GPU, sampler.handle), 0)
            << "set 1's table lies on a slot of the sampler heap";
    }
    EXPECT_EQ(recorder.tables[0].handle, recorder.tables[2].handle) << "a set keeps its slots";
    ASSERT_EQ(recorder.constants.size(), 2u);
    EXPECT_EQ(recorder.constants[0].rootIndex, 0u);
    EXPECT_EQ(recorder.constants[0].values, (std::vector<UINT>{0x11111111, 0x22222222, 0x33333333, 0x44444444}));
    EXPECT_EQ(recorder.constants[0].destinationOffset, 2u);
}

TEST_F(D3D12RecordedCommandsTest, TheTopologyIsSetOncePerRecording) {
    RenderPipelineLayoutDesc layoutDesc;
    layoutDesc.allowInputLayout = true;
    auto layout = device->createPipelineLayout(layoutDesc);
    const std::vector<uint8_t> vertexCode = rhi::test::colorVertexShader();
    const std::vector<uint8_t> pixelCode = rhi::test::colorPixelShader();
    auto vertexShader = device->createShader(vertexCode.data(), vertexCode.size(), "main", RenderShaderFormat::DXIL);
    auto pixelShader = device->createShader(pixelCode.data(), pixelCode.size(), "main", RenderShaderFormat::DXIL);
    const RenderInputSlot slot{0, 32, RenderInputSlotClassification::PER_VERTEX_DATA};
    const RenderInputElement elements[] = {{"POSITION", 0, 0, RenderFormat::R32G32B32A32_FLOAT, 0, 0},
                                           {"COLOR", 0, 1, RenderFormat::R32G32B32A32_FLOAT, 0, 16}};
    RenderGraphicsPipelineDesc desc;
    desc.pipelineLayout = layout.get();
    desc.vertexShader = vertexShader.get();
    desc.pixelShader = pixelShader.get();
    desc.primitiveTopology = RenderPrimitiveTopology::TRIANGLE_STRIP;
    desc.cullMode = RenderCullMode::BACK;
    desc.renderTargetFormat[0] = RenderFormat::R8G8B8A8_UNORM;
    desc.renderTargetBlend[0].renderTargetWriteMask = 0xF;
    desc.renderTargetCount = 1;
    desc.inputSlots = &slot;
    desc.inputSlotsCount = 1;
    desc.inputElements = elements;
    desc.inputElementsCount = 2;
    auto pipeline = device->createGraphicsPipeline(desc);
    ASSERT_TRUE(pipeline->isValid());
    for (int recording = 0; recording < 2; ++recording) {
        list->begin();
        {
            RecordingScope scope(*list, recorder);
            list->setPipeline(pipeline.get());
            list->drawInstanced(4, 1, 0, 0);
            list->drawInstanced(4, 1, 4, 0);
        }
        list->end();
    }
    EXPECT_EQ(recorder.count("IASetPrimitiveTopology"), 2u) << "once in each of the two recordings";
    EXPECT_EQ(recorder.count("DrawInstanced"), 4u);
}

TEST_F(D3D12RecordedCommandsTest, InputViewsViewportsAndScissorsArePassedFieldForField) {
    auto first = makeBuffer(RenderBufferFlag::VERTEX, 512);
    auto second = makeBuffer(RenderBufferFlag::VERTEX | RenderBufferFlag::INDEX, 512);
    // Two views from slot 2, of which only slot 2 has an input slot given: slot 3 has stride 0.
    const RenderVertexBufferView views[] = {{{first.get(), 64}, 300}, {{second.get(), 0}, 96}};
    const RenderInputSlot given[] = {{2, 20, RenderInputSlotClassification::PER_VERTEX_DATA}};
    const RenderIndexBufferView index{{second.get(), 32}, 64, RenderFormat::R16_UINT};
    const RenderViewport viewports[] = {{1.5f, 2.5f, 100, 50, 0.25f, 0.75f}, {3, 4, 5, 6, 0, 1}};
    const RenderRect scissors[] = {{1, 2, 30, 40}, {5, 6, 70, 80}};
    list->begin();
    {
        RecordingScope scope(*list, recorder);
        list->setVertexBuffers(2, views, 2, given);
        list->setVertexBuffers(0, nullptr, 3, nullptr);
        list->setIndexBuffer(&index);
        list->setIndexBuffer(nullptr);
        list->setViewports(viewports, 2);
        list->setViewports(viewports + 1, 1);
        list->setScissors(scissors, 2);
    }
    list->end();
    ASSERT_EQ(recorder.vertexBuffers.size(), 2u);
    const rhi::test::RecordedVertexBuffers& bound = recorder.vertexBuffers[0];
    EXPECT_EQ(bound.startSlot, 2u);
    ASSERT_TRUE(bound.views.has_value());
    ASSERT_EQ(bound.views->size(), 2u);
    EXPECT_EQ((*bound.views)[0].BufferLocation, first->getDeviceAddress() + 64);
    EXPECT_EQ((*bound.views)[0].SizeInBytes, 300u);
    EXPECT_EQ((*bound.views)[0].StrideInBytes, 20u);
    EXPECT_EQ((*bound.views)[1].BufferLocation, second->getDeviceAddress());
    EXPECT_EQ((*bound.views)[1].SizeInBytes, 96u);
    EXPECT_EQ((*bound.views)[1].StrideInBytes, 0u) << "no input slot given for slot 3";
    EXPECT_EQ(recorder.vertexBuffers[1].count, 3u);
    EXPECT_FALSE(recorder.vertexBuffers[1].views.has_value()) << "no views unbinds the slots";

    ASSERT_EQ(recorder.indexBuffers.size(), 2u);
    ASSERT_TRUE(recorder.indexBuffers[0].has_value());
    EXPECT_EQ(recorder.indexBuffers[0]->BufferLocation, second->getDeviceAddress() + 32);
    EXPECT_EQ(recorder.indexBuffers[0]->SizeInBytes, 64u);
    EXPECT_EQ(recorder.indexBuffers[0]->Format, DXGI_FORMAT_R16_UINT);
    EXPECT_FALSE(recorder.indexBuffers[1].has_value());

    ASSERT_EQ(recorder.viewports.size(), 2u);
    ASSERT_EQ(recorder.viewports[0].size(), 2u);
    ASSERT_EQ(recorder.viewports[1].size(), 1u);
    const auto sameViewport = [](const D3D12_VIEWPORT& recorded, const RenderViewport& expected) {
        return recorded.TopLeftX == expected.x && recorded.TopLeftY == expected.y && recorded.Width == expected.width &&
               recorded.Height == expected.height && recorded.MinDepth == expected.minDepth &&
               recorded.MaxDepth == expected.maxDepth;
    };
    EXPECT_TRUE(sameViewport(recorder.viewports[0][0], viewports[0]));
    EXPECT_TRUE(sameViewport(recorder.viewports[0][1], viewports[1]));
    EXPECT_TRUE(sameViewport(recorder.viewports[1][0], viewports[1]));
    ASSERT_EQ(recorder.scissors.size(), 1u);
    ASSERT_EQ(recorder.scissors[0].size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const D3D12_RECT& rect = recorder.scissors[0][i];
        EXPECT_EQ(rect.left, scissors[i].left);
        EXPECT_EQ(rect.top, scissors[i].top);
        EXPECT_EQ(rect.right, scissors[i].right);
        EXPECT_EQ(rect.bottom, scissors[i].bottom);
    }
}

TEST_F(D3D12RecordedCommandsTest, RootDescriptorsBindTheBufferAtItsOffsetByTheirKind) {
    // Root parameters: 0 the push constants, then the three root descriptors in their order.
    const RenderPushConstantRange pushRange{0, 0, 0, 8, RenderShaderStageFlag::PIXEL};
    const RenderRootDescriptorDesc roots[] = {{0, 0, RenderRootDescriptorType::CONSTANT_BUFFER},
                                              {1, 0, RenderRootDescriptorType::SHADER_RESOURCE},
                                              {2, 0, RenderRootDescriptorType::UNORDERED_ACCESS}};
    RenderPipelineLayoutDesc layoutDesc;
    layoutDesc.pushConstantRanges = &pushRange;
    layoutDesc.pushConstantRangesCount = 1;
    layoutDesc.rootDescriptorDescs = roots;
    layoutDesc.rootDescriptorDescsCount = 3;
    auto layout = device->createPipelineLayout(layoutDesc);
    ASSERT_TRUE(layout->isValid());
    auto buffer = makeBuffer(RenderBufferFlag::CONSTANT | RenderBufferFlag::STORAGE, 4096);
    const uint64_t address = buffer->getDeviceAddress();
    for (int recording = 0; recording < 2; ++recording) {
        list->begin();
        {
            RecordingScope scope(*list, recorder);
            // The second recording has no layout set: its root descriptors have nowhere to go.
            if (recording == 0) {
                list->setGraphicsPipelineLayout(layout.get());
            }
            list->setGraphicsRootDescriptor({buffer.get(), 256}, 0);
            list->setGraphicsRootDescriptor({buffer.get(), 1024}, 2);
            list->setGraphicsRootDescriptor({buffer.get(), 0}, 1);
            list->setGraphicsRootDescriptor({buffer.get(), 0}, 3);  // past the layout's three
        }
        list->end();
    }
    using rhi::test::RootDescriptorKind;
    struct Expected {
        RootDescriptorKind kind;
        UINT rootIndex;
        uint64_t address;
    };
    const Expected expected[] = {{RootDescriptorKind::CONSTANT_BUFFER, 1, address + 256},
                                 {RootDescriptorKind::UNORDERED_ACCESS, 3, address + 1024},
                                 {RootDescriptorKind::SHADER_RESOURCE, 2, address}};
    ASSERT_EQ(recorder.rootDescriptors.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "root descriptor call " << i);
        const rhi::test::RecordedRootDescriptor& recorded = recorder.rootDescriptors[i];
        EXPECT_FALSE(recorded.compute);
        EXPECT_EQ(recorded.kind, expected[i].kind);
        EXPECT_EQ(recorded.rootIndex, expected[i].rootIndex);
        EXPECT_EQ(recorded.address, expected[i].address);
    }
}

TEST_F(D3D12RecordedCommandsTest, DepthClearsAskForWhatTheyClearWithTheStencilsLowByte) {
    auto depth = makeTexture(RenderFormat::D32_FLOAT_S8_UINT, RenderTextureFlag::DEPTH_TARGET);
    auto color = makeTexture(RenderFormat::R8G8B8A8_UNORM, RenderTextureFlag::RENDER_TARGET);
    RenderFramebufferDesc withDepthDesc;
    withDepthDesc.depthAttachment = depth.get();
    auto withDepth = device->createFramebuffer(withDepthDesc);
    const RenderTexture* colors[] = {color.get()};
    RenderFramebufferDesc colorOnlyDesc;
    colorOnlyDesc.colorAttachments = colors;
    colorOnlyDesc.colorAttachmentsCount = 1;
    auto colorOnly = device->createFramebuffer(colorOnlyDesc);
    ASSERT_TRUE(withDepth->isValid() && colorOnly->isValid());
    EXPECT_EQ(withDepth->getWidth(), 16u) << "a framebuffer of a depth target alone takes its size";
    const RenderRect rects[] = {{0, 0, 4, 4}, {8, 2, 16, 8}};
    struct Case {
        bool depth;
        bool stencil;
        float value;
        uint32_t stencilValue;
        uint32_t rectCount;
        D3D12_CLEAR_FLAGS flags;
        UINT8 stencilByte;
    };
    const Case cases[] = {
        {true, false, 1.0f, 0, 0, D3D12_CLEAR_FLAG_DEPTH, 0},
        {false, true, 0.0f, 0x1A5, 0, D3D12_CLEAR_FLAG_STENCIL, 0xA5},
        {true, true, 0.25f, 7, 2, D3D12_CLEAR_FLAGS(D3D12_CLEAR_FLAG_DEPTH | D3D12_CLEAR_FLAG_STENCIL), 7},
    };
    list->begin();
    {
        RecordingScope scope(*list, recorder);
        list->clearDepth(true, true, 0.5f, 1);  // no framebuffer yet
        list->setFramebuffer(colorOnly.get());
        list->clearDepth(true, true, 0.5f, 1);  // a framebuffer without depth
        list->setFramebuffer(withDepth.get());
        for (const Case& c : cases) {
            list->clearDepth(c.depth, c.stencil, c.value, c.stencilValue, c.rectCount > 0 ? rects : nullptr,
                             c.rectCount);
        }
    }
    list->end();
    ASSERT_EQ(recorder.depthClears.size(), 3u) << "nothing is cleared without a depth target";
    const SIZE_T view = static_cast<const D3D12Framebuffer&>(*withDepth).depthHandle.ptr;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        const rhi::test::RecordedDepthClear& recorded = recorder.depthClears[i];
        EXPECT_EQ(recorded.view, view);
        EXPECT_EQ(recorded.flags, cases[i].flags);
        EXPECT_EQ(recorded.depth, cases[i].value);
        EXPECT_EQ(recorded.stencil, cases[i].stencilByte);
        ASSERT_EQ(recorded.rects.size(), cases[i].rectCount);
        for (size_t r = 0; r < recorded.rects.size(); ++r) {
            EXPECT_EQ(recorded.rects[r].left, rects[r].left);
            EXPECT_EQ(recorded.rects[r].top, rects[r].top);
            EXPECT_EQ(recorded.rects[r].right, rects[r].right);
            EXPECT_EQ(recorded.rects[r].bottom, rects[r].bottom);
        }
    }
}

TEST_F(D3D12RecordedCommandsTest, RaytracingCommandsAddressTheBuffersAtTheirOffsets) {
    auto table = makeBuffer(RenderBufferFlag::STORAGE, 65536);
    auto scratch = makeBuffer(RenderBufferFlag::STORAGE, 65536);
    auto instances = makeBuffer(RenderBufferFlag::STORAGE, 65536);
    auto storage = makeBuffer(RenderBufferFlag::STORAGE, 65536);
    RenderAccelerationStructureDesc structureDesc;
    structureDesc.type = RenderAccelerationStructureType::BOTTOM_LEVEL;
    structureDesc.buffer = {storage.get(), 0x300};
    structureDesc.size = 0x1000;
    auto structure = device->createAccelerationStructure(structureDesc);
    RenderBottomLevelASBuildInfo bottom;
    bottom.meshCount = 2;
    bottom.buildData.resize(2 * sizeof(D3D12_RAYTRACING_GEOMETRY_DESC), 0x5A);
    bottom.preferFastBuild = true;
    RenderTopLevelASBuildInfo top;
    top.instanceCount = 3;
    top.preferFastTrace = true;
    RenderShaderBindingGroupsInfo groups;
    groups.rayGen = {0x0, 64, 64, 0};
    groups.miss = {0x40, 128, 32, 1};
    groups.hitGroup = {0xC0, 96, 48, 2};
    groups.callable = {0x200, 0, 32, 3};
    list->begin();
    {
        RecordingScope scope(*list, recorder);
        list->buildBottomLevelAS(structure.get(), {scratch.get(), 0x80}, bottom);
        list->buildTopLevelAS(structure.get(), {scratch.get(), 0x100}, {instances.get(), 0x40}, top);
        list->traceRays(320, 240, 2, {table.get(), 0x1000}, groups);
    }
    list->end();
    const uint64_t storageAddress = storage->getDeviceAddress();
    const uint64_t scratchAddress = scratch->getDeviceAddress();
    ASSERT_EQ(recorder.builds.size(), 2u);
    const auto& bottomBuild = recorder.builds[0];
    EXPECT_EQ(recorder.count("BuildRaytracingAccelerationStructure"), 2u) << "no post-build information";
    EXPECT_EQ(bottomBuild.DestAccelerationStructureData, storageAddress + 0x300);
    EXPECT_EQ(bottomBuild.ScratchAccelerationStructureData, scratchAddress + 0x80);
    EXPECT_EQ(bottomBuild.SourceAccelerationStructureData, 0u);
    EXPECT_EQ(bottomBuild.Inputs.Type, D3D12_RAYTRACING_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL);
    EXPECT_EQ(uint32_t(bottomBuild.Inputs.Flags), 0x8u) << "fast build";
    EXPECT_EQ(bottomBuild.Inputs.NumDescs, 2u);
    EXPECT_EQ(bottomBuild.Inputs.DescsLayout, D3D12_ELEMENTS_LAYOUT_ARRAY);
    EXPECT_EQ(static_cast<const void*>(bottomBuild.Inputs.pGeometryDescs), bottom.buildData.data());
    const auto& topBuild = recorder.builds[1];
    EXPECT_EQ(topBuild.DestAccelerationStructureData, storageAddress + 0x300);
    EXPECT_EQ(topBuild.ScratchAccelerationStructureData, scratchAddress + 0x100);
    EXPECT_EQ(topBuild.Inputs.Type, D3D12_RAYTRACING_ACCELERATION_STRUCTURE_TYPE_TOP_LEVEL);
    EXPECT_EQ(uint32_t(topBuild.Inputs.Flags), 0x4u) << "fast trace";
    EXPECT_EQ(topBuild.Inputs.NumDescs, 3u);
    EXPECT_EQ(topBuild.Inputs.InstanceDescs, instances->getDeviceAddress() + 0x40);
    ASSERT_EQ(recorder.rayDispatches.size(), 1u);
    const D3D12_DISPATCH_RAYS_DESC& rays = recorder.rayDispatches[0];
    const uint64_t tableAddress = table->getDeviceAddress() + 0x1000;
    EXPECT_EQ(rays.RayGenerationShaderRecord.StartAddress, tableAddress + 0x0);
    EXPECT_EQ(rays.RayGenerationShaderRecord.SizeInBytes, 64u);
    EXPECT_EQ(rays.MissShaderTable.StartAddress, tableAddress + 0x40 + 1 * 32);
    EXPECT_EQ(rays.MissShaderTable.SizeInBytes, 128u);
    EXPECT_EQ(rays.MissShaderTable.StrideInBytes, 32u);
    EXPECT_EQ(rays.HitGroupTable.StartAddress, tableAddress + 0xC0 + 2 * 48);
    EXPECT_EQ(rays.HitGroupTable.SizeInBytes, 96u);
    EXPECT_EQ(rays.HitGroupTable.StrideInBytes, 48u);
    EXPECT_EQ(rays.CallableShaderTable.StartAddress, 0u) << "an empty group has no address";
    EXPECT_EQ(rays.CallableShaderTable.SizeInBytes, 0u);
    EXPECT_EQ(rays.Width, 320u);
    EXPECT_EQ(rays.Height, 240u);
    EXPECT_EQ(rays.Depth, 2u);
}

}  // namespace d3d12_recorded_commands_test
