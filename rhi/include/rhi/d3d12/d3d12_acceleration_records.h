// The records of acceleration-structure builds on Direct3D 12 (Windows only): one triangle
// geometry record (D3D12_RAYTRACING_GEOMETRY_DESC) per mesh in a bottom-level build's
// `buildData`, and one instance record (D3D12_RAYTRACING_INSTANCE_DESC) per instance in a
// top-level build's `instancesBufferData`. Filled without the device; the device then asks the
// driver for the build sizes.
#pragma once

#include <cstdint>

#include "rhi/render_types.h"

namespace rhi {

void fillD3D12BottomLevelGeometries(RenderBottomLevelASBuildInfo& info, const RenderBottomLevelASMesh* meshes,
                                    uint32_t meshCount);
void fillD3D12Instances(RenderTopLevelASBuildInfo& info, const RenderTopLevelASInstance* instances,
                        uint32_t instanceCount);

// D3D12_RAYTRACING_ACCELERATION_STRUCTURE_BUILD_FLAGS: prefer fast trace 0x4, fast build 0x8.
uint32_t d3d12BuildFlags(bool preferFastBuild, bool preferFastTrace);

}  // namespace rhi
