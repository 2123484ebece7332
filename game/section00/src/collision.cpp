// The collision mesh query and the plane and polygon tests. The query runs on a 5-unit grid
// rounded toward zero, tests only the triangles of one cell, and keeps of equal heights the
// first triangle in the cell's list.
#include "game/section00/collision.h"

#include "game/section00/game_modes.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_record.h"
#include "runtime/sections.h"

#include <bit>

using namespace game::section00;
using namespace game::section00::collision;

namespace {

constexpr std::int32_t kSnapStep = 5;
constexpr std::int32_t kNoTriangle = -1;

struct velm_collision_mesh : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::int32_t> min_x{this, 0x00};
    GuestField<std::int32_t> min_z{this, 0x04};
    GuestField<std::int32_t> max_x{this, 0x08};
    GuestField<std::int32_t> max_z{this, 0x0C};
    GuestField<std::uint32_t> triangles{this, 0x10};
    GuestField<std::uint32_t> lists{this, 0x14};
    GuestField<std::uint32_t> cell_heads{this, 0x18};
};

struct velm_collision_triangle : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestArrayField<float, 6> corner{this, 0x00};  // x1, z1, x2, z2, x3, z3
    GuestField<float> a{this, 0x18};
    GuestField<float> b{this, 0x1C};
    GuestField<float> c{this, 0x20};
    GuestField<float> d{this, 0x24};
    GuestField<std::uint32_t> attribute{this, 0x28};
};

double edge_product(double xa, double za, double xb, double zb, double px, double pz) {
    return (xb - xa) * (pz - za) - (zb - za) * (px - xa);
}

// The 5-unit grid coordinate of x: rounded toward zero, never of the opposite sign.
std::int32_t snap(const GuestMemory& mem, double v, std::uint32_t add_positive, std::uint32_t subtract_negative) {
    const double biased = v >= 0.0 ? v + mem.f64(add_positive) : v - mem.f64(subtract_negative);
    return kSnapStep * guest_quotient(guest_trunc_w(biased), kSnapStep);
}

bool outside_triangle(std::uint8_t* rdram, guest_context* ctx, double px, double pz, std::int32_t orientation,
                      const velm_collision_triangle& triangle) {
    GuestCall call{rdram, ctx};
    call.d12(px).d14(pz).arg(orientation);
    for (unsigned i = 0; i < 6; ++i) {
        call.arg_double_bits(triangle.corner[i]);
    }
    return call.call(velm_point_outside_triangle_xz).v0() != 0;
}

float plane_height(std::uint8_t* rdram, guest_context* ctx, float x, float z, const velm_collision_triangle& t) {
    return GuestCall{rdram, ctx}
        .f12(x)
        .f14(z)
        .arg_float_bits(t.a)
        .arg_float_bits(t.b)
        .arg_float_bits(t.c)
        .arg_float_bits(t.d)
        .call(velm_plane_height_at)
        .f0();
}

void copy_plane(std::uint8_t* rdram, guest_context* ctx, std::uint32_t triangle, std::uint32_t result) {
    GuestCall{rdram, ctx}.arg(triangle).arg(result).call(velm_collision_copy_plane);
}

void point_in_quad(std::uint8_t* rdram, guest_context* ctx, bool outside_when_positive) {
    const GuestArgs args{rdram, ctx};
    const float px = args.f12();
    const float pz = args.f14();
    const float corners[8] = {args.float_bits(2), args.float_bits(3), args.float_bits(4), args.float_bits(5),
                              args.float_bits(6), args.float_bits(7), args.float_bits(8), args.float_bits(9)};
    for (unsigned i = 0; i < 4; ++i) {
        const unsigned j = (i + 1) % 4;
        const float e = (corners[2 * j] - corners[2 * i]) * (pz - corners[2 * i + 1]) -
                        (corners[2 * j + 1] - corners[2 * i + 1]) * (px - corners[2 * i]);
        const double product = e;
        if (outside_when_positive ? product > 0.0 : product < 0.0) {
            guest_return(ctx, 0);
            return;
        }
    }
    guest_return(ctx, 1);
}

}  // namespace

void velm_collision_set_mesh(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::int32_t table = args.s32(0);
    if (table == -1) {
        mem.set_u32(kCurrentMesh, 0);
        return;
    }
    const std::uint32_t record = GuestCall{rdram, ctx}.arg(args.u32(0)).arg(args.u32(1)).call(velm_load_rom_item).v0();
    mem.set_u32(kCurrentMeshRecord, record);
    mem.set_u32(kCurrentMesh, mem.u32(kAssetRecords + kAssetRecordSize * record));
}

// The current-mesh word is cleared with the release: a later query must not read the freed block.
void velm_collision_release_mesh(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.u32(kCurrentMesh) == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(mem.u32(kCurrentMeshRecord)).call(velm_asset_release);
    mem.set_u32(kCurrentMesh, 0);
}

// z comes as a double in the stack slot pair after x and y.
constexpr unsigned kQueryZArgument = 4;

void velm_collision_query_height(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const double x = args.d12();
    const double y = args.d14();
    const double z = mem.f64(args.slot_address(kQueryZArgument));
    const std::int32_t xs = snap(mem, x, kSnapAddPositiveX, kSnapSubtractNegativeX);
    const std::int32_t zs = snap(mem, z, kSnapAddPositiveZ, kSnapSubtractNegativeZ);

    const std::uint32_t mesh_address = mem.u32(kCurrentMesh);
    if (mesh_address == 0) {
        GuestCall{rdram, ctx}.call(velm_collision_reset_no_mesh);
        return;
    }
    const velm_collision_mesh mesh{mem, mesh_address};
    if (xs < mesh.min_x || zs < mesh.min_z || xs >= mesh.max_x || zs >= mesh.max_z) {
        GuestCall{rdram, ctx}.call(velm_collision_reset_ground);
        GuestCall{rdram, ctx}.call(velm_collision_reset_ceiling);
        mem.set_s32(kStatus, kOutsideGrid);
        return;
    }

    const double cells_per_unit = mem.f64(kCellsPerUnit);
    const std::int32_t cz = guest_trunc_w(static_cast<double>(zs - mesh.min_z) * cells_per_unit);
    const std::int32_t cx = guest_trunc_w(static_cast<double>(xs - mesh.min_x) * cells_per_unit);
    const auto row =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(mesh.max_x - mesh.min_x) * static_cast<std::uint32_t>(cz));
    const std::int32_t cell = guest_trunc_w(static_cast<double>(row) * cells_per_unit + static_cast<double>(cx));

    double best_ground = mem.f64(kStartBestGround);
    double best_ceiling = mem.f64(kStartBestCeiling);
    std::int32_t ground = kNoTriangle;
    std::int32_t ceiling = kNoTriangle;
    const std::uint32_t lists = mesh_address + mesh.lists;
    const std::uint32_t triangles = mesh_address + mesh.triangles;
    std::uint16_t index = mem.u16(mesh_address + mesh.cell_heads + 2 * static_cast<std::uint32_t>(cell));
    for (std::uint16_t t; (t = mem.u16(lists + 2u * index)) != kListEnd; ++index) {
        const velm_collision_triangle triangle{mem, triangles + kTriangleSize * t};
        if (outside_triangle(rdram, ctx, xs, zs, guest_trunc_w(triangle.b), triangle)) {
            continue;
        }
        const double h = plane_height(rdram, ctx, static_cast<float>(xs), static_cast<float>(zs), triangle);
        if (h > y) {
            if (h < best_ceiling) {
                best_ceiling = h;
                ceiling = t;
            }
        } else if (h > best_ground) {
            best_ground = h;
            ground = t;
        }
    }

    const velm_collision_result ground_result{mem, kGroundResult};
    const velm_collision_result ceiling_result{mem, kCeilingResult};
    ground_result.height = static_cast<float>(best_ground);
    ceiling_result.height = static_cast<float>(best_ceiling);
    const bool has_ground = ground_result.height != kNoGround;
    const bool has_ceiling = ceiling_result.height != kNoCeiling;
    const std::uint32_t ground_triangle = triangles + kTriangleSize * static_cast<std::uint32_t>(ground);
    const std::uint32_t ceiling_triangle = triangles + kTriangleSize * static_cast<std::uint32_t>(ceiling);
    bool reversed = false;
    if (!has_ground) {
        GuestCall{rdram, ctx}.call(velm_collision_reset_ground);
    } else {
        copy_plane(rdram, ctx, ground_triangle, kGroundResult);
        reversed = velm_collision_triangle{mem, ground_triangle}.b < 0.0f;
    }
    if (!has_ceiling) {
        GuestCall{rdram, ctx}.call(velm_collision_reset_ceiling);
    } else {
        copy_plane(rdram, ctx, ceiling_triangle, kCeilingResult);
        reversed = reversed || velm_collision_triangle{mem, ceiling_triangle}.b > 0.0f;
    }
    mem.set_s32(kStatus, reversed ? kReversedSurface : kNormal);
}

void velm_collision_reset_ground(std::uint8_t* rdram, guest_context*) {
    velm_collision_result{GuestMemory{rdram}, kGroundResult}.set(kNoGround, 1.0f, kNoGround);
}

void velm_collision_reset_ceiling(std::uint8_t* rdram, guest_context*) {
    velm_collision_result{GuestMemory{rdram}, kCeilingResult}.set(kNoCeiling, -1.0f, kNoCeiling);
}

// Without a mesh everything stands on a flat floor at height 0.
void velm_collision_reset_no_mesh(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_s32(kStatus, kNormal);
    velm_collision_result{mem, kGroundResult}.set(0.0f, 1.0f, 0.0f);
    GuestCall{rdram, ctx}.call(velm_collision_reset_ceiling);
}

void velm_collision_copy_plane(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_collision_triangle triangle{mem, args.u32(0)};
    const velm_collision_result result{mem, args.u32(1)};
    result.normal_x = triangle.a;
    result.normal_y = triangle.b;
    result.normal_z = triangle.c;
    result.plane_constant = triangle.d;
    result.attribute = triangle.attribute;
    result.owner = -1;
}

void velm_plane_height_at(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const float x = args.f12();
    const float z = args.f14();
    const float a = args.float_bits(2);
    const float b = args.float_bits(3);
    const float c = args.float_bits(4);
    const float d = args.float_bits(5);
    if (b == 0.0f) {
        guest_return_f32(ctx, 0.0f);
        return;
    }
    guest_return_f32(ctx, ((-a * x - z * c) + d) / b);
}

void velm_plane_from_points(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const double x1 = args.d12();
    const double y1 = args.d14();
    const double z1 = args.double_bits(4);
    const double x2 = args.double_bits(6);
    const double y2 = args.double_bits(8);
    const double z2 = args.double_bits(10);
    const double x3 = args.double_bits(12);
    const double y3 = args.double_bits(14);
    const double z3 = args.double_bits(16);
    const double k = mem.f64(kPlaneFromPointsDivisor);
    const double nx = (y1 * (z2 - z3) + y2 * (z3 - z1) + y3 * (z1 - z2)) / k;
    const double ny = (z1 * (x2 - x3) + z2 * (x3 - x1) + z3 * (x1 - x2)) / k;
    const double nz = (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2)) / k;
    const double d = y1 * (x3 * z2 - x2 * z3) / k + x1 * (y2 * z3 - y3 * z2) / k + z1 * (x2 * y3 - x3 * y2) / k;
    const double values[4] = {nx, ny, nz, d};
    for (unsigned i = 0; i < 4; ++i) {
        mem.set_s32(args.u32(18 + i), guest_trunc_w(values[i]));
    }
}

// Two planes coincide when they give exactly the same heights at three points.
void velm_planes_coincide(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t first[4] = {std::bit_cast<std::uint32_t>(args.f12()), std::bit_cast<std::uint32_t>(args.f14()),
                                    args.u32(2), args.u32(3)};
    const std::uint32_t second[4] = {args.u32(4), args.u32(5), args.u32(6), args.u32(7)};
    const auto height = [&](const std::uint32_t(&plane)[4], float x, float z) {
        return GuestCall{rdram, ctx}
            .f12(x)
            .f14(z)
            .arg(plane[0])
            .arg(plane[1])
            .arg(plane[2])
            .arg(plane[3])
            .call(velm_plane_height_at)
            .f0();
    };
    constexpr float kProbes[3][2] = {{0.0f, 0.0f}, {100.0f, 100.0f}, {100.0f, 0.0f}};
    for (const auto& probe : kProbes) {
        if (height(first, probe[0], probe[1]) != height(second, probe[0], probe[1])) {
            guest_return(ctx, 0);
            return;
        }
    }
    guest_return(ctx, 1);
}

void velm_point_outside_triangle_xz(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const double px = args.d12();
    const double pz = args.d14();
    const std::int32_t orientation = args.s32(4);
    double v[6];
    for (unsigned i = 0; i < 6; ++i) {
        v[i] = args.double_bits(6 + 2 * i);
    }
    const double e1 = edge_product(v[0], v[1], v[2], v[3], px, pz);
    const double e2 = edge_product(v[2], v[3], v[4], v[5], px, pz);
    const double e3 = edge_product(v[4], v[5], v[0], v[1], px, pz);
    const bool inside = orientation < 0 ? (e1 >= 0.0 && e2 >= 0.0 && e3 >= 0.0) : (e1 <= 0.0 && e2 <= 0.0 && e3 <= 0.0);
    guest_return(ctx, inside ? 0 : 1);
}

void velm_point_in_quad_xz_nonpositive(std::uint8_t* rdram, guest_context* ctx) { point_in_quad(rdram, ctx, true); }

void velm_point_in_quad_xz_nonnegative(std::uint8_t* rdram, guest_context* ctx) { point_in_quad(rdram, ctx, false); }
