#include <gtest/gtest.h>

#include "rhi/d3d12/d3d12_barrier_states.h"

namespace {

using namespace rhi;

constexpr RenderBarrierStages kGraphics = RenderBarrierStage::GRAPHICS;
constexpr RenderBarrierStages kCompute = RenderBarrierStage::COMPUTE;
constexpr RenderBarrierStages kCopy = RenderBarrierStage::COPY;
constexpr RenderBufferAccessBits kRead = RenderBufferAccess::READ;
constexpr RenderBufferAccessBits kWrite = RenderBufferAccess::WRITE;

// Expected states are D3D12_RESOURCE_STATES values as the API documents them.
struct BufferCase {
    const char* name;
    RenderBarrierStages stages;
    RenderBufferAccessBits access;
    RenderBufferFlags flags;
    uint32_t state;
};

TEST(D3D12BarrierStates, BufferTargets) {
    const BufferCase cases[] = {
        {"vertex buffer read by graphics", kGraphics, kRead, RenderBufferFlag::VERTEX, 0x1},
        {"constant buffer read by graphics", kGraphics, kRead, RenderBufferFlag::CONSTANT, 0x1},
        {"index buffer read by graphics", kGraphics, kRead, RenderBufferFlag::INDEX, 0x2},
        {"storage buffer read by graphics", kGraphics, kRead, RenderBufferFlag::STORAGE, 0x80},
        {"read by graphics and compute", kGraphics | kCompute, kRead, RenderBufferFlag::VERTEX, 0xC0},
        {"written by graphics and compute, no UAV", kGraphics | kCompute, kWrite, RenderBufferFlag::STORAGE, 0x0},
        {"written with UAV", kCompute, kWrite, RenderBufferFlag::UNORDERED_ACCESS, 0x8},
        {"read and written with UAV", kGraphics, kRead | kWrite, RenderBufferFlag::UNORDERED_ACCESS, 0x8},
        {"copy destination", kCopy, kWrite, RenderBufferFlag::UNORDERED_ACCESS, 0x400},
        {"copy source", kCopy, kRead, RenderBufferFlag::VERTEX, 0x800},
        {"copy read and write with UAV", kCopy, kRead | kWrite, RenderBufferFlag::UNORDERED_ACCESS, 0x8},
        {"acceleration structure, whatever the access", kCopy, kWrite, RenderBufferFlag::ACCELERATION_STRUCTURE,
         0x400000},
        {"read by compute alone", kCompute, kRead, RenderBufferFlag::VERTEX, 0x0},
    };
    for (const BufferCase& c : cases) {
        EXPECT_EQ(d3d12BufferBarrierState(c.stages, c.access, c.flags), c.state) << c.name;
    }
}

struct TextureCase {
    const char* name;
    RenderBarrierStages stages;
    RenderTextureLayout layout;
    RenderTextureFlags flags;
    uint32_t state;
};

TEST(D3D12BarrierStates, TextureTargets) {
    using L = RenderTextureLayout;
    const TextureCase cases[] = {
        {"general with UAV", kCompute, L::GENERAL, RenderTextureFlag::UNORDERED_ACCESS, 0x8},
        {"general without UAV", kCompute, L::GENERAL, RenderTextureFlag::RENDER_TARGET, 0x0},
        {"shader read by graphics", kGraphics, L::SHADER_READ, 0, 0x80},
        {"shader read by compute", kCompute, L::SHADER_READ, 0, 0x40},
        {"shader read by both", kGraphics | kCompute, L::SHADER_READ, 0, 0xC0},
        {"shader read after a copy", kCopy, L::SHADER_READ, 0, 0xC0},
        {"colour write", kGraphics, L::COLOR_WRITE, 0, 0x4},
        {"depth write", kGraphics, L::DEPTH_WRITE, 0, 0x10},
        {"depth read", kGraphics, L::DEPTH_READ, 0, 0xE0},
        {"copy source", kCopy, L::COPY_SOURCE, 0, 0x800},
        {"copy destination", kCopy, L::COPY_DEST, 0, 0x400},
        {"resolve source", kGraphics, L::RESOLVE_SOURCE, 0, 0x2000},
        {"resolve destination", kGraphics, L::RESOLVE_DEST, 0, 0x1000},
        {"present", kGraphics, L::PRESENT, 0, 0x0},
        {"unknown", kGraphics, L::UNKNOWN, 0, 0x0},
    };
    for (const TextureCase& c : cases) {
        EXPECT_EQ(d3d12TextureBarrierState(c.stages, c.layout, c.flags), c.state) << c.name;
    }
}

TEST(D3D12BarrierStates, AnUnchangedStateRecordsNothingUnlessWritesMustBeOrdered) {
    EXPECT_EQ(d3d12BarrierKind(0x0, 0x1, false), D3D12BarrierKind::TRANSITION);
    EXPECT_EQ(d3d12BarrierKind(0x1, 0x1, false), D3D12BarrierKind::NONE);
    EXPECT_EQ(d3d12BarrierKind(0x8, 0x8, true), D3D12BarrierKind::UNORDERED_ACCESS);
    EXPECT_EQ(d3d12BarrierKind(0x8, 0xC0, true), D3D12BarrierKind::TRANSITION);
}

}  // namespace
