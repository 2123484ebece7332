#include "rhi/d3d12/d3d12_root_layout.h"

namespace rhi {

namespace d3d12_root_layout {

constexpr uint32_t kAllowInputLayout = 0x1;
constexpr uint32_t kLocalRootSignature = 0x80;

D3D12RangeType rangeType(RenderDescriptorRangeType type) {
    using T = RenderDescriptorRangeType;
    switch (type) {
        case T::CONSTANT_BUFFER:
            return D3D12RangeType::CBV;
        case T::READ_WRITE_FORMATTED_BUFFER:
        case T::READ_WRITE_TEXTURE:
        case T::READ_WRITE_STRUCTURED_BUFFER:
        case T::READ_WRITE_BYTE_ADDRESS_BUFFER:
            return D3D12RangeType::UAV;
        case T::SAMPLER:
            return D3D12RangeType::SAMPLER;
        default:
            return D3D12RangeType::SRV;
    }
}

D3D12RootParameterKind rootDescriptorKind(RenderRootDescriptorType type) {
    switch (type) {
        case RenderRootDescriptorType::CONSTANT_BUFFER:
            return D3D12RootParameterKind::CBV;
        case RenderRootDescriptorType::SHADER_RESOURCE:
            return D3D12RootParameterKind::SRV;
        case RenderRootDescriptorType::UNORDERED_ACCESS:
            return D3D12RootParameterKind::UAV;
        default:
            // Callers never pass an unknown root descriptor; it takes its index as an empty table.
            return D3D12RootParameterKind::TABLE;
    }
}

void planSet(const RenderDescriptorSetDesc& set, uint32_t space, D3D12RootLayout& layout) {
    std::vector<D3D12RootRange> tableRanges;
    std::vector<D3D12RootRange> samplerRanges;
    uint32_t tableOffset = 0;
    uint32_t samplerOffset = 0;
    for (uint32_t r = 0; r < set.descriptorRangesCount; ++r) {
        const RenderDescriptorRange& range = set.descriptorRanges[r];
        if (range.immutableSampler != nullptr) {
            for (uint32_t s = 0; s < range.count; ++s) {
                layout.staticSamplers.push_back({range.immutableSampler[s], range.binding, space});
            }
            continue;
        }
        const bool boundless = set.lastRangeIsBoundless && r + 1 == set.descriptorRangesCount;
        D3D12RootRange root;
        root.type = rangeType(range.type);
        root.count = boundless ? kD3D12UnboundedRange : range.count;
        root.baseRegister = range.binding;
        root.registerSpace = space;
        if (root.type == D3D12RangeType::SAMPLER) {
            root.offsetInTable = samplerOffset;
            samplerOffset += range.count;
            samplerRanges.push_back(root);
        } else {
            root.offsetInTable = tableOffset;
            tableOffset += range.count;
            tableRanges.push_back(root);
        }
    }
    layout.setTableRootIndices.push_back(uint32_t(layout.parameters.size()));
    if (!tableRanges.empty()) {
        layout.parameters.push_back({D3D12RootParameterKind::TABLE, 0, 0, 0, std::move(tableRanges)});
    }
    layout.setSamplerTableRootIndices.push_back(uint32_t(layout.parameters.size()));
    if (!samplerRanges.empty()) {
        layout.parameters.push_back({D3D12RootParameterKind::TABLE, 0, 0, 0, std::move(samplerRanges)});
    }
}

}  // namespace d3d12_root_layout

D3D12RootLayout planD3D12RootLayout(const RenderPipelineLayoutDesc& desc) {
    using namespace d3d12_root_layout;
    D3D12RootLayout layout;
    for (uint32_t i = 0; i < desc.pushConstantRangesCount; ++i) {
        const RenderPushConstantRange& range = desc.pushConstantRanges[i];
        layout.parameters.push_back(
            {D3D12RootParameterKind::CONSTANTS, range.binding, range.set, (range.size + 3) / 4, {}});
        layout.pushConstantRanges.push_back(range);
    }
    for (uint32_t n = 0; n < desc.descriptorSetDescsCount; ++n) {
        planSet(desc.descriptorSetDescs[n], n, layout);
    }
    for (uint32_t i = 0; i < desc.rootDescriptorDescsCount; ++i) {
        const RenderRootDescriptorDesc& root = desc.rootDescriptorDescs[i];
        layout.rootDescriptorRootIndices.emplace_back(uint32_t(layout.parameters.size()), root.type);
        layout.parameters.push_back({rootDescriptorKind(root.type), root.shaderRegister, root.registerSpace, 0, {}});
    }
    layout.setCount = desc.descriptorSetDescsCount;
    layout.rootCount = uint32_t(layout.parameters.size());
    layout.flags = (desc.isLocal ? kLocalRootSignature : 0) | (desc.allowInputLayout ? kAllowInputLayout : 0);
    return layout;
}

}  // namespace rhi
