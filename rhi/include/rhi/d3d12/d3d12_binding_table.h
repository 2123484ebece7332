// The shader binding table's records on Direct3D 12: a 32-byte shader identifier and one 8-byte
// root argument per root parameter of the pipeline's local layout, padded to the 64-byte record
// alignment; the groups are laid out as on every back end (rhi/shader_binding_table.h).
#pragma once

#include <cstdint>
#include <vector>

#include "rhi/render_types.h"

namespace rhi {

inline constexpr uint32_t kD3D12ShaderIdentifierSize = 32;
inline constexpr uint32_t kD3D12ShaderRecordAlignment = 64;

uint32_t d3d12ShaderRecordStride(uint32_t rootParameterCount);

// Fills `info.groups` and sizes `info.tableBufferData` (new bytes zero).
void layoutD3D12ShaderBindingTable(RenderShaderBindingTableInfo& info, const RenderShaderBindingGroups& groups,
                                   uint32_t rootParameterCount);

// Writes every record: the identifier of its program (kD3D12ShaderIdentifierSize bytes, or zeros
// when `identifiers` has no entry for it) followed by the root arguments shared by all records.
void writeD3D12ShaderRecords(RenderShaderBindingTableInfo& info, const RenderShaderBindingGroups& groups,
                             const std::vector<const void*>& identifiers, const std::vector<uint64_t>& rootArguments);

}  // namespace rhi
