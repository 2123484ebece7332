// How a pipeline layout becomes a Direct3D 12 root signature: the root parameters in order, the
// static samplers and the index tables that map push-constant range n, descriptor set n and root
// descriptor n to root-parameter indices, which the command lists read when they bind. Computed
// without the API, so the Windows build only translates it into the API's records.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "rhi/render_types.h"

namespace rhi {

// D3D12_DESCRIPTOR_RANGE_TYPE values.
enum class D3D12RangeType : uint32_t { SRV = 0, UAV = 1, CBV = 2, SAMPLER = 3 };
inline constexpr uint32_t kD3D12UnboundedRange = 0xFFFFFFFFu;

struct D3D12RootRange {
    D3D12RangeType type = D3D12RangeType::SRV;
    uint32_t count = 0;  // kD3D12UnboundedRange for a boundless last range
    uint32_t baseRegister = 0;
    uint32_t registerSpace = 0;
    uint32_t offsetInTable = 0;
};

enum class D3D12RootParameterKind : uint32_t { CONSTANTS, TABLE, CBV, SRV, UAV };

struct D3D12RootParameter {
    D3D12RootParameterKind kind = D3D12RootParameterKind::TABLE;
    uint32_t shaderRegister = 0;
    uint32_t registerSpace = 0;
    uint32_t valueCount = 0;             // CONSTANTS: 32-bit values
    std::vector<D3D12RootRange> ranges;  // TABLE
};

struct D3D12StaticSamplerUse {
    const RenderSampler* sampler = nullptr;
    uint32_t shaderRegister = 0;
    uint32_t registerSpace = 0;
};

struct D3D12RootLayout {
    std::vector<D3D12RootParameter> parameters;
    std::vector<D3D12StaticSamplerUse> staticSamplers;
    std::vector<RenderPushConstantRange> pushConstantRanges;
    std::vector<uint32_t> setTableRootIndices;
    std::vector<uint32_t> setSamplerTableRootIndices;
    std::vector<std::pair<uint32_t, RenderRootDescriptorType>> rootDescriptorRootIndices;
    uint32_t setCount = 0;
    uint32_t rootCount = 0;
    uint32_t flags = 0;  // D3D12_ROOT_SIGNATURE_FLAGS
};

D3D12RootLayout planD3D12RootLayout(const RenderPipelineLayoutDesc& desc);

}  // namespace rhi
