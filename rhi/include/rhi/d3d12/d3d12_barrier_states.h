// The Direct3D 12 resource state a barrier of the render interface moves a resource to, and what
// the command list records for it. The values are D3D12_RESOURCE_STATES bits; the Windows build
// checks them against the API's headers.
#pragma once

#include <cstdint>

#include "rhi/render_types.h"

namespace rhi {

namespace D3D12State {
enum : uint32_t {
    COMMON = 0x0,
    VERTEX_AND_CONSTANT_BUFFER = 0x1,
    INDEX_BUFFER = 0x2,
    RENDER_TARGET = 0x4,
    UNORDERED_ACCESS = 0x8,
    DEPTH_WRITE = 0x10,
    DEPTH_READ = 0x20,
    NON_PIXEL_SHADER_RESOURCE = 0x40,
    PIXEL_SHADER_RESOURCE = 0x80,
    ALL_SHADER_RESOURCE = 0xC0,
    COPY_DEST = 0x400,
    COPY_SOURCE = 0x800,
    GENERIC_READ_STATES = 0xAC3,
    RESOLVE_DEST = 0x1000,
    RESOLVE_SOURCE = 0x2000,
    RAYTRACING_ACCELERATION_STRUCTURE = 0x400000,
};
}

uint32_t d3d12BufferBarrierState(RenderBarrierStages stages, RenderBufferAccessBits access, RenderBufferFlags flags);
uint32_t d3d12TextureBarrierState(RenderBarrierStages stages, RenderTextureLayout layout, RenderTextureFlags flags);

enum class D3D12BarrierKind : uint32_t { NONE, TRANSITION, UNORDERED_ACCESS };

// A resource already in the target state needs no transition, but shader writes on either side
// still have to be ordered: an unordered-access resource gets a UAV barrier then.
D3D12BarrierKind d3d12BarrierKind(uint32_t currentState, uint32_t targetState, bool orderedByUavBarrier);

}  // namespace rhi
