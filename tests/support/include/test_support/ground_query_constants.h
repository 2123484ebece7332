#pragma once
// The mesh query's grid constants in section 0's data, as the boot leaves them for a course or a
// room: the snap's halves, the grid's cells a unit and the ground and ceiling searches' start
// values.

#include "game/section00/collision.h"
#include "runtime/guest_memory.h"

namespace test_support {

inline void plant_ground_query_constants(const GuestMemory& mem, double cells_per_unit) {
    namespace collision = game::section00::collision;
    mem.set_f64(collision::kSnapAddPositiveX, 0.5);
    mem.set_f64(collision::kSnapSubtractNegativeX, 0.5);
    mem.set_f64(collision::kSnapAddPositiveZ, 0.5);
    mem.set_f64(collision::kSnapSubtractNegativeZ, 0.5);
    mem.set_f64(collision::kCellsPerUnit, cells_per_unit);
    mem.set_f64(collision::kStartBestGround, collision::kNoGround);
    mem.set_f64(collision::kStartBestCeiling, collision::kNoCeiling);
}

}  // namespace test_support
