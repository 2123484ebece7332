#include "rhi/shader_binding_table.h"

#include <utility>

namespace rhi {

namespace {

uint64_t roundUp(uint64_t value, uint64_t alignment) { return (value + alignment - 1) / alignment * alignment; }

}  // namespace

void layoutShaderBindingTable(RenderShaderBindingTableInfo& info, const RenderShaderBindingGroups& groups,
                              uint32_t recordStride) {
    const std::pair<const RenderShaderBindingGroup*, RenderShaderBindingGroupInfo*> pairs[] = {
        {&groups.rayGen, &info.groups.rayGen},
        {&groups.miss, &info.groups.miss},
        {&groups.hitGroup, &info.groups.hitGroup},
        {&groups.callable, &info.groups.callable}};
    uint64_t offset = 0;
    for (const auto& [group, groupInfo] : pairs) {
        *groupInfo = {};
        if (group->pipelineProgramsCount == 0) {
            continue;
        }
        groupInfo->offset = offset;
        groupInfo->size = uint64_t(recordStride) * group->pipelineProgramsCount;
        groupInfo->stride = recordStride;
        offset += groupInfo->size;
    }
    info.tableBufferData.assign(roundUp(offset, kShaderBindingTableAlignment), 0);
}

void forEachShaderRecord(RenderShaderBindingTableInfo& info, const RenderShaderBindingGroups& groups,
                         const std::function<void(uint8_t* record, RenderPipelineProgram program)>& write) {
    const std::pair<const RenderShaderBindingGroup*, const RenderShaderBindingGroupInfo*> pairs[] = {
        {&groups.rayGen, &info.groups.rayGen},
        {&groups.miss, &info.groups.miss},
        {&groups.hitGroup, &info.groups.hitGroup},
        {&groups.callable, &info.groups.callable}};
    for (const auto& [group, groupInfo] : pairs) {
        for (uint32_t i = 0; i < group->pipelineProgramsCount; ++i) {
            write(info.tableBufferData.data() + groupInfo->offset + uint64_t(groupInfo->stride) * i,
                  group->pipelinePrograms[i]);
        }
    }
}

}  // namespace rhi
