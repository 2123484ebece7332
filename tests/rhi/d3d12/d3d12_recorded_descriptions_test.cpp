// What the Direct3D 12 back end asks the device for, read from a recording stand-in that passes
// every call on to the machine's own device: the graphics pipeline's description field by field,
// and the views and samplers descriptor sets write into their heap slots.
#include <gtest/gtest.h>

#include <vector>

#include "d3d12_bytecode.h"
#include "d3d12_device.h"
#include "d3d12_device_required.h"
#include "d3d12_resources.h"
#include "recording_device.h"
#include "rhi/d3d12/d3d12_interface.h"

namespace d3d12_recorded_descriptions_test {

using namespace rhi;
using rhi::test::DeviceRecordingScope;
using rhi::test::HandleKind;
using rhi::test::heapSlot;
using rhi::test::RecordingDevice;

class D3D12RecordedDescriptionsTest : public testing::Test {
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
        d3d12 = static_cast<D3D12Device*>(device.get());
        recorder = std::make_unique<RecordingDevice>(d3d12->d3d);
        layout = device->createPipelineLayout(RenderPipelineLayoutDesc{});
        const std::vector<uint8_t> vertexCode = rhi::test::colorVertexShader();
        const std::vector<uint8_t> pixelCode = rhi::test::colorPixelShader();
        vertexShader = device->createShader(vertexCode.data(), vertexCode.size(), "main", RenderShaderFormat::DXIL);
        pixelShader = device->createShader(pixelCode.data(), pixelCode.size(), "main", RenderShaderFormat::DXIL);
    }

    std::unique_ptr<RenderInterface> renderInterface;
    std::unique_ptr<RenderDevice> device;
    D3D12Device* d3d12 = nullptr;
    std::unique_ptr<RecordingDevice> recorder;
    std::unique_ptr<RenderPipelineLayout> layout;
    std::unique_ptr<RenderShader> vertexShader;
    std::unique_ptr<RenderShader> pixelShader;
};

// A set of one descriptor per range, in the ranges' order: descriptor i is view slot i.
std::unique_ptr<RenderDescriptorSet> makeSingleSlots(RenderDevice& device,
                                                     const std::vector<RenderDescriptorRangeType>& types) {
    std::vector<RenderDescriptorRange> ranges;
    for (RenderDescriptorRangeType type : types) {
        ranges.push_back({type, 1, 0, 0, nullptr});
    }
    RenderDescriptorSetDesc desc;
    desc.descriptorRanges = ranges.data();
    desc.descriptorRangesCount = uint32_t(ranges.size());
    auto set = device.createDescriptorSet(desc);
    EXPECT_TRUE(set->isValid());
    return set;
}

TEST_F(D3D12RecordedDescriptionsTest, AGraphicsPipelinesDescriptionCarriesEveryFieldMapped) {
    const RenderInputSlot slots[] = {{0, 32, RenderInputSlotClassification::PER_VERTEX_DATA},
                                     {3, 16, RenderInputSlotClassification::PER_INSTANCE_DATA}};
    const RenderInputElement elements[] = {
        {"POSITION", 0, 0, RenderFormat::R32G32B32_FLOAT, 0, 0},
        {"TEXCOORD", 2, 1, RenderFormat::R16G16_FLOAT, 3, 4},
        {"COLOR", 1, 2, RenderFormat::R8G8B8A8_UNORM, 5, 12},  // slot 5 is not among the slots
    };
    RenderGraphicsPipelineDesc desc;
    desc.pipelineLayout = layout.get();
    desc.vertexShader = vertexShader.get();
    desc.pixelShader = pixelShader.get();
    desc.cullMode = RenderCullMode::FRONT;
    desc.frontFace = RenderFrontFace::COUNTER_CLOCKWISE;
    desc.depthBias = 7;
    desc.depthBiasClamp = 0.25f;
    desc.slopeScaledDepthBias = 1.5f;
    desc.depthClipEnabled = false;
    desc.alphaToCoverageEnabled = true;
    desc.logicOpEnabled = true;
    desc.logicOp = RenderLogicOperation::XOR;
    desc.renderTargetCount = 2;
    desc.renderTargetFormat[0] = RenderFormat::R8G8B8A8_UNORM;
    desc.renderTargetFormat[1] = RenderFormat::R16G16B16A16_FLOAT;
    desc.renderTargetFormat[2] = RenderFormat::R32_FLOAT;  // past the count
    desc.renderTargetBlend[0] = {true,
                                 RenderBlend::SRC_ALPHA,
                                 RenderBlend::INV_SRC_ALPHA,
                                 RenderBlendOperation::ADD,
                                 RenderBlend::BLEND_FACTOR,
                                 RenderBlend::INV_SRC1_ALPHA,
                                 RenderBlendOperation::MAX,
                                 0x7};
    desc.renderTargetBlend[1] = {false,
                                 RenderBlend::SRC1_COLOR,
                                 RenderBlend::ZERO,
                                 RenderBlendOperation::REV_SUBTRACT,
                                 RenderBlend::UNKNOWN,
                                 RenderBlend::ONE,
                                 RenderBlendOperation::UNKNOWN,
                                 0xA};
    desc.depthTargetFormat = RenderFormat::D32_FLOAT_S8_UINT;
    desc.depthEnabled = true;
    desc.depthWriteEnabled = false;
    desc.depthFunction = RenderComparisonFunction::GREATER_EQUAL;
    desc.stencilEnabled = true;
    desc.stencilReadMask = 0x1F3;
    desc.stencilWriteMask = 0x2C5;
    desc.stencilFrontFace = {RenderStencilOp::REPLACE, RenderStencilOp::INVERT, RenderStencilOp::INCREMENT_AND_WRAP,
                             RenderComparisonFunction::NOT_EQUAL};
    desc.stencilBackFace = {RenderStencilOp::DECREMENT_AND_WRAP, RenderStencilOp::ZERO, RenderStencilOp::KEEP,
                            RenderComparisonFunction::UNKNOWN};
    desc.primitiveTopology = RenderPrimitiveTopology::TRIANGLE_STRIP;
    desc.multisampling.sampleCount = 4;
    desc.inputSlots = slots;
    desc.inputSlotsCount = 2;
    desc.inputElements = elements;
    desc.inputElementsCount = 3;
    {
        DeviceRecordingScope scope(*device, *recorder);
        auto pipeline = device->createGraphicsPipeline(desc);
    }
    ASSERT_EQ(recorder->graphicsPipelines.size(), 1u);
    const D3D12_GRAPHICS_PIPELINE_STATE_DESC& d = recorder->graphicsPipelines[0].desc;
    EXPECT_EQ(d.SampleMask, 0xFFFFFFFFu);
    EXPECT_EQ(d.RasterizerState.FillMode, D3D12_FILL_MODE_SOLID);
    EXPECT_EQ(d.RasterizerState.CullMode, D3D12_CULL_MODE_FRONT);
    EXPECT_TRUE(d.RasterizerState.FrontCounterClockwise);
    EXPECT_EQ(d.RasterizerState.DepthBias, 7);
    EXPECT_EQ(d.RasterizerState.DepthBiasClamp, 0.25f);
    EXPECT_EQ(d.RasterizerState.SlopeScaledDepthBias, 1.5f);
    EXPECT_FALSE(d.RasterizerState.DepthClipEnable);
    EXPECT_TRUE(d.BlendState.AlphaToCoverageEnable);

    const D3D12_RENDER_TARGET_BLEND_DESC& first = d.BlendState.RenderTarget[0];
    EXPECT_TRUE(first.BlendEnable);
    EXPECT_TRUE(first.LogicOpEnable);
    EXPECT_EQ(first.SrcBlend, D3D12_BLEND_SRC_ALPHA);
    EXPECT_EQ(first.DestBlend, D3D12_BLEND_INV_SRC_ALPHA);
    EXPECT_EQ(first.BlendOp, D3D12_BLEND_OP_ADD);
    EXPECT_EQ(first.SrcBlendAlpha, D3D12_BLEND_BLEND_FACTOR);
    EXPECT_EQ(first.DestBlendAlpha, D3D12_BLEND_INV_SRC1_ALPHA);
    EXPECT_EQ(first.BlendOpAlpha, D3D12_BLEND_OP_MAX);
    EXPECT_EQ(first.LogicOp, D3D12_LOGIC_OP_XOR);
    EXPECT_EQ(first.RenderTargetWriteMask, 0x7);
    const D3D12_RENDER_TARGET_BLEND_DESC& second = d.BlendState.RenderTarget[1];
    EXPECT_FALSE(second.BlendEnable);
    EXPECT_TRUE(second.LogicOpEnable) << "the logic operation applies to every target";
    EXPECT_EQ(second.SrcBlend, D3D12_BLEND_SRC1_COLOR);
    EXPECT_EQ(second.DestBlend, D3D12_BLEND_ZERO);
    EXPECT_EQ(second.BlendOp, D3D12_BLEND_OP_REV_SUBTRACT);
    EXPECT_EQ(second.SrcBlendAlpha, D3D12_BLEND_ZERO) << "an unknown factor";
    EXPECT_EQ(second.DestBlendAlpha, D3D12_BLEND_ONE);
    EXPECT_EQ(second.BlendOpAlpha, D3D12_BLEND_OP_ADD) << "an unknown operation";
    EXPECT_EQ(second.LogicOp, D3D12_LOGIC_OP_XOR);
    EXPECT_EQ(second.RenderTargetWriteMask, 0xA);
    EXPECT_EQ(d.BlendState.RenderTarget[2].RenderTargetWriteMask, 0) << "past the count";

    EXPECT_EQ(d.NumRenderTargets, 2u);
    EXPECT_EQ(d.RTVFormats[0], DXGI_FORMAT_R8G8B8A8_UNORM);
    EXPECT_EQ(d.RTVFormats[1], DXGI_FORMAT_R16G16B16A16_FLOAT);
    EXPECT_EQ(d.RTVFormats[2], DXGI_FORMAT_UNKNOWN);
    EXPECT_EQ(d.DSVFormat, DXGI_FORMAT_D32_FLOAT_S8X24_UINT) << "the typeless depth-stencil format as a depth view";
    EXPECT_TRUE(d.DepthStencilState.DepthEnable);
    EXPECT_EQ(d.DepthStencilState.DepthWriteMask, D3D12_DEPTH_WRITE_MASK_ZERO);
    EXPECT_EQ(d.DepthStencilState.DepthFunc, D3D12_COMPARISON_FUNC_GREATER_EQUAL);
    EXPECT_TRUE(d.DepthStencilState.StencilEnable);
    EXPECT_EQ(d.DepthStencilState.StencilReadMask, 0xF3);
    EXPECT_EQ(d.DepthStencilState.StencilWriteMask, 0xC5);
    EXPECT_EQ(d.DepthStencilState.FrontFace.StencilPassOp, D3D12_STENCIL_OP_REPLACE);
    EXPECT_EQ(d.DepthStencilState.FrontFace.StencilFailOp, D3D12_STENCIL_OP_INVERT);
    EXPECT_EQ(d.DepthStencilState.FrontFace.StencilDepthFailOp, D3D12_STENCIL_OP_INCR);
    EXPECT_EQ(d.DepthStencilState.FrontFace.StencilFunc, D3D12_COMPARISON_FUNC_NOT_EQUAL);
    EXPECT_EQ(d.DepthStencilState.BackFace.StencilPassOp, D3D12_STENCIL_OP_DECR);
    EXPECT_EQ(d.DepthStencilState.BackFace.StencilFailOp, D3D12_STENCIL_OP_ZERO);
    EXPECT_EQ(d.DepthStencilState.BackFace.StencilDepthFailOp, D3D12_STENCIL_OP_KEEP);
    EXPECT_EQ(d.DepthStencilState.BackFace.StencilFunc, D3D12_COMPARISON_FUNC_NEVER) << "an unknown function";

    EXPECT_EQ(d.PrimitiveTopologyType, D3D12_PRIMITIVE_TOPOLOGY_TYPE_TRIANGLE);
    EXPECT_EQ(d.IBStripCutValue, D3D12_INDEX_BUFFER_STRIP_CUT_VALUE_0xFFFF);
    EXPECT_EQ(d.SampleDesc.Count, 4u);
    EXPECT_EQ(d.SampleDesc.Quality, 0u);

    const rhi::test::RecordedGraphicsPipeline& recorded = recorder->graphicsPipelines[0];
    ASSERT_EQ(recorded.inputElements.size(), 3u);
    EXPECT_EQ(recorded.semanticNames, (std::vector<std::string>{"POSITION", "TEXCOORD", "COLOR"}));
    struct Element {
        UINT semanticIndex;
        DXGI_FORMAT format;
        UINT slot;
        UINT offset;
        D3D12_INPUT_CLASSIFICATION classification;
        UINT stepRate;
    };
    const Element expected[] = {
        {0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA, 0},
        {2, DXGI_FORMAT_R16G16_FLOAT, 3, 4, D3D12_INPUT_CLASSIFICATION_PER_INSTANCE_DATA, 1},
        {1, DXGI_FORMAT_R8G8B8A8_UNORM, 5, 12, D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA, 0},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(testing::Message() << "element " << i);
        const D3D12_INPUT_ELEMENT_DESC& element = recorded.inputElements[i];
        EXPECT_EQ(element.SemanticIndex, expected[i].semanticIndex);
        EXPECT_EQ(element.Format, expected[i].format);
        EXPECT_EQ(element.InputSlot, expected[i].slot);
        EXPECT_EQ(element.AlignedByteOffset, expected[i].offset);
        EXPECT_EQ(element.InputSlotClass, expected[i].classification);
        EXPECT_EQ(element.InstanceDataStepRate, expected[i].stepRate);
    }
}

TEST_F(D3D12RecordedDescriptionsTest, TheTopologyGivesTheTopologyTypeAndTheStripCut) {
    struct Case {
        RenderPrimitiveTopology topology;
        D3D12_PRIMITIVE_TOPOLOGY_TYPE type;
        D3D12_INDEX_BUFFER_STRIP_CUT_VALUE cut;
    };
    const Case cases[] = {
        {RenderPrimitiveTopology::POINT_LIST, D3D12_PRIMITIVE_TOPOLOGY_TYPE_POINT,
         D3D12_INDEX_BUFFER_STRIP_CUT_VALUE_DISABLED},
        {RenderPrimitiveTopology::LINE_LIST, D3D12_PRIMITIVE_TOPOLOGY_TYPE_LINE,
         D3D12_INDEX_BUFFER_STRIP_CUT_VALUE_DISABLED},
        {RenderPrimitiveTopology::LINE_STRIP, D3D12_PRIMITIVE_TOPOLOGY_TYPE_LINE,
         D3D12_INDEX_BUFFER_STRIP_CUT_VALUE_0xFFFF},
        {RenderPrimitiveTopology::TRIANGLE_LIST, D3D12_PRIMITIVE_TOPOLOGY_TYPE_TRIANGLE,
         D3D12_INDEX_BUFFER_STRIP_CUT_VALUE_DISABLED},
        {RenderPrimitiveTopology::TRIANGLE_FAN, D3D12_PRIMITIVE_TOPOLOGY_TYPE_TRIANGLE,
         D3D12_INDEX_BUFFER_STRIP_CUT_VALUE_DISABLED},
        {RenderPrimitiveTopology::UNKNOWN, D3D12_PRIMITIVE_TOPOLOGY_TYPE_UNDEFINED,
         D3D12_INDEX_BUFFER_STRIP_CUT_VALUE_DISABLED},
    };
    RenderGraphicsPipelineDesc desc;
    desc.pipelineLayout = layout.get();
    desc.vertexShader = vertexShader.get();
    desc.pixelShader = pixelShader.get();
    desc.cullMode = RenderCullMode::NONE;
    desc.renderTargetCount = 1;
    desc.renderTargetFormat[0] = RenderFormat::R8G8B8A8_UNORM;
    {
        DeviceRecordingScope scope(*device, *recorder);
        for (const Case& c : cases) {
            desc.primitiveTopology = c.topology;
            auto pipeline = device->createGraphicsPipeline(desc);
        }
    }
    ASSERT_EQ(recorder->graphicsPipelines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "topology " << uint32_t(cases[i].topology));
        EXPECT_EQ(recorder->graphicsPipelines[i].desc.PrimitiveTopologyType, cases[i].type);
        EXPECT_EQ(recorder->graphicsPipelines[i].desc.IBStripCutValue, cases[i].cut);
    }
}

TEST_F(D3D12RecordedDescriptionsTest, DescriptorSetsWriteEachDescriptorIntoItsSlot) {
    // Ranges [2 constant buffers, 1 sampler, 3 textures]: indices 0 and 1 are view slots 0 and 1,
    // index 2 is sampler slot 0 and indices 3 to 5 are view slots 2 to 4.
    const RenderDescriptorRange ranges[] = {{RenderDescriptorRangeType::CONSTANT_BUFFER, 2, 0, 0, nullptr},
                                            {RenderDescriptorRangeType::SAMPLER, 1, 0, 0, nullptr},
                                            {RenderDescriptorRangeType::TEXTURE, 3, 0, 0, nullptr}};
    RenderDescriptorSetDesc setDesc;
    setDesc.descriptorRanges = ranges;
    setDesc.descriptorRangesCount = 3;
    auto set = device->createDescriptorSet(setDesc);
    ASSERT_TRUE(set->isValid());
    RenderBufferDesc bufferDesc;
    bufferDesc.size = 1000;
    bufferDesc.heapType = RenderHeapType::UPLOAD;
    bufferDesc.flags = RenderBufferFlag::CONSTANT;
    auto buffer = device->createBuffer(bufferDesc);
    RenderTextureDesc textureDesc;
    textureDesc.dimension = RenderTextureDimension::TEXTURE_2D;
    textureDesc.width = 8;
    textureDesc.height = 8;
    textureDesc.depth = 1;
    textureDesc.mipLevels = 3;
    textureDesc.arraySize = 1;
    textureDesc.format = RenderFormat::R16G16B16A16_FLOAT;
    auto texture = device->createTexture(textureDesc);
    RenderSamplerDesc samplerDesc;
    samplerDesc.minFilter = RenderFilter::LINEAR;
    samplerDesc.magFilter = RenderFilter::LINEAR;
    samplerDesc.mipmapMode = RenderMipmapMode::LINEAR;
    samplerDesc.addressU = RenderTextureAddressMode::CLAMP;
    samplerDesc.addressV = RenderTextureAddressMode::MIRROR;
    samplerDesc.addressW = RenderTextureAddressMode::WRAP;
    samplerDesc.minLOD = 0.5f;
    samplerDesc.maxLOD = 9.25f;
    auto sampler = device->createSampler(samplerDesc);
    {
        DeviceRecordingScope scope(*device, *recorder);
        set->setBuffer(1, buffer.get(), 300);
        set->setBuffer(0, buffer.get());
        set->setSampler(2, sampler.get());
        set->setTexture(3, nullptr, RenderTextureLayout::SHADER_READ);
        set->setTexture(5, texture.get(), RenderTextureLayout::SHADER_READ);
        set->setSampler(2, nullptr);
    }
    ID3D12DescriptorHeap* viewHeap = d3d12->descriptorHeapAllocator->heap;
    ID3D12DescriptorHeap* samplerHeap = d3d12->samplerHeapAllocator->heap;
    const UINT viewIncrement = d3d12->d3d->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV);
    const UINT samplerIncrement = d3d12->d3d->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_SAMPLER);

    ASSERT_EQ(recorder->constantBufferViews.size(), 2u);
    const auto& one = recorder->constantBufferViews[0];
    const auto& zero = recorder->constantBufferViews[1];
    EXPECT_EQ(one.desc.BufferLocation, buffer->getDeviceAddress());
    EXPECT_EQ(one.desc.SizeInBytes, 512u) << "300 bytes rounded up to 256";
    EXPECT_EQ(zero.desc.SizeInBytes, 1024u) << "no size: the buffer's 1000 bytes, rounded up";
    const int64_t base = heapSlot(viewHeap, viewIncrement, HandleKind::CPU, zero.destination);
    ASSERT_GE(base, 0);
    EXPECT_EQ(heapSlot(viewHeap, viewIncrement, HandleKind::CPU, one.destination), base + 1);

    ASSERT_EQ(recorder->shaderResourceViews.size(), 2u);
    const auto& null = recorder->shaderResourceViews[0];
    EXPECT_EQ(null.resource, nullptr);
    ASSERT_TRUE(null.desc.has_value()) << "a null texture writes a null view";
    EXPECT_EQ(null.desc->Format, DXGI_FORMAT_R32_FLOAT);
    EXPECT_EQ(null.desc->ViewDimension, D3D12_SRV_DIMENSION_TEXTURE2D);
    EXPECT_EQ(null.desc->Shader4ComponentMapping, UINT(D3D12_DEFAULT_SHADER_4_COMPONENT_MAPPING));
    EXPECT_EQ(heapSlot(viewHeap, viewIncrement, HandleKind::CPU, null.destination), base + 2);
    const auto& whole = recorder->shaderResourceViews[1];
    EXPECT_NE(whole.resource, nullptr);
    EXPECT_FALSE(whole.desc.has_value()) << "a texture without a view takes its default view";
    EXPECT_EQ(heapSlot(viewHeap, viewIncrement, HandleKind::CPU, whole.destination), base + 4);

    ASSERT_EQ(recorder->samplers.size(), 1u) << "a null sampler writes nothing";
    const D3D12_SAMPLER_DESC& written = recorder->samplers[0].desc;
    EXPECT_EQ(written.AddressU, D3D12_TEXTURE_ADDRESS_MODE_CLAMP);
    EXPECT_EQ(written.AddressV, D3D12_TEXTURE_ADDRESS_MODE_MIRROR);
    EXPECT_EQ(written.AddressW, D3D12_TEXTURE_ADDRESS_MODE_WRAP);
    EXPECT_EQ(written.MinLOD, 0.5f);
    EXPECT_EQ(written.MaxLOD, 9.25f);
    EXPECT_GE(heapSlot(samplerHeap, samplerIncrement, HandleKind::CPU, recorder->samplers[0].destination), 0);
    EXPECT_EQ(recorder->unorderedAccessViews.size(), 0u);
}

TEST_F(D3D12RecordedDescriptionsTest, EachBufferKindWritesItsViewWithItsElementCount) {
    using T = RenderDescriptorRangeType;
    const std::unique_ptr<RenderDescriptorSet> set = makeSingleSlots(
        *device, {T::FORMATTED_BUFFER, T::READ_WRITE_FORMATTED_BUFFER, T::STRUCTURED_BUFFER,
                  T::READ_WRITE_STRUCTURED_BUFFER, T::BYTE_ADDRESS_BUFFER, T::READ_WRITE_BYTE_ADDRESS_BUFFER});
    RenderBufferDesc bufferDesc;
    bufferDesc.size = 1200;
    bufferDesc.heapType = RenderHeapType::DEFAULT;
    bufferDesc.flags = RenderBufferFlag::STORAGE | RenderBufferFlag::FORMATTED | RenderBufferFlag::UNORDERED_ACCESS;
    auto buffer = device->createBuffer(bufferDesc);
    ASSERT_TRUE(buffer->isValid());
    auto halves = buffer->createBufferFormattedView(RenderFormat::R16G16_FLOAT);
    auto quads = buffer->createBufferFormattedView(RenderFormat::R32G32B32A32_UINT);
    const RenderBufferStructuredView of24{24, 5};
    const RenderBufferStructuredView of12{12, 3};
    {
        DeviceRecordingScope scope(*device, *recorder);
        set->setBuffer(0, buffer.get(), 0, nullptr, halves.get());
        set->setBuffer(1, buffer.get(), 1000, nullptr, quads.get());
        set->setBuffer(2, buffer.get(), 960, &of24);
        set->setBuffer(3, buffer.get(), 0, &of12);
        set->setBuffer(4, buffer.get());
        set->setBuffer(5, buffer.get(), 800);
        // Neither writes: a structured slot without its view, a null buffer.
        set->setBuffer(2, buffer.get());
        set->setBuffer(0, nullptr, 0, nullptr, halves.get());
    }
    ID3D12Resource* resource = static_cast<const D3D12Buffer&>(*buffer).resource;
    ID3D12DescriptorHeap* viewHeap = d3d12->descriptorHeapAllocator->heap;
    const UINT increment = d3d12->d3d->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV);

    ASSERT_EQ(recorder->shaderResourceViews.size(), 3u);
    ASSERT_EQ(recorder->unorderedAccessViews.size(), 3u);
    const int64_t base = heapSlot(viewHeap, increment, HandleKind::CPU, recorder->shaderResourceViews[0].destination);
    ASSERT_GE(base, 0);
    // Written as (format, first element, element count, stride, flags), shader views at slots 0, 2
    // and 4, unordered views at 1, 3 and 5. Sizes: the whole 1200 bytes, 1000 bytes in 16-byte
    // texels (62 whole ones), 960 bytes in 24-byte structures, the 1200 bytes in 12-byte ones,
    // 1200 and 800 bytes in 4-byte words.
    struct Expected {
        DXGI_FORMAT format;
        UINT64 firstElement;
        UINT elements;
        UINT stride;
        bool raw;
    };
    const Expected shaderViews[] = {{DXGI_FORMAT_R16G16_FLOAT, 0, 300, 0, false},
                                    {DXGI_FORMAT_UNKNOWN, 5, 40, 24, false},
                                    {DXGI_FORMAT_R32_TYPELESS, 0, 300, 0, true}};
    const Expected unorderedViews[] = {{DXGI_FORMAT_R32G32B32A32_UINT, 0, 62, 0, false},
                                       {DXGI_FORMAT_UNKNOWN, 3, 100, 12, false},
                                       {DXGI_FORMAT_R32_TYPELESS, 0, 200, 0, true}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "view " << i);
        const auto& srv = recorder->shaderResourceViews[i];
        EXPECT_EQ(srv.resource, resource);
        EXPECT_EQ(heapSlot(viewHeap, increment, HandleKind::CPU, srv.destination), base + 2 * i);
        ASSERT_TRUE(srv.desc.has_value());
        EXPECT_EQ(srv.desc->ViewDimension, D3D12_SRV_DIMENSION_BUFFER);
        EXPECT_EQ(srv.desc->Shader4ComponentMapping, UINT(D3D12_DEFAULT_SHADER_4_COMPONENT_MAPPING));
        EXPECT_EQ(srv.desc->Format, shaderViews[i].format);
        EXPECT_EQ(srv.desc->Buffer.FirstElement, shaderViews[i].firstElement);
        EXPECT_EQ(srv.desc->Buffer.NumElements, shaderViews[i].elements);
        EXPECT_EQ(srv.desc->Buffer.StructureByteStride, shaderViews[i].stride);
        EXPECT_EQ(srv.desc->Buffer.Flags, shaderViews[i].raw ? D3D12_BUFFER_SRV_FLAG_RAW : D3D12_BUFFER_SRV_FLAG_NONE);
        const auto& uav = recorder->unorderedAccessViews[i];
        EXPECT_EQ(uav.resource, resource);
        EXPECT_EQ(uav.counter, nullptr);
        EXPECT_EQ(heapSlot(viewHeap, increment, HandleKind::CPU, uav.destination), base + 2 * i + 1);
        ASSERT_TRUE(uav.desc.has_value());
        EXPECT_EQ(uav.desc->ViewDimension, D3D12_UAV_DIMENSION_BUFFER);
        EXPECT_EQ(uav.desc->Format, unorderedViews[i].format);
        EXPECT_EQ(uav.desc->Buffer.FirstElement, unorderedViews[i].firstElement);
        EXPECT_EQ(uav.desc->Buffer.NumElements, unorderedViews[i].elements);
        EXPECT_EQ(uav.desc->Buffer.StructureByteStride, unorderedViews[i].stride);
        EXPECT_EQ(uav.desc->Buffer.CounterOffsetInBytes, 0u);
        EXPECT_EQ(uav.desc->Buffer.Flags,
                  unorderedViews[i].raw ? D3D12_BUFFER_UAV_FLAG_RAW : D3D12_BUFFER_UAV_FLAG_NONE);
    }
}

TEST_F(D3D12RecordedDescriptionsTest, TextureViewsWriteTheirDimensionRangeAndMapping) {
    using T = RenderDescriptorRangeType;
    const std::unique_ptr<RenderDescriptorSet> set = makeSingleSlots(
        *device, {T::TEXTURE, T::TEXTURE, T::TEXTURE, T::READ_WRITE_TEXTURE, T::READ_WRITE_TEXTURE, T::TEXTURE});
    // 8x8, four mips, twelve layers: two cubes.
    RenderTextureDesc textureDesc;
    textureDesc.dimension = RenderTextureDimension::TEXTURE_2D;
    textureDesc.width = 8;
    textureDesc.height = 8;
    textureDesc.depth = 1;
    textureDesc.mipLevels = 4;
    textureDesc.arraySize = 12;
    textureDesc.format = RenderFormat::R8G8B8A8_UNORM;
    textureDesc.flags = RenderTextureFlag::UNORDERED_ACCESS | RenderTextureFlag::CUBE;
    auto texture = device->createTexture(textureDesc);
    ASSERT_TRUE(texture->isValid());
    auto view = [&](RenderTextureViewDimension dimension, uint32_t mipSlice, uint32_t mipLevels, uint32_t arrayIndex,
                    uint32_t arraySize, RenderComponentMapping mapping = {}) {
        RenderTextureViewDesc desc;
        desc.format = RenderFormat::R8G8B8A8_UNORM;
        desc.dimension = dimension;
        desc.mipSlice = mipSlice;
        desc.mipLevels = mipLevels;
        desc.arrayIndex = arrayIndex;
        desc.arraySize = arraySize;
        desc.componentMapping = mapping;
        return texture->createTextureView(desc);
    };
    using D = RenderTextureViewDimension;
    using S = RenderSwizzle;
    auto layers = view(D::TEXTURE_2D, 1, 2, 3, 4, {S::B, S::IDENTITY, S::R, S::ONE});
    auto cube = view(D::TEXTURE_CUBE, 0, 4, 0, 6);
    auto cubes = view(D::TEXTURE_CUBE, 2, 9, 0, 12);  // two mips are left from mip 2
    auto oneMip = view(D::TEXTURE_2D, 1, 1, 0, 1);
    auto lastLayers = view(D::TEXTURE_2D, 3, 1, 10, 5);  // two layers are left from layer 10
    auto secondCube = view(D::TEXTURE_CUBE, 1, 1, 6, 6);
    {
        DeviceRecordingScope scope(*device, *recorder);
        set->setTexture(0, texture.get(), RenderTextureLayout::SHADER_READ, layers.get());
        set->setTexture(1, texture.get(), RenderTextureLayout::SHADER_READ, cube.get());
        set->setTexture(2, texture.get(), RenderTextureLayout::SHADER_READ, cubes.get());
        set->setTexture(3, texture.get(), RenderTextureLayout::GENERAL, oneMip.get());
        set->setTexture(4, texture.get(), RenderTextureLayout::GENERAL, lastLayers.get());
        set->setTexture(5, texture.get(), RenderTextureLayout::SHADER_READ, secondCube.get());
        // A read-write slot without a texture writes nothing.
        set->setTexture(4, nullptr, RenderTextureLayout::GENERAL);
    }
    ID3D12Resource* resource = static_cast<const D3D12Texture&>(*texture).resource;
    ID3D12DescriptorHeap* viewHeap = d3d12->descriptorHeapAllocator->heap;
    const UINT increment = d3d12->d3d->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV);
    ASSERT_EQ(recorder->shaderResourceViews.size(), 4u);
    ASSERT_EQ(recorder->unorderedAccessViews.size(), 2u);
    for (const auto& written : recorder->shaderResourceViews) {
        EXPECT_EQ(written.resource, resource);
        ASSERT_TRUE(written.desc.has_value());
        EXPECT_EQ(written.desc->Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    }
    const int64_t base = heapSlot(viewHeap, increment, HandleKind::CPU, recorder->shaderResourceViews[0].destination);
    ASSERT_GE(base, 0);

    const D3D12_SHADER_RESOURCE_VIEW_DESC& array = *recorder->shaderResourceViews[0].desc;
    EXPECT_EQ(array.ViewDimension, D3D12_SRV_DIMENSION_TEXTURE2DARRAY);
    EXPECT_EQ(array.Texture2DArray.MostDetailedMip, 1u);
    EXPECT_EQ(array.Texture2DArray.MipLevels, 2u);
    EXPECT_EQ(array.Texture2DArray.FirstArraySlice, 3u);
    EXPECT_EQ(array.Texture2DArray.ArraySize, 4u);
    EXPECT_EQ(array.Shader4ComponentMapping,
              UINT(D3D12_ENCODE_SHADER_4_COMPONENT_MAPPING(D3D12_SHADER_COMPONENT_MAPPING_FROM_MEMORY_COMPONENT_2,
                                                           D3D12_SHADER_COMPONENT_MAPPING_FROM_MEMORY_COMPONENT_1,
                                                           D3D12_SHADER_COMPONENT_MAPPING_FROM_MEMORY_COMPONENT_0,
                                                           D3D12_SHADER_COMPONENT_MAPPING_FORCE_VALUE_1)));

    const D3D12_SHADER_RESOURCE_VIEW_DESC& one = *recorder->shaderResourceViews[1].desc;
    EXPECT_EQ(heapSlot(viewHeap, increment, HandleKind::CPU, recorder->shaderResourceViews[1].destination), base + 1);
    EXPECT_EQ(one.ViewDimension, D3D12_SRV_DIMENSION_TEXTURECUBE) << "six faces are one cube";
    EXPECT_EQ(one.TextureCube.MostDetailedMip, 0u);
    EXPECT_EQ(one.TextureCube.MipLevels, 4u);
    EXPECT_EQ(one.Shader4ComponentMapping, UINT(D3D12_DEFAULT_SHADER_4_COMPONENT_MAPPING));

    const D3D12_SHADER_RESOURCE_VIEW_DESC& two = *recorder->shaderResourceViews[2].desc;
    EXPECT_EQ(heapSlot(viewHeap, increment, HandleKind::CPU, recorder->shaderResourceViews[2].destination), base + 2);
    EXPECT_EQ(two.ViewDimension, D3D12_SRV_DIMENSION_TEXTURECUBEARRAY);
    EXPECT_EQ(two.TextureCubeArray.MostDetailedMip, 2u);
    EXPECT_EQ(two.TextureCubeArray.MipLevels, 2u);
    EXPECT_EQ(two.TextureCubeArray.First2DArrayFace, 0u);
    EXPECT_EQ(two.TextureCubeArray.NumCubes, 2u);

    const D3D12_SHADER_RESOURCE_VIEW_DESC& second = *recorder->shaderResourceViews[3].desc;
    EXPECT_EQ(heapSlot(viewHeap, increment, HandleKind::CPU, recorder->shaderResourceViews[3].destination), base + 5);
    EXPECT_EQ(second.ViewDimension, D3D12_SRV_DIMENSION_TEXTURECUBEARRAY)
        << "a cube view cannot start past the first face";
    EXPECT_EQ(second.TextureCubeArray.MostDetailedMip, 1u);
    EXPECT_EQ(second.TextureCubeArray.MipLevels, 1u);
    EXPECT_EQ(second.TextureCubeArray.First2DArrayFace, 6u);
    EXPECT_EQ(second.TextureCubeArray.NumCubes, 1u);

    const auto& mip = recorder->unorderedAccessViews[0];
    EXPECT_EQ(mip.resource, resource);
    EXPECT_EQ(heapSlot(viewHeap, increment, HandleKind::CPU, mip.destination), base + 3);
    ASSERT_TRUE(mip.desc.has_value());
    EXPECT_EQ(mip.desc->Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    EXPECT_EQ(mip.desc->ViewDimension, D3D12_UAV_DIMENSION_TEXTURE2D);
    EXPECT_EQ(mip.desc->Texture2D.MipSlice, 1u);
    const auto& last = recorder->unorderedAccessViews[1];
    EXPECT_EQ(heapSlot(viewHeap, increment, HandleKind::CPU, last.destination), base + 4);
    ASSERT_TRUE(last.desc.has_value());
    EXPECT_EQ(last.desc->ViewDimension, D3D12_UAV_DIMENSION_TEXTURE2DARRAY);
    EXPECT_EQ(last.desc->Texture2DArray.MipSlice, 3u);
    EXPECT_EQ(last.desc->Texture2DArray.FirstArraySlice, 10u);
    EXPECT_EQ(last.desc->Texture2DArray.ArraySize, 2u);
}

}  // namespace d3d12_recorded_descriptions_test
