#pragma once
// A room's collision mesh built from planes over rectangles as the room data holds them: one grid
// cell listing every triangle, with the mesh query's grid constants. The player's tests, the
// played stage runs and the benchmarks plant rooms alike.

#include "game/section00/collision.h"
#include "runtime/guest_memory.h"
#include "test_support/ground_query_constants.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace test_support {

constexpr std::uint32_t kRoomMesh = 0x80400000;
constexpr std::uint32_t kRoomTriangles = 0x100;
constexpr std::uint32_t kRoomLists = 0x3000;
constexpr std::uint32_t kRoomHeads = 0x3400;
// The grid spans x and z from -1000 to 1000 in one cell.
constexpr std::int32_t kRoomHalfSize = 1000;

// A surface of the room: the plane a x + b y + c z = d over the rectangle x0..x1, z0..z1, with the
// surface code, parameter and level bytes of its attribute word.
struct RoomSurface {
    float x0, z0, x1, z1;
    float a, b, c, d;
    std::uint8_t code = 0;
    std::uint8_t parameter = 0;
    std::uint8_t level = 0;
};

inline RoomSurface level_floor(float x0, float z0, float x1, float z1, float height, std::uint8_t code = 0,
                               std::uint8_t parameter = 0, std::uint8_t level = 0) {
    return {x0, z0, x1, z1, 0.0f, 1.0f, 0.0f, height, code, parameter, level};
}

// The room's mesh: every surface as two triangles, wound as the mesh query expects for the side
// its plane faces, with the query's grid constants; its one cell spans x and z from -half_size to
// half_size.
inline void build_room(const GuestMemory& mem, const std::vector<RoomSurface>& surfaces,
                       std::int32_t half_size = kRoomHalfSize) {
    namespace collision = game::section00::collision;
    plant_ground_query_constants(mem, 1.0 / (2.0 * half_size));
    const auto half = static_cast<std::uint32_t>(half_size);
    const std::uint32_t header[] = {0u - half, 0u - half, half, half, kRoomTriangles, kRoomLists, kRoomHeads};
    for (std::uint32_t i = 0; i < std::size(header); ++i) {
        mem.set_u32(kRoomMesh + 4 * i, header[i]);
    }
    std::uint32_t count = 0;
    for (const RoomSurface& s : surfaces) {
        const bool faces_down = s.b <= -1.0f;
        const float first[6] = {s.x0, s.z0, s.x1, s.z1, s.x1, s.z0};
        const float second[6] = {s.x0, s.z0, s.x0, s.z1, s.x1, s.z1};
        const float first_down[6] = {s.x0, s.z0, s.x1, s.z0, s.x1, s.z1};
        const float second_down[6] = {s.x0, s.z0, s.x1, s.z1, s.x0, s.z1};
        for (const float* corners : {faces_down ? first_down : first, faces_down ? second_down : second}) {
            const std::uint32_t at = kRoomMesh + kRoomTriangles + collision::kTriangleSize * count;
            for (std::uint32_t i = 0; i < 6; ++i) {
                mem.set_f32(at + 4 * i, corners[i]);
            }
            mem.set_f32(at + 0x18, s.a);
            mem.set_f32(at + 0x1C, s.b);
            mem.set_f32(at + 0x20, s.c);
            mem.set_f32(at + 0x24, s.d);
            mem.set_u32(at + 0x28, (std::uint32_t{s.code} << 24) | (std::uint32_t{s.parameter} << 16) |
                                       (std::uint32_t{s.level} << 8));
            mem.set_u16(kRoomMesh + kRoomLists + 2 * count, static_cast<std::uint16_t>(count));
            ++count;
        }
    }
    mem.set_u16(kRoomMesh + kRoomLists + 2 * count, collision::kListEnd);
    mem.set_u16(kRoomMesh + kRoomHeads, 0);
    mem.set_u32(collision::kCurrentMesh, kRoomMesh);
}

}  // namespace test_support
