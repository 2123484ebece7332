#include "rhi/d3d12/d3d12_binding_table.h"

#include <cstring>

#include "rhi/shader_binding_table.h"

namespace rhi {

uint32_t d3d12ShaderRecordStride(uint32_t rootParameterCount) {
    const uint64_t bytes = kD3D12ShaderIdentifierSize + 8ull * rootParameterCount;
    return uint32_t((bytes + kD3D12ShaderRecordAlignment - 1) / kD3D12ShaderRecordAlignment *
                    kD3D12ShaderRecordAlignment);
}

void layoutD3D12ShaderBindingTable(RenderShaderBindingTableInfo& info, const RenderShaderBindingGroups& groups,
                                   uint32_t rootParameterCount) {
    layoutShaderBindingTable(info, groups, d3d12ShaderRecordStride(rootParameterCount));
}

void writeD3D12ShaderRecords(RenderShaderBindingTableInfo& info, const RenderShaderBindingGroups& groups,
                             const std::vector<const void*>& identifiers, const std::vector<uint64_t>& rootArguments) {
    forEachShaderRecord(info, groups, [&](uint8_t* record, RenderPipelineProgram program) {
        if (program < identifiers.size() && identifiers[program] != nullptr) {
            std::memcpy(record, identifiers[program], kD3D12ShaderIdentifierSize);
        }
        if (!rootArguments.empty()) {
            std::memcpy(record + kD3D12ShaderIdentifierSize, rootArguments.data(), rootArguments.size() * 8);
        }
    });
}

}  // namespace rhi
