#pragma once
// Objects carrying a collision box on synthetic guest RAM: the module's face table (bottom, top,
// then the four sides), the snapping constant and the kernel's plane divisor planted, and a box
// asset per object in the asset table, named by the object's box resource slot.

#include "game/section00/collision.h"
#include "game/section00/resource_manager.h"
#include "game/section03/collision_boxes.h"
#include "object_frame_fixture.h"

#include <array>
#include <cstdint>

namespace section03_test {

// A box's six coordinates: x min, x max, y min, y max, z min, z max.
using BoxCoordinates = std::array<std::int16_t, 6>;

struct BoxPlacement {
    float x, y, z;
    float scale_x = 1.0f, scale_y = 1.0f, scale_z = 1.0f;
};

class CollisionBoxTest : public ObjectFrameTest {
protected:
    static constexpr std::uint32_t kBoxData = 0x80700000;
    static constexpr std::uint32_t kBoxResourceLists = 0x80710000;
    static constexpr std::uint32_t kFirstBoxAsset = 100;
    static constexpr double kSnapOffset = 0.5;
    static constexpr double kPlaneDivisor = 100.0;
    // Per face, per corner: the coordinate index of x, y and z.
    static constexpr std::uint8_t kFaceTable[6][4][3] = {
        {{0, 2, 4}, {1, 2, 4}, {1, 2, 5}, {0, 2, 5}},  // bottom, normal down
        {{0, 3, 4}, {0, 3, 5}, {1, 3, 5}, {1, 3, 4}},  // top, normal up
        {{0, 2, 4}, {0, 3, 4}, {0, 3, 5}, {0, 2, 5}},  // x min
        {{1, 2, 4}, {1, 2, 5}, {1, 3, 5}, {1, 3, 4}},  // x max
        {{0, 2, 4}, {1, 2, 4}, {1, 3, 4}, {0, 3, 4}},  // z min
        {{0, 2, 5}, {0, 3, 5}, {1, 3, 5}, {1, 2, 5}},  // z max
    };

    CollisionBoxTest() {
        for (std::uint32_t f = 0; f < 6; ++f) {
            for (std::uint32_t j = 0; j < 4; ++j) {
                for (std::uint32_t c = 0; c < 3; ++c) {
                    mem.set_u8(game::section03::kCollisionBoxFaceTable + 12 * f + 3 * j + c, kFaceTable[f][j][c]);
                }
            }
        }
        mem.set_f64(game::section03::kCollisionBoxSnapOffset, kSnapOffset);
        mem.set_f64(game::section00::collision::kPlaneFromPointsDivisor, kPlaneDivisor);
    }

    // An active object in `slot` whose box number 1 names a box asset with the given coordinates,
    // centre offset and radius; it takes part in the gathering.
    game::section03::velm_object_work place_box(std::int32_t slot, const BoxPlacement& at, const BoxCoordinates& box,
                                                std::int16_t radius, std::int16_t kind = 6,
                                                std::array<std::int16_t, 3> centre = {0, 0, 0}) {
        const auto block = place(slot, kind);
        const auto object = record(slot);
        object.x = at.x;
        object.y = at.y;
        object.z = at.z;
        object.scale_x = at.scale_x;
        object.scale_y = at.scale_y;
        object.scale_z = at.scale_z;
        object.collision_box_active() = 1;
        const std::uint32_t n = static_cast<std::uint32_t>(slot);
        const std::uint32_t list = kBoxResourceLists + 8 * n;
        const std::uint32_t asset = kFirstBoxAsset + n;
        object.list(4) = list;
        mem.set_s16(list, -1);
        mem.set_s16(list + 2, static_cast<std::int16_t>(asset));
        block.collision_box = 1;
        const std::uint32_t data = kBoxData + 0x40 * n;
        game::section00::asset_records(mem)[asset].data = data;
        const game::section03::velm_collision_box_data head{mem, data};
        head.centre_x = centre[0];
        head.centre_y = centre[1];
        head.centre_z = centre[2];
        head.radius = radius;
        head.type = game::section03::kCollisionBoxDataType;
        for (std::int32_t k = 0; k < 6; ++k) {
            head.coordinate[k] = box[static_cast<std::size_t>(k)];
        }
        return work(slot);
    }

    game::section03::velm_collision_box_slot box_slot(std::int32_t s) const {
        return {mem, game::section03::collision_box_slot_address(s)};
    }
    void gather(std::int32_t reference_slot, game::section03::CollisionBoxGathering mode) {
        call(velm_collision_boxes_gather,
             {game::section03::object_record_address(reference_slot), static_cast<std::uint32_t>(mode)});
    }
};

}  // namespace section03_test
