// The shader binding table's layout, as both back ends lay it: the ray-generation, miss,
// hit-group and callable groups follow each other in that order, every record of a group one
// stride long, and the whole table a multiple of 256 bytes. What a record holds (the program's
// handle, and on Direct3D 12 its root arguments) is the back end's.
#pragma once

#include <cstdint>
#include <functional>

#include "rhi/render_types.h"

namespace rhi {

inline constexpr uint64_t kShaderBindingTableAlignment = 256;

// Fills `info.groups` and sizes `info.tableBufferData` afresh (all bytes zero).
void layoutShaderBindingTable(RenderShaderBindingTableInfo& info, const RenderShaderBindingGroups& groups,
                              uint32_t recordStride);

// Calls `write` with the start of each record in the laid-out table and the record's program.
void forEachShaderRecord(RenderShaderBindingTableInfo& info, const RenderShaderBindingGroups& groups,
                         const std::function<void(uint8_t* record, RenderPipelineProgram program)>& write);

}  // namespace rhi
