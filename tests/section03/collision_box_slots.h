#pragma once
// An object's collision box as the gathering leaves it in one of the ten box slots, for the tests of
// the box search's callers: they plant the slot and let the real search and merge read it. Only the
// top and the bottom face are planted (faces 1 and 0, as the gathering's face table orders them);
// the four sides, seen edge-on from above, are never a floor nor a ceiling. The search snaps its
// point to the 5-unit grid with the module's offset, planted beside the slot.

#include "game/section03/collision_boxes.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace section03_test {

// The box of the object in pool slot `owner`: x0..x1 by z0..z1, from `bottom` up to `top`.
struct BoxSlotFaces {
    std::int16_t owner;
    float x0, z0, x1, z1;
    float bottom, top;
};

inline void plant_box_slot(const GuestMemory& mem, std::int32_t slot, const BoxSlotFaces& box) {
    namespace s3 = game::section03;
    mem.set_f64(s3::kCollisionBoxSnapOffset, 0.5);
    const s3::velm_collision_box_slot record{mem, s3::collision_box_slot_address(slot)};
    record.owner = box.owner;
    const auto face = [&](std::int32_t f, float normal_y, float constant, const float(&corners)[4][2], float y) {
        const s3::velm_collision_box_face out = record.face[f];
        for (std::int32_t j = 0; j < 4; ++j) {
            out.corner[j].axis[0] = corners[j][0];
            out.corner[j].axis[1] = y;
            out.corner[j].axis[2] = corners[j][1];
        }
        out.normal_x = 0.0f;
        out.normal_y = normal_y;
        out.normal_z = 0.0f;
        out.plane_constant = constant;
    };
    // The corners in the order of the gathering's face table, the bottom's the other way round.
    face(1, 1.0f, box.top, {{box.x0, box.z0}, {box.x0, box.z1}, {box.x1, box.z1}, {box.x1, box.z0}}, box.top);
    face(0, -1.0f, -box.bottom, {{box.x0, box.z0}, {box.x1, box.z0}, {box.x1, box.z1}, {box.x0, box.z1}}, box.bottom);
}

}  // namespace section03_test
