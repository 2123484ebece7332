#include "d3d12_pipelines.h"

#include <deque>
#include <set>

#include "d3d12_device.h"
#include "rhi/d3d12/d3d12_mapping.h"
#include "rhi/d3d12/d3d12_text.h"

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

D3D12RaytracingPipeline::D3D12RaytracingPipeline(D3D12Device* device, const RenderRaytracingPipelineDesc& desc,
                                                 const RenderPipeline* previousPipeline)
    : D3D12Pipeline(device, D3D12PipelineType::RAYTRACING),
      pipelineLayout(static_cast<const D3D12PipelineLayout*>(desc.pipelineLayout)) {
    if (!device->capabilities.raytracing || pipelineLayout == nullptr) {
        return;
    }
    // Every record the sub-objects point at lives until the creation call is done; deques keep
    // their elements in place as they grow.
    std::deque<std::wstring> names;
    const auto wide = [&names](const char* text) -> LPCWSTR {
        return text != nullptr ? names.emplace_back(utf8ToUtf16(text)).c_str() : nullptr;
    };
    std::deque<std::vector<D3D12_EXPORT_DESC>> libraryExports;
    std::deque<D3D12_DXIL_LIBRARY_DESC> libraries;
    std::deque<D3D12_HIT_GROUP_DESC> hitGroups;
    std::vector<D3D12_STATE_SUBOBJECT> subobjects;
    // The count is known before any pointer to an element is taken.
    subobjects.reserve(desc.librariesCount + desc.hitGroupsCount + 7);
    std::vector<LPCWSTR> associated;
    std::set<std::string> programNames;
    for (uint32_t l = 0; l < desc.librariesCount; ++l) {
        const RenderRaytracingPipelineLibrary& library = desc.libraries[l];
        std::vector<D3D12_EXPORT_DESC>& exports = libraryExports.emplace_back();
        for (uint32_t s = 0; s < library.symbolsCount; ++s) {
            const RenderRaytracingPipelineLibrarySymbol& symbol = library.symbols[s];
            const char* exportName = symbol.exportName != nullptr ? symbol.exportName : symbol.importName;
            exports.push_back({wide(symbol.importName), wide(exportName), D3D12_EXPORT_FLAG_NONE});
            programNames.insert(exportName);
            associated.push_back(wide(exportName));
        }
        D3D12_DXIL_LIBRARY_DESC& dxil = libraries.emplace_back();
        dxil.DXILLibrary = d3d12_pipelines::code(library.shader);
        dxil.NumExports = UINT(exports.size());
        dxil.pExports = exports.data();
        subobjects.push_back({D3D12_STATE_SUBOBJECT_TYPE_DXIL_LIBRARY, &dxil});
    }
    for (uint32_t h = 0; h < desc.hitGroupsCount; ++h) {
        const RenderRaytracingPipelineHitGroup& group = desc.hitGroups[h];
        D3D12_HIT_GROUP_DESC& hitGroup = hitGroups.emplace_back();
        hitGroup.HitGroupExport = wide(group.hitGroupName);
        hitGroup.Type = D3D12_HIT_GROUP_TYPE_TRIANGLES;
        hitGroup.ClosestHitShaderImport = wide(group.closestHitName);
        hitGroup.AnyHitShaderImport = wide(group.anyHitName);
        hitGroup.IntersectionShaderImport = wide(group.intersectionName);
        subobjects.push_back({D3D12_STATE_SUBOBJECT_TYPE_HIT_GROUP, &hitGroup});
        programNames.insert(group.hitGroupName);
        for (const char* member : {group.closestHitName, group.anyHitName, group.intersectionName}) {
            if (member != nullptr) {
                programNames.erase(member);
            }
        }
    }
    const D3D12_RAYTRACING_SHADER_CONFIG shaderConfig = {desc.maxPayloadSize, desc.maxAttributeSize};
    subobjects.push_back({D3D12_STATE_SUBOBJECT_TYPE_RAYTRACING_SHADER_CONFIG, &shaderConfig});
    const D3D12_LOCAL_ROOT_SIGNATURE localRoot = {pipelineLayout->rootSignature};
    subobjects.push_back({D3D12_STATE_SUBOBJECT_TYPE_LOCAL_ROOT_SIGNATURE, &localRoot});
    const D3D12_SUBOBJECT_TO_EXPORTS_ASSOCIATION association = {&subobjects.back(), UINT(associated.size()),
                                                                associated.data()};
    subobjects.push_back({D3D12_STATE_SUBOBJECT_TYPE_SUBOBJECT_TO_EXPORTS_ASSOCIATION, &association});
    const D3D12_GLOBAL_ROOT_SIGNATURE globalRoot = {device->rtDummyGlobalPipelineLayout->rootSignature};
    subobjects.push_back({D3D12_STATE_SUBOBJECT_TYPE_GLOBAL_ROOT_SIGNATURE, &globalRoot});
    const D3D12_LOCAL_ROOT_SIGNATURE defaultLocalRoot = {device->rtDummyLocalPipelineLayout->rootSignature};
    subobjects.push_back({D3D12_STATE_SUBOBJECT_TYPE_LOCAL_ROOT_SIGNATURE, &defaultLocalRoot});
    const D3D12_STATE_OBJECT_CONFIG stateConfig = {
        desc.stateUpdateEnabled ? D3D12_STATE_OBJECT_FLAG_ALLOW_STATE_OBJECT_ADDITIONS : D3D12_STATE_OBJECT_FLAG_NONE};
    subobjects.push_back({D3D12_STATE_SUBOBJECT_TYPE_STATE_OBJECT_CONFIG, &stateConfig});
    const D3D12_RAYTRACING_PIPELINE_CONFIG pipelineConfig = {desc.maxRecursionDepth};
    subobjects.push_back({D3D12_STATE_SUBOBJECT_TYPE_RAYTRACING_PIPELINE_CONFIG, &pipelineConfig});

    const D3D12_STATE_OBJECT_DESC stateDesc = {D3D12_STATE_OBJECT_TYPE_RAYTRACING_PIPELINE, UINT(subobjects.size()),
                                               subobjects.data()};
    const auto* previous = static_cast<const D3D12RaytracingPipeline*>(previousPipeline);
    if (desc.stateUpdateEnabled && previous != nullptr && previous->stateObject != nullptr && device->d3d7 != nullptr) {
        const HRESULT result =
            device->d3d7->AddToStateObject(&stateDesc, previous->stateObject, IID_PPV_ARGS(&stateObject));
        if (FAILED(result)) {
            reportD3D12Failure("AddToStateObject", result);
            stateObject = nullptr;
            return;
        }
    } else {
        const HRESULT result = device->d3d5->CreateStateObject(&stateDesc, IID_PPV_ARGS(&stateObject));
        if (FAILED(result)) {
            reportD3D12Failure("CreateStateObject", result);
            stateObject = nullptr;
            return;
        }
    }
    const HRESULT result = stateObject->QueryInterface(IID_PPV_ARGS(&stateObjectProperties));
    if (FAILED(result)) {
        reportD3D12Failure("QueryInterface", result);
        stateObjectProperties = nullptr;
        return;
    }
    for (const std::string& name : programNames) {
        programIndices[name] = RenderPipelineProgram(shaderIdentifiers.size());
        shaderIdentifiers.push_back(stateObjectProperties->GetShaderIdentifier(utf8ToUtf16(name).c_str()));
    }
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
