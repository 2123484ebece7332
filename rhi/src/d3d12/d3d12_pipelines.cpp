#include "d3d12_pipelines.h"

#include "d3d12_device.h"
#include "d3d12_text.h"
#include "rhi/d3d12/d3d12_mapping.h"

namespace rhi {

namespace d3d12_pipelines {

D3D12_SHADER_BYTECODE code(const RenderShader* shader) {
    return shader != nullptr ? static_cast<const D3D12Shader*>(shader)->code() : D3D12_SHADER_BYTECODE{nullptr, 0};
}

ID3D12RootSignature* rootSignature(const RenderPipelineLayout* layout) {
    return layout != nullptr ? static_cast<const D3D12PipelineLayout*>(layout)->rootSignature : nullptr;
}

D3D12_DEPTH_STENCILOP_DESC stencilFace(const RenderStencilFaceDesc& face) {
    return {D3D12_STENCIL_OP(d3d12StencilOperation(face.failOp)),
            D3D12_STENCIL_OP(d3d12StencilOperation(face.depthFailOp)),
            D3D12_STENCIL_OP(d3d12StencilOperation(face.passOp)),
            D3D12_COMPARISON_FUNC(d3d12ComparisonFunction(face.compareFunction))};
}

void setName(ID3D12PipelineState* state, const std::string& name) {
    if (state != nullptr) {
        state->SetName(utf8ToUtf16(name).c_str());
    }
}

}  // namespace d3d12_pipelines

D3D12ComputePipeline::D3D12ComputePipeline(D3D12Device* device, const RenderComputePipelineDesc& desc)
    : D3D12Pipeline(device, D3D12PipelineType::COMPUTE) {
    D3D12_COMPUTE_PIPELINE_STATE_DESC stateDesc = {};
    stateDesc.pRootSignature = d3d12_pipelines::rootSignature(desc.pipelineLayout);
    stateDesc.CS = d3d12_pipelines::code(desc.computeShader);
    if (FAILED(device->d3d->CreateComputePipelineState(&stateDesc, IID_PPV_ARGS(&pipelineState)))) {
        pipelineState = nullptr;
    }
}

D3D12ComputePipeline::~D3D12ComputePipeline() { releaseD3D12(pipelineState); }

void D3D12ComputePipeline::setName(const std::string& name) const { d3d12_pipelines::setName(pipelineState, name); }

D3D12GraphicsPipeline::D3D12GraphicsPipeline(D3D12Device* device, const RenderGraphicsPipelineDesc& desc)
    : D3D12Pipeline(device, D3D12PipelineType::GRAPHICS),
      inputSlots(desc.inputSlots, desc.inputSlots + desc.inputSlotsCount),
      topology(d3d12PrimitiveTopology(desc.primitiveTopology)),
      stencilReference(desc.stencilReference) {
    using namespace d3d12_pipelines;
    const uint32_t cullMode = d3d12CullMode(desc.cullMode);
    if (cullMode == 0) {
        return;
    }
    D3D12_GRAPHICS_PIPELINE_STATE_DESC s = {};
    s.pRootSignature = rootSignature(desc.pipelineLayout);
    s.VS = code(desc.vertexShader);
    s.PS = code(desc.pixelShader);
    s.GS = code(desc.geometryShader);
    s.SampleMask = 0xFFFFFFFF;
    s.RasterizerState.FillMode = D3D12_FILL_MODE_SOLID;
    s.RasterizerState.CullMode = D3D12_CULL_MODE(cullMode);
    s.RasterizerState.FrontCounterClockwise = desc.frontFace == RenderFrontFace::COUNTER_CLOCKWISE;
    s.RasterizerState.DepthBias = desc.depthBias;
    s.RasterizerState.DepthBiasClamp = desc.depthBiasClamp;
    s.RasterizerState.SlopeScaledDepthBias = desc.slopeScaledDepthBias;
    s.RasterizerState.DepthClipEnable = desc.depthClipEnabled;
    s.BlendState.AlphaToCoverageEnable = desc.alphaToCoverageEnabled;
    const uint32_t targets = std::min<uint32_t>(desc.renderTargetCount, 8);
    for (uint32_t i = 0; i < targets; ++i) {
        const RenderBlendDesc& blend = desc.renderTargetBlend[i];
        D3D12_RENDER_TARGET_BLEND_DESC& target = s.BlendState.RenderTarget[i];
        target.BlendEnable = blend.blendEnabled;
        target.LogicOpEnable = desc.logicOpEnabled;
        target.SrcBlend = D3D12_BLEND(d3d12Blend(blend.srcBlend));
        target.DestBlend = D3D12_BLEND(d3d12Blend(blend.dstBlend));
        target.BlendOp = D3D12_BLEND_OP(d3d12BlendOperation(blend.blendOp));
        target.SrcBlendAlpha = D3D12_BLEND(d3d12Blend(blend.srcBlendAlpha));
        target.DestBlendAlpha = D3D12_BLEND(d3d12Blend(blend.dstBlendAlpha));
        target.BlendOpAlpha = D3D12_BLEND_OP(d3d12BlendOperation(blend.blendOpAlpha));
        target.LogicOp = D3D12_LOGIC_OP(desc.logicOp == RenderLogicOperation::UNKNOWN ? 0 : uint32_t(desc.logicOp) - 1);
        target.RenderTargetWriteMask = blend.renderTargetWriteMask;
        s.RTVFormats[i] = DXGI_FORMAT(d3d12DxgiFormat(desc.renderTargetFormat[i]));
    }
    s.NumRenderTargets = targets;
    s.DSVFormat = DXGI_FORMAT(d3d12DepthViewFormat(d3d12DxgiFormat(desc.depthTargetFormat)));
    s.DepthStencilState.DepthEnable = desc.depthEnabled;
    s.DepthStencilState.DepthWriteMask =
        desc.depthWriteEnabled ? D3D12_DEPTH_WRITE_MASK_ALL : D3D12_DEPTH_WRITE_MASK_ZERO;
    s.DepthStencilState.DepthFunc = D3D12_COMPARISON_FUNC(d3d12ComparisonFunction(desc.depthFunction));
    s.DepthStencilState.StencilEnable = desc.stencilEnabled;
    s.DepthStencilState.StencilReadMask = UINT8(desc.stencilReadMask & 0xFF);
    s.DepthStencilState.StencilWriteMask = UINT8(desc.stencilWriteMask & 0xFF);
    s.DepthStencilState.FrontFace = stencilFace(desc.stencilFrontFace);
    s.DepthStencilState.BackFace = stencilFace(desc.stencilBackFace);
    s.PrimitiveTopologyType = D3D12_PRIMITIVE_TOPOLOGY_TYPE(d3d12PrimitiveTopologyType(desc.primitiveTopology));
    s.IBStripCutValue = D3D12_INDEX_BUFFER_STRIP_CUT_VALUE(d3d12StripCutValue(desc.primitiveTopology));
    s.SampleDesc.Count = desc.multisampling.sampleCount;
    std::vector<D3D12_INPUT_ELEMENT_DESC> elements;
    for (uint32_t i = 0; i < desc.inputElementsCount; ++i) {
        const RenderInputElement& element = desc.inputElements[i];
        bool perInstance = false;
        for (const RenderInputSlot& slot : inputSlots) {
            if (slot.index == element.slotIndex) {
                perInstance = slot.classification == RenderInputSlotClassification::PER_INSTANCE_DATA;
                break;
            }
        }
        elements.push_back(
            {element.semanticName, element.semanticIndex, DXGI_FORMAT(d3d12DxgiFormat(element.format)),
             element.slotIndex, element.alignedByteOffset,
             perInstance ? D3D12_INPUT_CLASSIFICATION_PER_INSTANCE_DATA : D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA,
             perInstance ? 1u : 0u});
    }
    s.InputLayout = {elements.data(), UINT(elements.size())};
    if (FAILED(device->d3d->CreateGraphicsPipelineState(&s, IID_PPV_ARGS(&pipelineState)))) {
        pipelineState = nullptr;
    }
}

D3D12GraphicsPipeline::~D3D12GraphicsPipeline() { releaseD3D12(pipelineState); }

void D3D12GraphicsPipeline::setName(const std::string& name) const { d3d12_pipelines::setName(pipelineState, name); }

D3D12RaytracingPipeline::D3D12RaytracingPipeline(D3D12Device* device, const RenderRaytracingPipelineDesc& desc)
    : D3D12Pipeline(device, D3D12PipelineType::RAYTRACING),
      pipelineLayout(static_cast<const D3D12PipelineLayout*>(desc.pipelineLayout)) {
    std::fprintf(stderr, "Ray-tracing pipelines are not built into the D3D12 back end.\n");
}

D3D12RaytracingPipeline::~D3D12RaytracingPipeline() {
    releaseD3D12(stateObjectProperties);
    releaseD3D12(stateObject);
}

void D3D12RaytracingPipeline::setName(const std::string& name) const {
    if (stateObject != nullptr) {
        stateObject->SetName(utf8ToUtf16(name).c_str());
    }
}

RenderPipelineProgram D3D12RaytracingPipeline::getProgram(const std::string& name) const {
    const auto found = programIndices.find(name);
    return found != programIndices.end() ? found->second : 0;
}

}  // namespace rhi
