#pragma once
// The rendering library's busy frame: 50 heap models of 20 nodes, a root and 19 children, each
// node drawing a mesh of its own with one material, 360 commands a model. Planted by the model
// draw's room test and timed by the model draw benchmark.

#include "game/section00/model_instance.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace section00_test {

constexpr std::uint32_t kFrameModelNodes = 20;
constexpr std::uint32_t kFrameModels = 50;
constexpr std::uint32_t kFrameCommandsPerModel = 360;

// The model data block at `data`.
inline void plant_frame_model(const GuestMemory& mem, std::uint32_t data) {
    constexpr std::uint32_t kMeshes = 0x100;
    constexpr std::uint32_t kDescs = 0x400;
    constexpr std::uint32_t kItems = 0x800;
    constexpr std::uint32_t kVertices = 0x1000;
    mem.set_u32(data + 0x0C, kMeshes);
    mem.set_u32(data + 0x14, kDescs);
    mem.set_s16(data + 0x2A, 8);
    mem.set_u32(data + 0x2C, kVertices);
    mem.set_u32(data + 0x44, 6);
    mem.set_u32(data + 0x4C, 7);
    for (std::uint32_t n = 0; n < kFrameModelNodes; ++n) {
        const std::uint32_t desc = data + kDescs + game::section00::velm_node_desc::kSize * n;
        mem.set_s32(desc, static_cast<std::int32_t>(n));
        mem.set_f32(desc + 0x04, static_cast<float>(n));
        mem.set_f32(desc + 0x1C, 1.0f);
        mem.set_f32(desc + 0x20, 1.0f);
        mem.set_f32(desc + 0x24, 1.0f);
        mem.set_s32(desc + 0x28, n > 0 && n + 1 < kFrameModelNodes ? 1 : 0);
        mem.set_s32(desc + 0x2C, n == 0 ? 1 : 0);
        const std::uint32_t entry = data + kMeshes + 28 * n;
        const std::uint32_t item = kItems + 48 * n;
        mem.set_u32(entry + 0x00, item);
        mem.set_u32(entry + 0x08, 0xFF);
        mem.set_s32(entry + 0x0C, 26);
        mem.set_s32(entry + 0x18, 39);
        mem.set_u32(data + item + 0x00, 0x2000 + 0x40 * n);
        mem.set_s32(data + item + 0x04, 11);
        mem.set_s32(data + item + 0x08, 14);
        mem.set_s32(data + item + 0x0C, 20);
        mem.set_s32(data + item + 0x10, 22);
        mem.set_u32(data + item + 44, 0);
    }
}

}  // namespace section00_test
