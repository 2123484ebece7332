#include "test_support/floor_mesh.h"

#include "game/section00/collision.h"
#include "test_support/image_bytes.h"

namespace test_support {

using namespace image_bytes;

std::vector<std::uint8_t> floor_mesh_item(double cells_per_unit, std::int32_t min, std::int32_t max,
                                          const std::vector<FloorRect>& rects) {
    constexpr std::uint32_t kTriangles = 0x20;
    const auto triangle_count = static_cast<std::uint32_t>(2 * rects.size());
    const std::uint32_t lists = kTriangles + game::section00::collision::kTriangleSize * triangle_count;
    const std::uint32_t heads = lists + 2 * (triangle_count + 1) + 2;
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t word :
         {static_cast<std::uint32_t>(min), static_cast<std::uint32_t>(min), static_cast<std::uint32_t>(max),
          static_cast<std::uint32_t>(max), kTriangles, lists, heads, 0u}) {
        append_u32(bytes, word);
    }
    for (const FloorRect& r : rects) {
        const float halves_of[2][6] = {{r.x0, r.z0, r.x1, r.z1, r.x1, r.z0}, {r.x0, r.z0, r.x0, r.z1, r.x1, r.z1}};
        for (const auto& corners : halves_of) {
            const std::vector<std::uint8_t> triangle = floats(
                {corners[0], corners[1], corners[2], corners[3], corners[4], corners[5], 0.0f, 1.0f, 0.0f, 0.0f});
            bytes.insert(bytes.end(), triangle.begin(), triangle.end());
            append_u32(bytes, r.surface);
        }
    }
    for (std::uint32_t t = 0; t < triangle_count; ++t) {
        const std::vector<std::uint8_t> entry = halves({static_cast<std::int16_t>(t)});
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    bytes.push_back(0xFF);
    bytes.push_back(0xFF);
    bytes.resize(heads, 0);
    // The cells the grid lays over the mesh, a row of them along x for each along z; each one's
    // list starts at entry 0.
    const auto cells_per_side = static_cast<std::uint32_t>(static_cast<double>(max - min - 1) * cells_per_unit) + 1;
    bytes.resize(heads + 2 * cells_per_side * cells_per_side, 0);
    bytes.resize((bytes.size() + 15) / 16 * 16, 0);
    return bytes;
}

}  // namespace test_support
