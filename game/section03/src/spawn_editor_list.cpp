// The spawn-point editor's list of spawn points and the objects it spawns from them: spawning and
// despawning by distance from the view point, the parts of an object built from its kind, the
// delete that closes the gap, and the browse sub-mode.
#include "game/section03/spawn_editor_list.h"

#include "game/section00/game_heap.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/addresses.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_pool.h"
#include "game/section03/spawner.h"
#include "game/section03/world_module.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"

using namespace game::section03;
namespace s0 = game::section00;

namespace spawn_editor_list {

constexpr std::uint32_t kPartSlot = 0;
constexpr std::uint32_t kSpriteSlot = 1;
constexpr float kAnimationStep = 3.0f;
// velm_object_part_set_hidden's modes.
constexpr std::uint32_t kShown = 0;
constexpr std::uint32_t kToggled = 2;
// Overlay codes of the kind descriptors: 2..18 need an overlay of slot A, 19..29 of slot B, 30
// and above of slot C.
constexpr std::int32_t kFirstSlotBCode = 19;
constexpr std::int32_t kFirstSlotCCode = 30;

velm_spawn_point list_entry(GuestMemory mem, std::int32_t n) {
    return velm_spawn_point{mem, kSpawnPoints + kSpawnPointSize * static_cast<std::uint32_t>(n)};
}
std::uint32_t entry_state_byte(std::int32_t n) { return kSpawnPointStates + static_cast<std::uint32_t>(n); }
bool is_list_end(GuestMemory mem, std::int32_t n) { return list_entry(mem, n).kind == velm_spawn_point::kTableEnd; }

float squared_distance_from_view(GuestMemory mem, float x, float y, float z) {
    const float dx = x - mem.f32(kViewPointX);
    const float dy = y - mem.f32(kViewPointY);
    const float dz = z - mem.f32(kViewPointZ);
    return dx * dx + dy * dy + dz * dz;
}

template <typename Body>
void each_spawned_object(GuestMemory mem, Body body) {
    for (std::int32_t slot = spawn_editor::kFirstObject; slot <= spawn_editor::kLastObject; ++slot) {
        const velm_object_record record{mem, object_record_address(slot)};
        if (record.state != 0) {
            body(record);
        }
    }
}

void release_object(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record) {
    GuestCall{rdram, ctx}
        .arg(record.address())
        .arg(s0::objects::kReleaseEverything)
        .call(velm_object_release_resources);
}

void despawn_far_objects(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    each_spawned_object(mem, [&](const velm_object_record& record) {
        if (squared_distance_from_view(mem, record.x, record.y, record.z) > spawn_editor::kSpawnDistanceSquared) {
            const std::int16_t n = velm_object_work{mem, record.work}.spawn_point;
            GuestCall{rdram, ctx}.arg(entry_state_byte(n)).call(velm_byte_flag_set);
            release_object(rdram, ctx, record);
        }
    });
}

void spawn_entry(std::uint8_t* rdram, guest_context* ctx, std::int32_t n) {
    const GuestMemory mem{rdram};
    const velm_spawn_point point = list_entry(mem, n);
    GuestCall{rdram, ctx}.arg(entry_state_byte(n)).call(velm_byte_flag_set_3);
    const std::uint32_t address = GuestCall{rdram, ctx}.call(velm_spawn_editor_find_free_record).v0();
    if (address == 0) {
        // Every record is taken: the entry stays marked spawned and is not tried again.
        GuestCall{rdram, ctx}.arg(0u).call(velm_debug_print);
        return;
    }
    const velm_object_record record{mem, address};
    const std::uint32_t work = GuestCall{rdram, ctx}.arg(kObjectWorkSize).call(velm_heap_alloc).v0();
    record.work = work;
    GuestCall{rdram, ctx}.arg(work).call(velm_object_work_init);
    record.state = s0::velm_object_record::kActive;
    velm_object_work{mem, work}.spawn_point = static_cast<std::int16_t>(n);
    GuestCall{rdram, ctx}.arg(address).arg(static_cast<std::int32_t>(point.kind)).call(velm_spawn_editor_build_object);
    record.x = static_cast<float>(point.x);
    record.y = static_cast<float>(point.y);
    record.z = static_cast<float>(point.z);
    record.rotation_y = static_cast<float>(point.parameter[0]);
}

}  // namespace spawn_editor_list

void velm_spawn_editor_build_object(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t record = args.u32(0);
    const velm_object_kind kind{mem, object_kind_address(args.s32(1))};
    const std::int32_t code = kind.overlay;
    if (code > 1) {
        std::uint32_t slots[3] = {0, 0, 0};
        if (code < spawn_editor_list::kFirstSlotBCode) {
            slots[0] = static_cast<std::uint32_t>(code - 1);
        } else if (code < spawn_editor_list::kFirstSlotCCode) {
            slots[1] = static_cast<std::uint32_t>(code - 18);
        } else {
            slots[2] = static_cast<std::uint32_t>(code - 29);
        }
        GuestCall{rdram, ctx}.arg(slots[0]).arg(slots[1]).arg(slots[2]).call(velm_stage_overlays_load);
    }
    GuestCall{rdram, ctx}.arg(record).arg(static_cast<std::uint32_t>(kind.description)).call(velm_s3_801E662C);
    GuestCall{rdram, ctx}.arg(record).arg(spawn_editor_list::kPartSlot).arg(0u).call(velm_object_part_create_model);
    const velm_object_record object{mem, record};
    if (object.list_count(2) != 0) {
        GuestCall{rdram, ctx}
            .arg(record)
            .arg(spawn_editor_list::kPartSlot)
            .arg(0u)
            .call(velm_object_part_set_animation);
    }
    if (object.list_count(3) != 0 && kind.sprite_script != 0) {
        GuestCall{rdram, ctx}
            .arg(record)
            .arg(spawn_editor_list::kSpriteSlot)
            .arg(static_cast<std::uint32_t>(kind.sprite_script))
            .call(velm_object_part_start_sprite_anim);
    }
}

void velm_spawn_editor_dump_list(std::uint8_t* rdram, guest_context* ctx) {
    // Each entry goes to the debug print, which keeps nothing.
    for (std::int32_t n = 0; n < kSpawnPointCount; ++n) {
        GuestCall{rdram, ctx}.arg(0u).call(velm_debug_print);
    }
}

void velm_spawn_editor_find_free_record(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::int32_t slot = spawn_editor::kFirstObject; slot <= spawn_editor::kLastObject; ++slot) {
        if (velm_object_record{mem, object_record_address(slot)}.state == 0) {
            guest_return(ctx, object_record_address(slot));
            return;
        }
    }
    guest_return(ctx, 0u);
}

void velm_spawn_editor_list_length(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::int32_t n = 0; n < kSpawnPointCount; ++n) {
        if (spawn_editor_list::is_list_end(mem, n)) {
            guest_return_s32(ctx, n);
            return;
        }
    }
    guest_return_s32(ctx, -1);
}

void velm_spawn_editor_release_objects(std::uint8_t* rdram, guest_context* ctx) {
    spawn_editor_list::each_spawned_object(GuestMemory{rdram}, [&](const velm_object_record& record) {
        spawn_editor_list::release_object(rdram, ctx, record);
    });
}

void velm_spawn_editor_delete_entry(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t deleted = GuestArgs{rdram, ctx}.s32(0);
    GuestCall{rdram, ctx}.call(velm_spawn_editor_release_objects);
    for (std::int32_t i = deleted; i < kSpawnPointCount - 1; ++i) {
        for (std::uint32_t h = 0; h < kSpawnPointSize; h += 2) {
            mem.set_u16(spawn_editor_list::list_entry(mem, i).address() + h,
                        mem.u16(spawn_editor_list::list_entry(mem, i + 1).address() + h));
        }
    }
    const velm_spawn_point last = spawn_editor_list::list_entry(mem, kSpawnPointCount - 1);
    for (std::uint32_t h = 2; h < kSpawnPointSize; h += 2) {
        mem.set_u16(last.address() + h, 0);
    }
    last.kind = velm_spawn_point::kTableEnd;
    for (std::int32_t n = 0; n < kSpawnPointCount; ++n) {
        mem.set_u8(spawn_editor_list::entry_state_byte(n), 0);
    }
    for (std::int32_t n = 0; n < kSpawnPointCount && !spawn_editor_list::is_list_end(mem, n); ++n) {
        GuestCall{rdram, ctx}.arg(spawn_editor_list::entry_state_byte(n)).call(velm_byte_flag_set);
    }
}

void velm_spawn_editor_spawn_by_distance(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    spawn_editor_list::despawn_far_objects(rdram, ctx);
    for (std::int32_t n = 0; n < kSpawnPointCount && !spawn_editor_list::is_list_end(mem, n); ++n) {
        const velm_spawn_point point = spawn_editor_list::list_entry(mem, n);
        if (GuestCall{rdram, ctx}.arg(spawn_editor_list::entry_state_byte(n)).call(velm_byte_flag_get).v0() !=
            spawn_state::kArmed) {
            continue;
        }
        const float d = spawn_editor_list::squared_distance_from_view(
            mem, static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z));
        if (d <= spawn_editor::kSpawnDistanceSquared) {
            spawn_editor_list::spawn_entry(rdram, ctx, n);
        }
    }
}

void velm_spawn_editor_animate_objects(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const bool browsing = mem.s8(spawn_editor::kSubMode) == spawn_editor::kBrowseMode;
    const std::int16_t selection = mem.s16(spawn_editor::kSelection);
    spawn_editor_list::each_spawned_object(mem, [&](const velm_object_record& record) {
        const bool selected = browsing && velm_object_work{mem, record.work}.spawn_point == selection;
        GuestCall{rdram, ctx}
            .arg(record.address())
            .arg(spawn_editor_list::kPartSlot)
            .arg(selected ? spawn_editor_list::kToggled : spawn_editor_list::kShown)
            .call(velm_object_part_set_hidden);
        GuestCall{rdram, ctx}
            .arg(record.address())
            .arg(spawn_editor_list::kPartSlot)
            .arg_float_bits(spawn_editor_list::kAnimationStep)
            .call(velm_object_part_advance_anim);
        GuestCall{rdram, ctx}
            .arg(record.address())
            .arg(spawn_editor_list::kSpriteSlot)
            .call(velm_object_part_sprite_anim_step);
    });
}

void velm_spawn_editor_browse_mode(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    std::int16_t s = mem.s16(spawn_editor::kSelection);
    const std::uint16_t repeated = mem.u16(s0::kPadRepeatOutput);
    if ((mem.u16(s0::kCurrentPadNewlyPressed) & osemu::kContButtonStart) != 0) {
        if (spawn_editor_list::is_list_end(mem, s)) {
            GuestCall{rdram, ctx}.arg(0u).call(velm_debug_print);
        } else {
            GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(s)).call(velm_spawn_editor_delete_entry);
            GuestCall{rdram, ctx}.call(velm_spawn_editor_dump_list);
            if (spawn_editor_list::is_list_end(mem, s) && s > 0) {
                --s;
            }
        }
    } else if ((repeated & osemu::kContButtonA) != 0) {
        // A full list has no end marker: its last entry is the last one there is.
        if (s + 1 < kSpawnPointCount && !spawn_editor_list::is_list_end(mem, s + 1)) {
            ++s;
        }
    } else if ((repeated & osemu::kContButtonB) != 0 && s > 0) {
        --s;
    }
    mem.set_s16(spawn_editor::kSelection, s);
    const velm_spawn_point point = spawn_editor_list::list_entry(mem, s);
    GuestCall{rdram, ctx}
        .f12(static_cast<float>(point.x))
        .f14(static_cast<float>(point.y))
        .arg_float_bits(static_cast<float>(point.z))
        .call(velm_view_point_set);
}
