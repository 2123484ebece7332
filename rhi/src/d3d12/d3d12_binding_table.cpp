#include "rhi/d3d12/d3d12_binding_table.h"

#include <cstring>

namespace rhi {

namespace d3d12_binding_table {

uint64_t roundUp(uint64_t value, uint64_t alignment) { return (value + alignment - 1) / alignment * alignment; }

struct GroupPair {
    const RenderShaderBindingGroup* group;
    RenderShaderBindingGroupInfo* info;
};

}  // namespace d3d12_binding_table

uint32_t d3d12ShaderRecordStride(uint32_t rootParameterCount) {
    return uint32_t(d3d12_binding_table::roundUp(kD3D12ShaderIdentifierSize + 8ull * rootParameterCount,
                                                 kD3D12ShaderRecordAlignment));
}

void layoutD3D12ShaderBindingTable(RenderShaderBindingTableInfo& info, const RenderShaderBindingGroups& groups,
                                   uint32_t rootParameterCount) {
    using namespace d3d12_binding_table;
    const uint32_t stride = d3d12ShaderRecordStride(rootParameterCount);
    const GroupPair pairs[] = {{&groups.rayGen, &info.groups.rayGen},
                               {&groups.miss, &info.groups.miss},
                               {&groups.hitGroup, &info.groups.hitGroup},
                               {&groups.callable, &info.groups.callable}};
    uint64_t offset = 0;
    for (const GroupPair& pair : pairs) {
        *pair.info = {};
        const uint32_t count = pair.group->pipelineProgramsCount;
        if (count == 0) {
            continue;
        }
        pair.info->offset = offset;
        pair.info->size = uint64_t(stride) * count;
        pair.info->stride = stride;
        offset += pair.info->size;
    }
    info.tableBufferData.assign(roundUp(offset, kD3D12ShaderTableAlignment), 0);
}

void writeD3D12ShaderRecords(RenderShaderBindingTableInfo& info, const RenderShaderBindingGroups& groups,
                             const std::vector<const void*>& identifiers, const std::vector<uint64_t>& rootArguments) {
    const std::pair<const RenderShaderBindingGroup*, const RenderShaderBindingGroupInfo*> pairs[] = {
        {&groups.rayGen, &info.groups.rayGen},
        {&groups.miss, &info.groups.miss},
        {&groups.hitGroup, &info.groups.hitGroup},
        {&groups.callable, &info.groups.callable}};
    for (const auto& [group, groupInfo] : pairs) {
        for (uint32_t i = 0; i < group->pipelineProgramsCount; ++i) {
            uint8_t* record = info.tableBufferData.data() + groupInfo->offset + uint64_t(groupInfo->stride) * i;
            const RenderPipelineProgram program = group->pipelinePrograms[i];
            if (program < identifiers.size() && identifiers[program] != nullptr) {
                std::memcpy(record, identifiers[program], kD3D12ShaderIdentifierSize);
            }
            if (!rootArguments.empty()) {
                std::memcpy(record + kD3D12ShaderIdentifierSize, rootArguments.data(), rootArguments.size() * 8);
            }
        }
    }
}

}  // namespace rhi
