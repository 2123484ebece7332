// Object creation, groups and destruction. Links are pool slots (-1 empty) in the work blocks; a
// destroy leaves its children naming the freed slot as their parent, as the game does, but no link
// ever makes this code write into a record that has no work block.
#include "game/section03/object_creation.h"

#include "game/section00/game_heap.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/effect_creators.h"
#include "game/section03/object_pool.h"
#include "game/section03/pending.h"
#include "game/section03/pickup_states.h"
#include "game/section03/spawner.h"
#include "osemu/errors.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/spawner.h"
#include "world_steps.h"

#include <algorithm>
#include <array>
#include <cstdio>

using namespace game::section03;

namespace {

constexpr std::uint32_t kResourceTable = 0;
constexpr std::uint32_t kLastSoundSlot = 3;
constexpr std::uint32_t kFirstSharedSoundSlot = 2;
constexpr std::int32_t kDropRollRange = 100;
constexpr std::int32_t kRareDropBelow = 20;
// How many resources one description lists at most, by resource kind 1 to 4.
constexpr std::array<std::uint32_t, 5> kResourceCapacity{0, 4, 64, 64, 96};
constexpr std::uint32_t kCollisionBoxKind = 4;

velm_object_record record_of(GuestMemory mem, std::int32_t slot) { return {mem, object_record_address(slot)}; }

velm_object_work work_of(const velm_object_record& record) { return {record.memory(), record.work}; }

std::int16_t slot_of(const velm_object_record& record) {
    return static_cast<std::int16_t>(guest_div(static_cast<std::int32_t>(record.address() - kObjectRecords),
                                               static_cast<std::int32_t>(kObjectRecordSize))
                                         .lo);
}

// A stale link may name a slot that was released since: it has no work block to write into.
bool has_work(GuestMemory mem, std::int32_t slot) { return record_of(mem, slot).work != 0; }

bool group_contains(const velm_object_work& work, std::int16_t slot) {
    for (std::int32_t k = 0; k < velm_object_work::kLinks; ++k) {
        if (work.group[k] == slot) {
            return true;
        }
    }
    return false;
}

// Into the first empty entry; a full list keeps what it has.
void group_add(const velm_object_work& work, std::int16_t slot) {
    for (std::int32_t k = 0; k < velm_object_work::kLinks; ++k) {
        if (work.group[k] == kNoSlot) {
            work.group[k] = slot;
            return;
        }
    }
}

// The creation position: whole units, wrapped to 16 bits.
std::int16_t whole_units(float v) { return static_cast<std::int16_t>(guest_trunc_w(v)); }

struct Placement {
    float x;
    float y;
    float z;
    float heading;
};

void place(const velm_object_record& record, const velm_object_work& work, const Placement& at) {
    const std::int16_t x = whole_units(at.x);
    const std::int16_t y = whole_units(at.y);
    const std::int16_t z = whole_units(at.z);
    work.home_x = x;
    record.x = static_cast<float>(x);
    work.home_y = y;
    record.y = static_cast<float>(y);
    work.home_z = z;
    record.z = static_cast<float>(z);
    record.rotation_y = at.heading;
}

void copy_kind_values(GuestMemory mem, const velm_object_work& work) {
    const velm_object_kind kind{mem, object_kind_address(work.kind)};
    work.hit_points = kind.hit_points;
    work.kind_value_d2 = kind.value_28;
    work.hit_flash = 0;
    work.kind_value_e4 = kind.value_29;
    if (work.hit_points != 0) {
        work.hit_flash = 1;
    }
    work.shadow = kind.shadow;
    work.shadow_size = static_cast<float>(kind.shadow_size.get()) / 10.0f;
    const std::uint8_t flags = kind.flags;
    if ((flags & 0x01) != 0) {
        work.flag_db = 1;
    }
    if ((flags & 0x02) != 0) {
        work.flag_dc = 1;
    }
    if ((flags & 0x04) != 0) {
        work.not_solid_for_player = 1;
    }
    if ((flags & 0x08) != 0) {
        work.not_solid_for_projectiles = 1;
    }
}

// A fresh work block for the record, or false when the heap has none left: the record stays free
// and nothing is written through address 0.
bool attach_work_block(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record) {
    const std::uint32_t work = GuestCall{rdram, ctx}.arg(kObjectWorkSize).call(velm_heap_alloc).v0();
    record.work = work;
    if (work == 0) {
        char text[120];
        std::snprintf(text, sizeof text, "Game heap exhausted: no work block for an object in slot %d",
                      slot_of(record));
        std::fprintf(stderr, "%s\n", text);
        osemu::append_fatal_log(text);
        return false;
    }
    GuestCall{rdram, ctx}.arg(work).call(velm_object_work_init);
    return true;
}

// The work block, the description, the main model and the active state every creator gives.
std::uint32_t build_object(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record,
                           std::uint32_t description) {
    const std::uint32_t next = GuestCall{rdram, ctx}.arg(record.address()).arg(description).call(velm_s3_801E662C).v0();
    GuestCall{rdram, ctx}.arg(record.address()).arg(0).arg(0).call(velm_object_part_create_model);
    return next;
}

void stop_shared_sounds(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record) {
    for (std::uint32_t slot = kFirstSharedSoundSlot; slot <= kLastSoundSlot; ++slot) {
        GuestCall{rdram, ctx}.arg(record.address()).arg(slot).call(velm_object_stop_sound);
    }
}

void report_unended_description(const char* what, std::uint32_t list) {
    char text[140];
    std::snprintf(text, sizeof text, "Object %s at 0x%08X has no end within %u halfwords: read no further", what, list,
                  object_description::kHalfwordLimit);
    std::fprintf(stderr, "%s\n", text);
    osemu::append_fatal_log(text);
}

// The objects of a group list; a list without its end counts as too long for a group.
std::int32_t count_objects(GuestMemory mem, std::uint32_t list) {
    std::int32_t n = 0;
    std::uint32_t at = list;
    for (std::uint32_t read = 0; read < object_description::kHalfwordLimit; ++read, at += 2) {
        const std::uint16_t value = mem.u16(at);
        if (value == object_description::kListEnd) {
            return n;
        }
        if (value == object_description::kObject) {
            ++n;
        }
    }
    report_unended_description("group list", list);
    return kMaxGroupObjects + 1;
}

std::uint32_t drop_list(std::uint8_t drop_class, std::int32_t roll) {
    const bool rare = roll < kRareDropBelow;
    switch (drop_class) {
        case 0:
            return rare ? kDropListA : kDropListB;
        case 1:
            return rare ? kDropListA : kDropListC;
        case 2:
            return rare ? kDropListD : kDropListA;
        case 4:
            return kDropListD;
        default:  // class 3 drops nothing, and so does any class the game does not define
            return 0;
    }
}

}  // namespace

void velm_objects_release_all(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::int32_t slot = kFirstWorldObjectSlot; slot < kPoolSlots; ++slot) {
        const velm_object_record record = record_of(mem, slot);
        if (record.state != velm_object_record::kFree) {
            release(rdram, ctx, record);
        }
    }
}

void velm_object_group_join(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_object_record a{mem, args.u32(0)};
    const velm_object_work a_work = work_of(a);
    const std::int16_t a_slot = slot_of(a);
    group_add(a_work, slot_of(velm_object_record{mem, args.u32(1)}));
    for (std::int32_t m = 0; m < velm_object_work::kLinks; ++m) {
        const std::int16_t member = a_work.group[m];
        if (member == kNoSlot || !has_work(mem, member)) {
            continue;
        }
        const velm_object_work member_work = work_of(record_of(mem, member));
        if (!group_contains(member_work, a_slot)) {
            group_add(member_work, a_slot);
        }
        for (std::int32_t c = 0; c < velm_object_work::kLinks; ++c) {
            const std::int16_t other = a_work.group[c];
            if (other != kNoSlot && c != m && !group_contains(member_work, other)) {
                group_add(member_work, other);
            }
        }
    }
}

void velm_object_leave_group(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record x{mem, GuestArgs{rdram, ctx}.u32(0)};
    const velm_object_work x_work = work_of(x);
    const std::int16_t x_slot = slot_of(x);
    for (std::int32_t m = 0; m < velm_object_work::kLinks; ++m) {
        const std::int16_t member = x_work.group[m];
        if (member == kNoSlot || !has_work(mem, member)) {
            continue;
        }
        const velm_object_work member_work = work_of(record_of(mem, member));
        for (std::int32_t k = 0; k < velm_object_work::kLinks; ++k) {
            if (member_work.group[k] == x_slot) {
                member_work.group[k] = kNoSlot;
                break;
            }
        }
    }
    for (std::int32_t k = 0; k < velm_object_work::kLinks; ++k) {
        x_work.group[k] = kNoSlot;
    }
}

void velm_s3_801E662C(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_object_record record{mem, args.u32(0)};
    std::array<std::uint32_t, 5> counts{};
    std::array<std::uint32_t, 5> numbers{};  // where each kind's resource numbers lie
    std::uint16_t kind = 0;
    const std::uint32_t start = args.u32(1);
    std::uint32_t at = start;
    for (;;) {
        if (at - start >= 2 * object_description::kHalfwordLimit) {
            report_unended_description("description", start);
            break;
        }
        const object_description::velm_description_command command{mem, at};
        const std::uint16_t value = command.command;
        if (value == object_description::kObjectEnd) {
            at += 2;
            break;
        }
        if (value == object_description::kObject) {
            kind = command.operand;
            at += 4;
        } else if (value >= object_description::kModels && value <= object_description::kCollisionBoxes) {
            const std::uint32_t j = value - object_description::kObject;
            const std::uint32_t n = command.operand;
            counts[j] = std::min(n, kResourceCapacity[j]);
            numbers[j] = at + 4;
            at += 4 + 2 * n;
        } else {
            at += 2;
        }
    }
    work_of(record).kind = static_cast<std::int16_t>(kind);
    for (std::uint32_t j = 1; j <= kCollisionBoxKind; ++j) {
        if (counts[j] == 0) {
            continue;
        }
        GuestCall{rdram, ctx}.arg(record.address()).arg(j).arg(counts[j]).call(velm_s0_8002E5D0);
        for (std::uint32_t i = 0; i < counts[j]; ++i) {
            GuestCall{rdram, ctx}
                .arg(record.address())
                .arg(j)
                .arg(i)
                .arg(kResourceTable)
                .arg(mem.u16(numbers[j] + 2 * i))
                .call(velm_s0_8002E214);
        }
    }
    if (counts[kCollisionBoxKind] != 0) {
        work_of(record).collision_box = 0;
    }
    guest_return(ctx, at);
}

void velm_object_create_group(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    std::uint32_t list = args.u32(0);
    const Placement at{args.float_bits(1), args.float_bits(2), args.float_bits(3), args.float_bits(4)};
    const std::int32_t n = count_objects(mem, list);

    std::array<std::int16_t, kMaxGroupObjects> slots;
    slots.fill(kNoSlot);
    std::int32_t found = 0;
    // A longer list would run past the slot array and the 15 links of each object.
    if (n <= kMaxGroupObjects) {
        for (std::int32_t slot = kFirstWorldObjectSlot; slot < kPoolSlots && found < n; ++slot) {
            if (record_of(mem, slot).state == velm_object_record::kFree) {
                slots[static_cast<std::size_t>(found++)] = static_cast<std::int16_t>(slot);
            }
        }
    }
    std::uint32_t leader = 0;
    if (n > 0 && found == n) {
        const std::int16_t spawn_point = velm_spawn_context{mem, kSpawnContext}.spawn_point;
        const bool grow_in = mem.u32(kSpawnFirstPass) == 0 && spawn_point != kNoSlot;
        std::int32_t created = 0;
        for (; created < n; ++created) {
            const velm_object_record record = record_of(mem, slots[static_cast<std::size_t>(created)]);
            if (!attach_work_block(rdram, ctx, record)) {
                break;
            }
            list = build_object(rdram, ctx, record, list);
            const velm_object_work work = work_of(record);
            if (grow_in) {
                work.grow_mode = kGrowIn;
                work.grow_scale = 0.0f;
            }
            record.state = velm_object_record::kActive;
            place(record, work, at);
            work.spawn_point = spawn_point;
            copy_kind_values(mem, work);
            if (created >= 1) {
                const velm_object_work leader_work = work_of(record_of(mem, slots[0]));
                work.parent = slots[0];
                leader_work.child[created - 1] = slots[static_cast<std::size_t>(created)];
                work.child_position = static_cast<std::int16_t>(created - 1);
            }
        }
        if (created == n) {
            for (std::int32_t i = 0; i < n; ++i) {
                const velm_object_work work = work_of(record_of(mem, slots[static_cast<std::size_t>(i)]));
                std::int32_t entry = 0;
                for (std::int32_t other = 0; other < n; ++other) {
                    if (other != i) {
                        work.group[entry++] = slots[static_cast<std::size_t>(other)];
                    }
                }
            }
            leader = object_record_address(slots[0]);
        } else {
            // Without the whole group nothing is created: the members made so far go again.
            for (std::int32_t i = 0; i < created; ++i) {
                release(rdram, ctx, record_of(mem, slots[static_cast<std::size_t>(i)]));
            }
        }
    }
    NativeHookSite site{ctx};
    site.v0 = leader;
    velm_native_spawn_note_failure(rdram, ctx);
    guest_return(ctx, leader);
}

void velm_object_create_child(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_object_record parent{mem, args.u32(0)};
    const std::int32_t k = args.s32(1);
    const std::uint32_t list = args.u32(2);
    const Placement at{args.float_bits(3), args.float_bits(4), args.float_bits(5), args.float_bits(6)};

    const std::int16_t p =
        static_cast<std::int16_t>(GuestCall{rdram, ctx}.arg(parent.address()).call(velm_object_slot_of).s_v0());
    const std::int32_t s = GuestCall{rdram, ctx}.arg(p).call(velm_object_find_free_slot_from).s_v0();
    if (s == kNoSlot) {
        guest_return(ctx, 0);
        return;
    }
    const velm_object_record record = record_of(mem, s);
    if (!attach_work_block(rdram, ctx, record)) {
        guest_return(ctx, 0);
        return;
    }
    build_object(rdram, ctx, record, list);
    record.state = velm_object_record::kActive;
    const velm_object_work work = work_of(record);
    place(record, work, at);
    work.spawn_point = kNoSlot;
    copy_kind_values(mem, work);

    const std::int16_t child_slot = static_cast<std::int16_t>(s);
    const velm_object_work parent_work = work_of(parent);
    work.parent = p;
    parent_work.child[k] = child_slot;
    work.child_position = static_cast<std::int16_t>(k);
    work.group[0] = p;
    group_add(parent_work, child_slot);
    for (std::int32_t c = 0; c < velm_object_work::kLinks; ++c) {
        const std::int16_t sibling = parent_work.child[c];
        if (sibling == kNoSlot || sibling == child_slot) {
            continue;
        }
        if (has_work(mem, sibling)) {
            group_add(work_of(record_of(mem, sibling)), child_slot);
        }
        group_add(work, sibling);
    }
    guest_return(ctx, record.address());
}

void velm_object_detach_child(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_object_record parent{mem, args.u32(0)};
    const std::int32_t k = args.s32(1);
    {
        NativeHookSite site{ctx};
        site.a0 = parent.address();
        site.a1 = static_cast<std::uint32_t>(k);
        if (velm_native_detach_child_guard(rdram, ctx)) {
            return;
        }
    }
    const velm_object_work parent_work = work_of(parent);
    const std::int16_t child = parent_work.child[k];
    if (child != kNoSlot && has_work(mem, child)) {
        work_of(record_of(mem, child)).parent = kNoSlot;
    }
    parent_work.child[k] = kNoSlot;
}

void velm_object_destroy_with_drop(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record record{mem, GuestArgs{rdram, ctx}.u32(0)};
    const velm_object_work work = work_of(record);
    const velm_object_kind kind{mem, object_kind_address(work.kind)};
    if (work.spawn_point != kNoSlot) {
        const std::uint32_t state = kSpawnPointStates + static_cast<std::uint32_t>(work.spawn_point.get());
        GuestCall{rdram, ctx}.arg(state).call(velm_byte_flag_clear);
    }
    stop_shared_sounds(rdram, ctx, record);
    GuestCall{rdram, ctx}.arg(record.address()).call(velm_object_leave_group);

    const float cx = record.x + static_cast<float>(kind.centre_x.get()) * record.scale_x;
    const float cy = record.y + static_cast<float>(kind.centre_y.get()) * record.scale_y;
    const float cz = record.z + static_cast<float>(kind.centre_z.get()) * record.scale_z;
    const std::uint8_t effect = kind.death_effect;
    if (effect != 0) {
        GuestCall{rdram, ctx}
            .arg(effect)
            .arg_float_bits(cx)
            .arg_float_bits(cy)
            .arg_float_bits(cz)
            .arg_float_bits(static_cast<float>(kind.death_effect_scale.get()) / 10.0f)
            .call(velm_s3_801E50C0);
    }
    const std::int32_t roll = GuestCall{rdram, ctx}.arg(kDropRollRange).call(velm_random_below).s_v0();
    const std::uint32_t drops = drop_list(kind.drop_class, roll);
    if (drops != 0) {
        const std::uint32_t pickup = GuestCall{rdram, ctx}
                                         .arg(drops)
                                         .arg_float_bits(cx)
                                         .arg_float_bits(cy)
                                         .arg_float_bits(cz)
                                         .arg_float_bits(record.rotation_y)
                                         .call(velm_object_create_group)
                                         .v0();
        if (pickup != 0) {
            velm_object_record{mem, pickup}.state = velm_object_record::kDroppedPickup;
            GuestCall{rdram, ctx}.arg(pickup).call(velm_pickup_apply_kind_scale);
        }
    }
    release(rdram, ctx, record);
}
