// The objects' collision boxes. A box takes part only when its whole bounding sphere test passes;
// at most ten boxes are gathered, later ones in range are ignored. A face seen edge-on (ny 0) is
// never a floor nor a ceiling, and of two surfaces at the same height the earlier one stays.
#include "game/section03/collision_boxes.h"

#include "game/section00/collision.h"
#include "game/section00/float_matrix_ops.h"
#include "game/section00/matrix.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "world_steps.h"

#include <cstdint>

using namespace game::section03;
namespace collision = game::section00::collision;

namespace {

constexpr std::uint32_t kResourceKindBoxes = 4;
constexpr std::int32_t kNoBox = -1;
constexpr std::int32_t kCorners = 4;
constexpr std::int32_t kSnapStep = 5;

enum Axis : std::uint8_t { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };

bool solid_for(const velm_object_work& work, std::uint32_t mode) {
    switch (mode) {
        case kBoxesForPlayer:
            return work.not_solid_for_player == 0;
        case kBoxesForProjectile:
            return work.not_solid_for_projectiles == 0;
        default:
            return true;
    }
}

// The data of the record's collision box, or 0 when it takes no part in the gathering.
std::uint32_t box_data_of(const GuestMemory& mem, const velm_object_record& record, std::uint32_t mode) {
    if (record.state == velm_object_record::kFree) {
        return 0;
    }
    const velm_object_work work{mem, record.work};
    if (work.collision_box == kNoBox || !solid_for(work, mode) || record.collision_box_active() == 0) {
        return 0;
    }
    // A kind may pick a box for an object whose description gave it none: then it has no box.
    const std::uint32_t boxes = record.list(kResourceKindBoxes);
    if (boxes == 0) {
        return 0;
    }
    const std::uint32_t index_address = boxes + 2u * static_cast<std::uint32_t>(std::int32_t{work.collision_box});
    const std::uint32_t asset = static_cast<std::uint16_t>(mem.s16(index_address));
    // An empty resource slot (-1) or an asset without data has no box to read.
    if (asset >= game::section00::kAssetRecordCount) {
        return 0;
    }
    const std::uint32_t data = game::section00::asset_records(mem)[asset].data;
    if (data == 0) {
        return 0;
    }
    return velm_collision_box_data{mem, data}.type == kCollisionBoxDataType ? data : 0;
}

bool within_reach(const velm_object_record& record, const velm_collision_box_data& box,
                  const velm_object_record& reference) {
    const float reach =
        static_cast<float>(std::int16_t{box.radius}) * ((record.scale_x + record.scale_y) + record.scale_z) / 3.0f;
    const float dx = (record.x + static_cast<float>(std::int16_t{box.centre_x})) - reference.x;
    const float dy = (record.y + static_cast<float>(std::int16_t{box.centre_y})) - reference.y;
    const float dz = (record.z + static_cast<float>(std::int16_t{box.centre_z})) - reference.z;
    return !((dx * dx + dy * dy) + dz * dz > reach * reach);
}

// The record's placement: its position, its scale and, unless its kind keeps boxes upright, its
// rotations in the reverse of its axis order, each skipped at angle 0.
void build_box_matrix(std::uint8_t* rdram, guest_context* ctx, std::uint32_t matrix, const velm_object_record& record) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(matrix).call(velm_mtxf_identity);
    GuestCall{rdram, ctx}.arg(matrix).arg_float_bits(record.x).arg_float_bits(record.y).arg_float_bits(record.z).call(
        velm_mtxf_translate_in_place);
    GuestCall{rdram, ctx}
        .arg(matrix)
        .arg_float_bits(record.scale_x)
        .arg_float_bits(record.scale_y)
        .arg_float_bits(record.scale_z)
        .call(velm_mtxf_scale_in_place);
    const velm_object_work work{mem, record.work};
    const velm_object_kind kind{mem, object_kind_address(work.kind)};
    if ((kind.collision_box_flags & kBoxNotRotated) != 0) {
        return;
    }
    for (std::uint32_t k = 3; k-- > 0;) {
        const std::uint8_t axis = mem.u8(record.address() + velm_object_record::kRotationAxisOrder + k);
        const auto rotate = [&](float angle, guest_func by) {
            if (angle != 0.0f) {
                GuestCall{rdram, ctx}.arg(matrix).arg_float_bits(angle).call(by);
            }
        };
        if (axis == kAxisY) {
            rotate(record.rotation_y, velm_mtxf_rotate_y_in_place);
        } else if (axis == kAxisZ) {
            rotate(record.rotation_z, velm_mtxf_rotate_z_in_place);
        } else if (axis == kAxisX) {
            rotate(record.rotation_x, velm_mtxf_rotate_x_in_place);
        }
    }
}

WorldPoint transform(std::uint8_t* rdram, guest_context* ctx, std::uint32_t matrix, WorldPoint p) {
    const GuestStackFrame frame(ctx, 12);
    GuestCall{rdram, ctx}
        .arg(matrix)
        .arg_float_bits(p.x)
        .arg_float_bits(p.y)
        .arg_float_bits(p.z)
        .arg(frame.local(0))
        .arg(frame.local(4))
        .arg(frame.local(8))
        .call(velm_mtxf_transform_point);
    const GuestMemory mem{rdram};
    return {mem.f32(frame.local(0)), mem.f32(frame.local(4)), mem.f32(frame.local(8))};
}

// The plane through three corners, in the kernel's integer coefficients.
void store_plane(std::uint8_t* rdram, guest_context* ctx, const WorldPoint (&corner)[kCorners],
                 const velm_collision_box_face& face) {
    const GuestStackFrame frame(ctx, 16);
    GuestCall{rdram, ctx}
        .d12(corner[0].x)
        .d14(corner[0].y)
        .arg_double_bits(corner[0].z)
        .arg_double_bits(corner[1].x)
        .arg_double_bits(corner[1].y)
        .arg_double_bits(corner[1].z)
        .arg_double_bits(corner[2].x)
        .arg_double_bits(corner[2].y)
        .arg_double_bits(corner[2].z)
        .arg(frame.local(0))
        .arg(frame.local(4))
        .arg(frame.local(8))
        .arg(frame.local(12))
        .call(velm_plane_from_points);
    const GuestMemory mem{rdram};
    face.normal_x = static_cast<float>(mem.s32(frame.local(0)));
    face.normal_y = static_cast<float>(mem.s32(frame.local(4)));
    face.normal_z = static_cast<float>(mem.s32(frame.local(8)));
    face.plane_constant = static_cast<float>(mem.s32(frame.local(12)));
}

void gather_box(std::uint8_t* rdram, guest_context* ctx, std::int32_t pool_slot, const velm_collision_box_data& box,
                const velm_collision_box_slot& slot) {
    const GuestMemory mem{rdram};
    const velm_object_record record{mem, object_record_address(pool_slot)};
    const GuestStackFrame frame(ctx, game::section00::kMatrixBytes);
    const std::uint32_t matrix = frame.local(0);
    for (std::int32_t f = 0; f < velm_collision_box_slot::kFaces; ++f) {
        const std::uint32_t selectors = kCollisionBoxFaceTable + 12u * static_cast<std::uint32_t>(f);
        WorldPoint corner[kCorners];
        for (std::int32_t j = 0; j < kCorners; ++j) {
            const auto value = [&](std::int32_t axis) {
                return static_cast<float>(std::int16_t{box.coordinate[mem.s8(selectors + 3u * j + axis)]});
            };
            corner[j] = {value(kAxisX), value(kAxisY), value(kAxisZ)};
        }
        build_box_matrix(rdram, ctx, matrix, record);
        for (WorldPoint& p : corner) {
            p = transform(rdram, ctx, matrix, p);
        }
        const velm_collision_box_face face = slot.face[f];
        store_plane(rdram, ctx, corner, face);
        for (std::int32_t j = 0; j < kCorners; ++j) {
            face.corner[j].axis[kAxisX] = corner[j].x;
            face.corner[j].axis[kAxisY] = corner[j].y;
            face.corner[j].axis[kAxisZ] = corner[j].z;
        }
        slot.owner = static_cast<std::int16_t>(pool_slot);
    }
}

float snapped(const GuestMemory& mem, float v) {
    const std::int32_t whole = guest_trunc_w(static_cast<double>(v) + mem.f64(kCollisionBoxSnapOffset));
    return static_cast<float>(kSnapStep * guest_quotient(whole, kSnapStep));
}

bool point_in_face(std::uint8_t* rdram, guest_context* ctx, float px, float pz, const velm_collision_box_face& face) {
    GuestCall call{rdram, ctx};
    call.f12(px).f14(pz);
    for (std::uint32_t j = 0; j < kCorners; ++j) {
        call.arg_float_bits(face.corner[j].axis[kAxisX]).arg_float_bits(face.corner[j].axis[kAxisZ]);
    }
    // The kernel's quad tests: inside lies where every edge product is at most 0 for corners that
    // run counter-clockwise seen from above, the order of a face whose normal points up.
    return call.call(face.normal_y > 0.0f ? velm_point_in_quad_xz_nonpositive : velm_point_in_quad_xz_nonnegative)
               .v0() != 0;
}

struct Surface {
    bool found = false;
    float height = 0.0f;
    std::uint32_t face = 0;
    std::int32_t owner = 0;
};

void write_surface(const GuestMemory& mem, std::uint32_t address, const Surface& surface, float none) {
    const velm_collision_box_surface out{mem, address};
    if (!surface.found) {
        out.height = none;
        out.normal_x = 0.0f;
        out.normal_y = 1.0f;
        out.normal_z = 0.0f;
        out.plane_constant = none;
        return;
    }
    const velm_collision_box_face face{mem, surface.face};
    out.height = surface.height;
    out.normal_x = face.normal_x;
    out.normal_y = face.normal_y;
    out.normal_z = face.normal_z;
    out.plane_constant = face.plane_constant;
    out.owner = surface.owner;
}

void take_surface(const GuestMemory& mem, const velm_collision_box_surface& surface, const velm_collision_hit& hit) {
    hit.height = surface.height;
    hit.normal_x = surface.normal_x;
    hit.normal_y = surface.normal_y;
    hit.normal_z = surface.normal_z;
    hit.plane_constant = surface.plane_constant;
    hit.owner = surface.owner;
    const velm_object_work work{mem, velm_object_record{mem, object_record_address(surface.owner)}.work};
    if ((velm_object_kind{mem, object_kind_address(work.kind)}.collision_box_flags & kBoxKeepsSurfaceCode) == 0) {
        hit.attribute = 0;
    }
}

}  // namespace

void velm_collision_boxes_gather(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_object_record reference{mem, args.u32(0)};
    const std::uint32_t mode = args.u32(1);
    for (std::int32_t s = 0; s < kCollisionBoxSlotCount; ++s) {
        velm_collision_box_slot{mem, collision_box_slot_address(s)}.owner = 0;
    }
    std::int32_t gathered = 0;
    for (std::int32_t i = kFirstWorldObjectSlot; i < kPoolSlots && gathered < kCollisionBoxSlotCount; ++i) {
        const velm_object_record record{mem, object_record_address(i)};
        const std::uint32_t data = box_data_of(mem, record, mode);
        if (data == 0) {
            continue;
        }
        const velm_collision_box_data box{mem, data};
        if (!within_reach(record, box, reference)) {
            continue;
        }
        gather_box(rdram, ctx, i, box, velm_collision_box_slot{mem, collision_box_slot_address(gathered)});
        ++gathered;
    }
}

void velm_collision_boxes_query(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const float px = snapped(mem, args.f12());
    const float y = args.f14();
    const float pz = snapped(mem, args.float_bits(2));
    Surface floor;
    Surface ceiling;
    for (std::int32_t s = 0; s < kCollisionBoxSlotCount; ++s) {
        const velm_collision_box_slot slot{mem, collision_box_slot_address(s)};
        if (slot.owner == 0) {
            continue;
        }
        for (std::int32_t f = 0; f < velm_collision_box_slot::kFaces; ++f) {
            const velm_collision_box_face face = slot.face[f];
            if (face.normal_y == 0.0f || !point_in_face(rdram, ctx, px, pz, face)) {
                continue;
            }
            const float h = GuestCall{rdram, ctx}
                                .f12(px)
                                .f14(pz)
                                .arg_float_bits(face.normal_x)
                                .arg_float_bits(face.normal_y)
                                .arg_float_bits(face.normal_z)
                                .arg_float_bits(face.plane_constant)
                                .call(velm_plane_height_at)
                                .f0();
            const Surface found{true, h, face.address(), slot.owner};
            if (y >= h) {
                if (!floor.found || h > floor.height) {
                    floor = found;
                }
            } else if (!ceiling.found || h < ceiling.height) {
                ceiling = found;
            }
        }
    }
    write_surface(mem, kCollisionBoxFloor, floor, collision::kNoGround);
    write_surface(mem, kCollisionBoxCeiling, ceiling, collision::kNoCeiling);
}

void velm_collision_boxes_merge(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    const velm_collision_box_surface floor{mem, kCollisionBoxFloor};
    const velm_collision_box_surface ceiling{mem, kCollisionBoxCeiling};
    const velm_collision_hit ground{mem, collision::kGroundResult};
    const velm_collision_hit above{mem, collision::kCeilingResult};
    if (floor.height != collision::kNoGround && floor.height >= ground.height) {
        take_surface(mem, floor, ground);
    }
    if (ceiling.height != collision::kNoCeiling && ceiling.height <= above.height) {
        take_surface(mem, ceiling, above);
    }
    const bool enclosed = (mem.u32(collision::kStatus) & 1u) != 0;
    if (!enclosed && (ground.normal_y < 0.0f || above.normal_y > 0.0f)) {
        mem.set_s32(collision::kStatus, collision::kReversedSurface);
    }
}
