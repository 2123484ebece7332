#include "rhi/d3d12/d3d12_barrier_states.h"

namespace rhi {

uint32_t d3d12BufferBarrierState(RenderBarrierStages stages, RenderBufferAccessBits access, RenderBufferFlags flags) {
    if ((flags & RenderBufferFlag::ACCELERATION_STRUCTURE) != 0) {
        return D3D12State::RAYTRACING_ACCELERATION_STRUCTURE;
    }
    if (stages == RenderBarrierStage::COPY) {
        if (access == RenderBufferAccess::WRITE) {
            return D3D12State::COPY_DEST;
        }
        if (access == RenderBufferAccess::READ) {
            return D3D12State::COPY_SOURCE;
        }
    }
    if ((access & RenderBufferAccess::WRITE) != 0 && (flags & RenderBufferFlag::UNORDERED_ACCESS) != 0) {
        return D3D12State::UNORDERED_ACCESS;
    }
    if (stages == (RenderBarrierStage::GRAPHICS | RenderBarrierStage::COMPUTE)) {
        return access == RenderBufferAccess::READ ? uint32_t(D3D12State::ALL_SHADER_RESOURCE)
                                                  : uint32_t(D3D12State::COMMON);
    }
    if (stages == RenderBarrierStage::GRAPHICS && access == RenderBufferAccess::READ) {
        if ((flags & (RenderBufferFlag::VERTEX | RenderBufferFlag::CONSTANT)) != 0) {
            return D3D12State::VERTEX_AND_CONSTANT_BUFFER;
        }
        if ((flags & RenderBufferFlag::INDEX) != 0) {
            return D3D12State::INDEX_BUFFER;
        }
        return D3D12State::PIXEL_SHADER_RESOURCE;
    }
    return D3D12State::COMMON;
}

uint32_t d3d12TextureBarrierState(RenderBarrierStages stages, RenderTextureLayout layout, RenderTextureFlags flags) {
    switch (layout) {
        case RenderTextureLayout::GENERAL:
            return (flags & RenderTextureFlag::UNORDERED_ACCESS) != 0 ? uint32_t(D3D12State::UNORDERED_ACCESS)
                                                                      : uint32_t(D3D12State::COMMON);
        case RenderTextureLayout::SHADER_READ:
            if (stages == RenderBarrierStage::GRAPHICS) {
                return D3D12State::PIXEL_SHADER_RESOURCE;
            }
            if (stages == RenderBarrierStage::COMPUTE) {
                return D3D12State::NON_PIXEL_SHADER_RESOURCE;
            }
            return D3D12State::ALL_SHADER_RESOURCE;
        case RenderTextureLayout::COLOR_WRITE:
            return D3D12State::RENDER_TARGET;
        case RenderTextureLayout::DEPTH_WRITE:
            return D3D12State::DEPTH_WRITE;
        case RenderTextureLayout::DEPTH_READ:
            return D3D12State::DEPTH_READ | D3D12State::ALL_SHADER_RESOURCE;
        case RenderTextureLayout::COPY_SOURCE:
            return D3D12State::COPY_SOURCE;
        case RenderTextureLayout::COPY_DEST:
            return D3D12State::COPY_DEST;
        case RenderTextureLayout::RESOLVE_SOURCE:
            return D3D12State::RESOLVE_SOURCE;
        case RenderTextureLayout::RESOLVE_DEST:
            return D3D12State::RESOLVE_DEST;
        default:
            return D3D12State::COMMON;
    }
}

D3D12BarrierKind d3d12BarrierKind(uint32_t currentState, uint32_t targetState, bool orderedByUavBarrier) {
    if (currentState != targetState) {
        return D3D12BarrierKind::TRANSITION;
    }
    return orderedByUavBarrier ? D3D12BarrierKind::UNORDERED_ACCESS : D3D12BarrierKind::NONE;
}

}  // namespace rhi
