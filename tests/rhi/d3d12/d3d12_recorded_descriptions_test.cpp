// What the Direct3D 12 back end asks the device for, read from a recording stand-in that passes
// every call on to the machine's own device: the graphics pipeline's description field by field,
// and the views and samplers descriptor sets write into their heap slots.
#include <gtest/gtest.h>

#include "d3d12_bytecode.h"
#include "d3d12_device.h"
#include "d3d12_device_required.h"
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

}  // namespace d3d12_recorded_descriptions_test
