#pragma once
// A collision mesh of one 100 x 100 cell for the race's ground queries: the road's floor at
// height 0 over the whole cell, and over the half where x > z a slope y = x / 2 + 10 of another
// surface, which stands above a point beneath it.

#include "game/section00/collision.h"
#include "game/section21/addresses.h"
#include "test_support/ground_query_constants.h"
#include "test_support/guest_ram.h"

#include <cstdint>
#include <iterator>

namespace section21_test {

constexpr std::uint32_t kSlopeSurface = 0x12000000;

// `scale` widens the cell and all its heights alike.
inline void plant_course_mesh(const GuestMemory& mem, const test_support::GuestRam& ram, float scale = 1.0f) {
    constexpr std::uint32_t kMesh = 0x80400000;
    constexpr std::uint32_t kTriangles = 0x100;
    constexpr std::uint32_t kLists = 0x800;
    constexpr std::uint32_t kHeads = 0x900;
    struct Triangle {
        float corners[6];
        float a, b, c, d;
        std::uint32_t attribute;
    };
    using namespace game::section00::collision;
    test_support::plant_ground_query_constants(mem, 0.01 / scale);  // one cell of 100 x 100 units, scaled
    const auto side = static_cast<std::uint32_t>(100.0f * scale);
    ram.write_words(kMesh, {0, 0, side, side, kTriangles, kLists, kHeads});
    // The two halves of the floor, then the slope over the half where x > z.
    const Triangle triangles[] = {
        {{0, 0, 100, 100, 100, 0}, 0, 1, 0, 0, game::section21::velm_s21_road_surface},
        {{0, 0, 0, 100, 100, 100}, 0, 1, 0, 0, game::section21::velm_s21_road_surface},
        {{0, 0, 100, 100, 100, 0}, -0.5f, 1, 0, 10, kSlopeSurface},
    };
    for (std::uint32_t t = 0; t < std::size(triangles); ++t) {
        const std::uint32_t at = kMesh + kTriangles + kTriangleSize * t;
        for (unsigned i = 0; i < 6; ++i) {
            mem.set_f32(at + 4 * i, triangles[t].corners[i] * scale);
        }
        mem.set_f32(at + 0x18, triangles[t].a);
        mem.set_f32(at + 0x1C, triangles[t].b);
        mem.set_f32(at + 0x20, triangles[t].c);
        mem.set_f32(at + 0x24, triangles[t].d * scale);
        mem.set_u32(at + 0x28, triangles[t].attribute);
    }
    const std::uint16_t lists[] = {0, 1, 2, kListEnd};
    for (std::uint32_t i = 0; i < std::size(lists); ++i) {
        mem.set_u16(kMesh + kLists + 2 * i, lists[i]);
    }
    mem.set_u16(kMesh + kHeads, 0);
    mem.set_u32(kCurrentMesh, kMesh);
}

}  // namespace section21_test
