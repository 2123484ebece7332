// The contact pass. Every predicate asks that the object has no contact yet this tick, so each
// object keeps the first contact the pass finds; only the player's scan may go on past a touch.
// Hit-shape lists may come from mods' patches of the game's data: an entry of a type the game does
// not know ends the list (the game would test it again forever), and an entry whose node the
// model lacks is skipped (the game would read its matrix from address 0).
#include "game/section03/contact_detection.h"

#include "game/section00/addresses.h"
#include "game/section00/matrix.h"
#include "game/section00/model_instance.h"
#include "game/section00/model_properties.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/pickup_states.h"
#include "game/section03/player_records.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/world_globals.h"
#include "osemu/errors.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

using namespace game::section03;
using game::section00::kProgressWord;

namespace {

using namespace game::section03::contact_scratch;
// While nonzero the player cannot touch objects of kind 321.
constexpr std::int16_t kKind321 = 321;

// Pickups and objects of slots up to this one give their kind of contact type; later slots none.
constexpr std::int32_t kLastTypedObjectSlot = 229;
// The projectile that can hit pickups.
constexpr std::int16_t kPickupHittingProjectile = 105;
// The slot ranges the game scans, one short of the pools' ends where it stops early.
constexpr std::int32_t kProjectileScanEnd = 29;
constexpr std::int32_t kProjectileTargetScanEnd = 599;
constexpr std::int32_t kObjectScanEnd = 599;

struct ProjectileType {
    std::int16_t first_kind, last_kind, type;
};
constexpr std::array<ProjectileType, 14> kProjectileTypes{{
    {82, 83, 2},
    {84, 85, 3},
    {86, 87, 4},
    {88, 89, 5},
    {90, 90, 6},
    {91, 92, 7},
    {93, 94, 8},
    {95, 96, 9},
    {97, 98, 10},
    {99, 100, 11},
    {101, 102, 12},
    {103, 104, 13},
    {105, 106, 14},
    {107, 108, 15},
}};

bool is_pickup_kind(std::int16_t kind) { return kind >= kFirstPickupKind && kind <= kLastPickupKind; }

std::int32_t slot_of(std::uint32_t record) {
    return guest_quotient(static_cast<std::int32_t>(record - kObjectRecords),
                          static_cast<std::int32_t>(kObjectRecordSize));
}

velm_object_work work_of(const GuestMemory& mem, std::uint32_t record) {
    return velm_object_work{mem, velm_object_record::work_at(mem, record)};
}

// The type the other party gives a contact, by its slot and kind; none for the slots that give
// none.
std::optional<std::int16_t> contact_type_of(const GuestMemory& mem, std::uint32_t record) {
    const std::int32_t slot = slot_of(record);
    const std::int16_t kind = work_of(mem, record).kind;
    if (slot == kPlayerSlot) {
        return contact_type::kPlayer;
    }
    if (slot >= kFirstWorldObjectSlot && slot <= kLastTypedObjectSlot) {
        return is_pickup_kind(kind) ? contact_type::kPickup : contact_type::kObject;
    }
    if (slot >= kProjectileSlotsBegin && slot < kProjectileSlotsEnd) {
        for (const ProjectileType& t : kProjectileTypes) {
            if (kind >= t.first_kind && kind <= t.last_kind) {
                return t.type;
            }
        }
    }
    return std::nullopt;
}

template <typename... Args>
[[noreturn]] void hit_shapes_fatal(const char* format, Args... args) {
    char message[160];
    std::snprintf(message, sizeof message, format, args...);
    osemu::fatal_exit(message, osemu::kFatalErrorStatus);
}

std::uint32_t hit_shapes_of(const GuestMemory& mem, std::uint32_t record) {
    const velm_object_record object{mem, record};
    const std::int16_t entry = velm_object_work{mem, object.work}.collision_box;
    if (entry == kNoHitShapeEntry) {
        return kDefaultHitShapes;
    }
    // An object that names an entry of a hit-shape list it does not have (its description, which a
    // mod may patch, gave none) would read through address 0, which stops the console.
    const std::uint32_t resources = object.list(kHitShapeResources);
    if (resources == 0) {
        hit_shapes_fatal(
            "velm_object_hit_test: the object at 0x%08X names hit-shape entry %d but has no hit-shape list", record,
            entry);
    }
    const auto asset = static_cast<std::uint16_t>(mem.s16(resources + 2u * static_cast<std::uint16_t>(entry)));
    if (asset >= game::section00::kAssetRecordCount) {
        hit_shapes_fatal(
            "velm_object_hit_test: hit-shape entry %d of the object at 0x%08X names asset %u, past the "
            "asset table",
            entry, record, static_cast<unsigned>(asset));
    }
    return game::section00::asset_records(mem)[asset].data + 4;
}

float scale_factor(const velm_object_record& object) {
    return ((object.scale_x + object.scale_y) + object.scale_z) / 3.0f;
}

struct Sphere {
    float x, y, z, radius;
};

// The entry's sphere in the world, or none when its node is missing from the object's model.
std::optional<Sphere> entry_sphere(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record,
                                   const velm_hit_sphere& entry) {
    const GuestMemory mem{rdram};
    const velm_object_record object{mem, record};
    std::uint32_t matrix = object.matrix();
    float x = entry.x;
    float y = entry.y;
    float z = entry.z;
    if (entry.node != velm_hit_sphere::kNoNode) {
        const std::uint32_t node = GuestCall{rdram, ctx}
                                       .arg(object.part_handle(0))
                                       .arg(static_cast<std::int32_t>(entry.node))
                                       .call(velm_model_find_node)
                                       .v0();
        if (node == 0) {
            return std::nullopt;
        }
        matrix = game::section00::velm_model_node{mem, node}.matrix();
        x = entry.node_x;
        y = entry.node_y;
        z = entry.node_z;
    }
    const GuestStackFrame frame(ctx, 12);
    GuestCall{rdram, ctx}
        .arg(matrix)
        .arg_float_bits(x)
        .arg_float_bits(y)
        .arg_float_bits(z)
        .arg(frame.local(0))
        .arg(frame.local(4))
        .arg(frame.local(8))
        .call(velm_mtxf_transform_point);
    return Sphere{mem.f32(frame.local(0)), mem.f32(frame.local(4)), mem.f32(frame.local(8)),
                  static_cast<float>(entry.radius) * scale_factor(object)};
}

bool overlap(std::uint8_t* rdram, guest_context* ctx, const Sphere& a, const Sphere& b) {
    return GuestCall{rdram, ctx}
               .f12(a.x)
               .f14(a.y)
               .arg_float_bits(a.z)
               .arg_float_bits(a.radius)
               .arg_float_bits(b.x)
               .arg_float_bits(b.y)
               .arg_float_bits(b.z)
               .arg_float_bits(b.radius)
               .call(velm_sphere_overlap)
               .v0() != 0;
}

// The step past an entry, or none when the entry ends the list.
std::optional<std::uint32_t> entry_size(std::int16_t type) {
    if (type == velm_hit_sphere::kSphere) {
        return velm_hit_sphere::kSize;
    }
    if (type == velm_hit_sphere::kSkipped) {
        return velm_hit_sphere::kSkippedSize;
    }
    return std::nullopt;
}

Sphere bounding_sphere(const GuestMemory& mem, std::uint32_t record) {
    const velm_object_record object{mem, record};
    const velm_hit_shape_list list{mem, hit_shapes_of(mem, record)};
    return Sphere{object.x + static_cast<float>(list.centre_x), object.y + static_cast<float>(list.centre_y),
                  object.z + static_cast<float>(list.centre_z), static_cast<float>(list.radius) * scale_factor(object)};
}

bool live(const GuestMemory& mem, std::uint32_t record) {
    return velm_object_record::state_at(mem, record) != velm_object_record::kFree;
}

bool predicate(std::uint8_t* rdram, guest_context* ctx, guest_func test, std::uint32_t record) {
    return GuestCall{rdram, ctx}.arg(record).call(test).v0() != 0;
}

bool touch(std::uint8_t* rdram, guest_context* ctx, std::uint32_t x, std::uint32_t y) {
    return GuestCall{rdram, ctx}.arg(x).arg(y).call(velm_s3_801DCDF0).v0() != 0;
}

float angle_of(std::uint8_t* rdram, guest_context* ctx, guest_func atan, float a, float b) {
    return GuestCall{rdram, ctx}.f12(a).f14(b).call(atan).f0();
}

float reversed(std::uint8_t* rdram, guest_context* ctx, float angle) {
    return GuestCall{rdram, ctx}.f12(angle).f14(180.0f).call(velm_angle_add_wrap360).f0();
}

}  // namespace

void velm_sphere_overlap(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const float dx = args.f12() - args.float_bits(4);
    const float dy = args.f14() - args.float_bits(5);
    const float dz = args.float_bits(2) - args.float_bits(6);
    const float reach = args.float_bits(3) + args.float_bits(7);
    guest_return(ctx, (dx * dx + dy * dy) + dz * dz <= reach * reach ? 1 : 0);
}

void velm_hit_sphere_test_list(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t record_a = mem.u32(kScratchRecordA);
    const std::uint32_t record_b = mem.u32(kScratchRecordB);
    const std::optional<Sphere> a = entry_sphere(rdram, ctx, record_a, velm_hit_sphere{mem, mem.u32(kScratchCursorA)});
    if (!a) {
        guest_return(ctx, 0);
        return;
    }
    mem.set_u32(kScratchCursorB, hit_shapes_of(mem, record_b) + velm_hit_shape_list::kSize);
    mem.set_s32(kScratchEntryB, 0);
    for (;;) {
        const velm_hit_sphere entry{mem, mem.u32(kScratchCursorB)};
        const std::optional<std::uint32_t> size = entry_size(entry.type);
        if (!size) {
            break;
        }
        if (entry.type == velm_hit_sphere::kSphere) {
            const std::optional<Sphere> b = entry_sphere(rdram, ctx, record_b, entry);
            if (b && overlap(rdram, ctx, *a, *b)) {
                guest_return(ctx, 1);
                return;
            }
        }
        mem.set_u32(kScratchCursorB, entry.address() + *size);
        mem.set_s32(kScratchEntryB, mem.s32(kScratchEntryB) + 1);
    }
    guest_return(ctx, 0);
}

void velm_object_hit_test(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const std::uint32_t record_a = args.u32(0);
    const std::uint32_t record_b = args.u32(1);
    const std::uint32_t out_a = args.u32(2);
    const std::uint32_t out_b = args.u32(3);
    mem.set_u32(kScratchRecordA, record_a);
    mem.set_u32(kScratchRecordB, record_b);
    mem.set_u32(kScratchWorkA, velm_object_record{mem, record_a}.work);
    mem.set_u32(kScratchWorkB, velm_object_record{mem, record_b}.work);
    if (velm_object_record{mem, record_a}.matrix_valid == 0 || velm_object_record{mem, record_b}.matrix_valid == 0 ||
        !overlap(rdram, ctx, bounding_sphere(mem, record_a), bounding_sphere(mem, record_b))) {
        guest_return(ctx, 0);
        return;
    }
    mem.set_s32(kScratchEntryA, 0);
    mem.set_u32(kScratchCursorA, hit_shapes_of(mem, record_a) + velm_hit_shape_list::kSize);
    for (;;) {
        const velm_hit_sphere entry{mem, mem.u32(kScratchCursorA)};
        const std::optional<std::uint32_t> size = entry_size(entry.type);
        if (!size) {
            break;
        }
        if (entry.type == velm_hit_sphere::kSphere && GuestCall{rdram, ctx}.call(velm_hit_sphere_test_list).v0() != 0) {
            mem.set_s32(out_a, mem.s32(kScratchEntryA));
            mem.set_s32(out_b, mem.s32(kScratchEntryB));
            guest_return(ctx, 1);
            return;
        }
        mem.set_u32(kScratchCursorA, entry.address() + *size);
        mem.set_s32(kScratchEntryA, mem.s32(kScratchEntryA) + 1);
    }
    guest_return(ctx, 0);
}

void velm_contacts_clear(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    mem.set_s32(kProgressWord, kStepContactsCleared);
    const auto clear = [&](std::int32_t first, std::int32_t last) {
        for (std::int32_t slot = first; slot <= last; ++slot) {
            const std::uint32_t object = object_record_address(slot);
            if (live(mem, object)) {
                work_of(mem, object).contact_slot = kNoContact;
            }
        }
    };
    clear(1, 4);
    clear(kFirstWorldObjectSlot, kLastWorldObjectSlot);
    clear(kProjectileSlotsBegin, kProjectileSlotsEnd - 1);
}

void velm_contact_can_start(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t object = GuestArgs{rdram, ctx}.u32(0);
    bool can = false;
    if (live(mem, object)) {
        const velm_object_work work = work_of(mem, object);
        can = work.hit_flash == 1 && work.contact_slot == kNoContact;
    }
    guest_return(ctx, can ? 1 : 0);
}

void velm_contact_player_can_touch(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t object = GuestArgs{rdram, ctx}.u32(0);
    bool can = false;
    if (live(mem, object)) {
        const velm_object_work work = work_of(mem, object);
        can = !(work.kind == kKind321 && mem.u8(kKind321Untouchable) != 0) && work.hit_flash > 0 &&
              work.contact_slot == kNoContact && work.flag_db == 0 && work.grow_mode == 0;
    }
    guest_return(ctx, can ? 1 : 0);
}

void velm_contact_projectile_can_hit(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t object = GuestArgs{rdram, ctx}.u32(0);
    bool can = false;
    if (live(mem, object)) {
        const velm_object_work work = work_of(mem, object);
        can = work.hit_flash > 0 && work.contact_slot == kNoContact && work.flag_dc == 0 && work.grow_mode == 0;
    }
    guest_return(ctx, can ? 1 : 0);
}

void velm_contact_object_ready(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t object = GuestArgs{rdram, ctx}.u32(0);
    bool ready = false;
    if (live(mem, object)) {
        const velm_object_work work = work_of(mem, object);
        ready = work.hit_flash > 0 && work.contact_slot == kNoContact;
    }
    guest_return(ctx, ready ? 1 : 0);
}

void velm_contact_object_pair_ok(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const std::uint32_t i = args.u32(0);
    const std::uint32_t j = args.u32(1);
    bool ok = false;
    if (live(mem, j)) {
        const velm_object_work work = work_of(mem, j);
        ok = work.hit_flash > 0 && work.contact_slot == kNoContact;
        const velm_object_work own = work_of(mem, i);
        const std::int32_t slot = slot_of(j);
        for (std::int32_t k = 0; ok && k < velm_object_work::kLinks; ++k) {
            ok = own.group[k] != slot;
        }
    }
    guest_return(ctx, ok ? 1 : 0);
}

void velm_s3_801DCDF0(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const std::uint32_t x = args.u32(0);
    const std::uint32_t y = args.u32(1);
    const GuestStackFrame frame(ctx, 8);
    const std::uint32_t entry_x = frame.local(0);
    const std::uint32_t entry_y = frame.local(4);
    if (GuestCall{rdram, ctx}.arg(x).arg(y).arg(entry_x).arg(entry_y).call(velm_object_hit_test).v0() == 0) {
        guest_return(ctx, 0);
        return;
    }
    const velm_object_record record_x{mem, x};
    const velm_object_record record_y{mem, y};
    const velm_object_work work_x{mem, record_x.work};
    const velm_object_work work_y{mem, record_y.work};
    work_x.contact_slot = static_cast<std::int16_t>(slot_of(y));
    work_y.contact_slot = static_cast<std::int16_t>(slot_of(x));
    work_x.field_e0 = static_cast<std::int16_t>(mem.s32(entry_x));
    work_x.field_e2 = static_cast<std::int16_t>(mem.s32(entry_y));
    work_y.field_e0 = static_cast<std::int16_t>(mem.s32(entry_y));
    work_y.field_e2 = static_cast<std::int16_t>(mem.s32(entry_x));
    const float dx = record_y.x - record_x.x;
    const float dy = record_y.y - record_x.y;
    const float dz = record_y.z - record_x.z;
    work_x.angle = angle_of(rdram, ctx, velm_atan2_deg_reverse, dy, dz);
    work_x.contact_direction = angle_of(rdram, ctx, velm_atan2_deg360, dx, dz);
    work_x.contact_angle_z = angle_of(rdram, ctx, velm_atan2_deg_reverse_minus90, dx, dy);
    work_y.angle = reversed(rdram, ctx, work_x.angle);
    work_y.contact_direction = reversed(rdram, ctx, work_x.contact_direction);
    work_y.contact_angle_z = reversed(rdram, ctx, work_x.contact_angle_z);
    if (const auto type = contact_type_of(mem, x)) {
        work_y.contact_type = *type;
    }
    if (const auto type = contact_type_of(mem, y)) {
        work_x.contact_type = *type;
    }
    guest_return(ctx, 1);
}

void velm_contacts_detect(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_s32(kProgressWord, kStepContactsDetect);
    const std::uint32_t player = mem.u32(kPlayerObject);
    if (predicate(rdram, ctx, velm_contact_can_start, player)) {
        for (std::int32_t slot = kFirstWorldObjectSlot; slot <= kLastWorldObjectSlot; ++slot) {
            const std::uint32_t object = object_record_address(slot);
            if (predicate(rdram, ctx, velm_contact_player_can_touch, object) && touch(rdram, ctx, player, object) &&
                velm_object_kind{mem, object_kind_address(work_of(mem, object).kind)}.player_scan_continues != 1) {
                break;
            }
        }
    }
    for (std::int32_t p = kProjectileSlotsBegin; p < kProjectileScanEnd; ++p) {
        const std::uint32_t projectile = object_record_address(p);
        if (!predicate(rdram, ctx, velm_contact_can_start, projectile)) {
            continue;
        }
        for (std::int32_t slot = kFirstWorldObjectSlot; slot < kProjectileTargetScanEnd; ++slot) {
            const std::uint32_t object = object_record_address(slot);
            if (predicate(rdram, ctx, velm_contact_projectile_can_hit, object) &&
                (work_of(mem, projectile).kind == kPickupHittingProjectile ||
                 !is_pickup_kind(work_of(mem, object).kind)) &&
                touch(rdram, ctx, projectile, object)) {
                break;
            }
        }
    }
    for (std::int32_t i = kFirstWorldObjectSlot; i < kObjectScanEnd; ++i) {
        const std::uint32_t first = object_record_address(i);
        if (!predicate(rdram, ctx, velm_contact_object_ready, first)) {
            continue;
        }
        for (std::int32_t j = i + 1; j <= kLastWorldObjectSlot; ++j) {
            const std::uint32_t second = object_record_address(j);
            if (GuestCall{rdram, ctx}.arg(first).arg(second).call(velm_contact_object_pair_ok).v0() != 0 &&
                touch(rdram, ctx, first, second)) {
                break;
            }
        }
    }
}
