#include "d3d12_device.h"
#include "d3d12_pipelines.h"
#include "d3d12_resources.h"

namespace rhi {

namespace d3d12_pipeline_layout {

D3D12_ROOT_PARAMETER_TYPE parameterType(D3D12RootParameterKind kind) {
    switch (kind) {
        case D3D12RootParameterKind::CONSTANTS:
            return D3D12_ROOT_PARAMETER_TYPE_32BIT_CONSTANTS;
        case D3D12RootParameterKind::CBV:
            return D3D12_ROOT_PARAMETER_TYPE_CBV;
        case D3D12RootParameterKind::SRV:
            return D3D12_ROOT_PARAMETER_TYPE_SRV;
        case D3D12RootParameterKind::UAV:
            return D3D12_ROOT_PARAMETER_TYPE_UAV;
        default:
            return D3D12_ROOT_PARAMETER_TYPE_DESCRIPTOR_TABLE;
    }
}

D3D12_STATIC_SAMPLER_DESC staticSampler(const D3D12StaticSamplerUse& use) {
    const auto* sampler = static_cast<const D3D12Sampler*>(use.sampler);
    D3D12_STATIC_SAMPLER_DESC desc = {};
    desc.Filter = sampler->samplerDesc.Filter;
    desc.AddressU = sampler->samplerDesc.AddressU;
    desc.AddressV = sampler->samplerDesc.AddressV;
    desc.AddressW = sampler->samplerDesc.AddressW;
    desc.MipLODBias = sampler->samplerDesc.MipLODBias;
    desc.MaxAnisotropy = sampler->samplerDesc.MaxAnisotropy;
    desc.ComparisonFunc = sampler->samplerDesc.ComparisonFunc;
    desc.BorderColor = D3D12_STATIC_BORDER_COLOR(d3d12StaticBorderColor(sampler->borderColor));
    desc.MinLOD = sampler->samplerDesc.MinLOD;
    desc.MaxLOD = sampler->samplerDesc.MaxLOD;
    desc.ShaderRegister = use.shaderRegister;
    desc.RegisterSpace = use.registerSpace;
    desc.ShaderVisibility = D3D12_SHADER_VISIBILITY(d3d12ShaderVisibility(sampler->shaderVisibility));
    return desc;
}

}  // namespace d3d12_pipeline_layout

D3D12PipelineLayout::D3D12PipelineLayout(D3D12Device* device, const RenderPipelineLayoutDesc& desc)
    : device(device), plan(planD3D12RootLayout(desc)) {
    using namespace d3d12_pipeline_layout;
    // The API's records point into these arrays, so they are filled before any pointer is taken.
    std::vector<std::vector<D3D12_DESCRIPTOR_RANGE>> ranges(plan.parameters.size());
    std::vector<D3D12_ROOT_PARAMETER> parameters(plan.parameters.size());
    for (size_t i = 0; i < plan.parameters.size(); ++i) {
        const D3D12RootParameter& planned = plan.parameters[i];
        D3D12_ROOT_PARAMETER& parameter = parameters[i];
        parameter.ParameterType = parameterType(planned.kind);
        parameter.ShaderVisibility = D3D12_SHADER_VISIBILITY_ALL;
        switch (planned.kind) {
            case D3D12RootParameterKind::CONSTANTS:
                parameter.Constants = {planned.shaderRegister, planned.registerSpace, planned.valueCount};
                break;
            case D3D12RootParameterKind::TABLE:
                for (const D3D12RootRange& range : planned.ranges) {
                    ranges[i].push_back({D3D12_DESCRIPTOR_RANGE_TYPE(range.type), range.count, range.baseRegister,
                                         range.registerSpace, range.offsetInTable});
                }
                parameter.DescriptorTable = {UINT(ranges[i].size()), ranges[i].data()};
                break;
            default:
                parameter.Descriptor = {planned.shaderRegister, planned.registerSpace};
                break;
        }
    }
    std::vector<D3D12_STATIC_SAMPLER_DESC> samplers;
    for (const D3D12StaticSamplerUse& use : plan.staticSamplers) {
        samplers.push_back(staticSampler(use));
    }
    D3D12_ROOT_SIGNATURE_DESC rootDesc = {};
    rootDesc.NumParameters = UINT(parameters.size());
    rootDesc.pParameters = parameters.data();
    rootDesc.NumStaticSamplers = UINT(samplers.size());
    rootDesc.pStaticSamplers = samplers.data();
    rootDesc.Flags = D3D12_ROOT_SIGNATURE_FLAGS(plan.flags);
    ID3DBlob* blob = nullptr;
    ID3DBlob* errors = nullptr;
    if (FAILED(D3D12SerializeRootSignature(&rootDesc, D3D_ROOT_SIGNATURE_VERSION_1, &blob, &errors))) {
        if (errors != nullptr) {
            std::fprintf(stderr, "%.*s\n", int(errors->GetBufferSize()),
                         static_cast<const char*>(errors->GetBufferPointer()));
        }
        releaseD3D12(errors);
        releaseD3D12(blob);
        return;
    }
    releaseD3D12(errors);
    const HRESULT result = device->d3d->CreateRootSignature(0, blob->GetBufferPointer(), blob->GetBufferSize(),
                                                            IID_PPV_ARGS(&rootSignature));
    if (FAILED(result)) {
        reportD3D12Failure("CreateRootSignature", result);
        rootSignature = nullptr;
    }
    releaseD3D12(blob);
}

D3D12PipelineLayout::~D3D12PipelineLayout() { releaseD3D12(rootSignature); }

D3D12Shader::D3D12Shader(D3D12Device* device, const void* data, uint64_t size, const char* entryPointName,
                         RenderShaderFormat format)
    : bytecode(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + (data != nullptr ? size : 0)),
      entryPointName(entryPointName != nullptr ? entryPointName : ""),
      device(device),
      format(format) {}

}  // namespace rhi
