#pragma once
// A collision mesh as a cartridge item holds one, for the courses whose ground is level: the
// courses of the game image and the whole runs of the races that drive on them build theirs here.

#include <cstdint>
#include <vector>

namespace test_support {

// A rectangle of level ground at height 0 and its surface word (type, parameter, level byte).
struct FloorRect {
    float x0, z0, x1, z1;
    std::uint32_t surface;
};

// The mesh's item over x and z from `min` to `max`, for the ground queries' grid of
// `cells_per_unit` (section 0's data): its header {min x, min z, max x, max z, then the
// triangles', lists' and cell heads' offsets from the item}, each rectangle as two triangles wound
// as the ground queries take them, and every cell of the grid listing every triangle.
std::vector<std::uint8_t> floor_mesh_item(double cells_per_unit, std::int32_t min, std::int32_t max,
                                          const std::vector<FloorRect>& rects);

}  // namespace test_support
