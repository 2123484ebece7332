// Spawn points, the spawner and the culler. A spawn point goes armed -> spawned when the view
// point comes near, its object shrinks out and is released far away (despawned), and the point
// re-arms once the view point is farther than the kind's distance again; a destroy uses it up.
#include "game/section03/spawner.h"
#include "game/section03/world_globals.h"

#include "game/section00/addresses.h"
#include "game/section00/damaged_data.h"
#include "game/section00/game_heap.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rom_dma.h"
#include "game/section00/service_wrappers.h"
#include "game/section01/game_state.h"
#include "game/section03/addresses.h"
#include "game/section03/functions.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_pool.h"
#include "game/section03/screen_selector.h"
#include "game/section03/stage_setup.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/spawner.h"
#include "world_steps.h"

#include <array>

using namespace game::section03;
namespace s0 = game::section00;

namespace {

constexpr std::uint32_t kSpawnerProgressCode = 48;
constexpr std::uint32_t kSpawnBufferSize = 5320;
constexpr std::uint32_t kSpawnPointWords = kSpawnPointSize / 4;

// Squared distances, when a kind gives none of its own.
constexpr std::uint32_t kDefaultCullDistanceSquared = 4000000;   // 2000 units
constexpr std::uint32_t kDefaultSpawnDistanceSquared = 2250000;  // 1500 units

// Spawn conditions on the game-state byte 15.
constexpr std::int16_t kOnlyWhileByte15Clear = 1;
constexpr std::int16_t kOnlyWhileByte15Set = 2;

// Stage overlay codes of kind +0x33, by slot.
constexpr std::int32_t kFirstSlotACode = 2;
constexpr std::int32_t kFirstSlotBCode = 19;
constexpr std::int32_t kFirstSlotCCode = 30;

velm_spawn_point spawn_point(GuestMemory mem, std::int32_t n) {
    return {mem, kSpawnPoints + kSpawnPointSize * static_cast<std::uint32_t>(n)};
}

std::uint32_t state_byte(std::int32_t n) { return kSpawnPointStates + static_cast<std::uint32_t>(n); }

static_assert(object_kind_address(kObjectKindCount) == velm_selector::kImageItems);

// The descriptor of the kind that the halfword `kind` names, for `reader`.
velm_object_kind kind_of(GuestMemory mem, const GuestField<std::int16_t>& kind, s0::DataReader reader) {
    return {mem, object_kind_address(s0::bounded_index(kind, kObjectKindCount, kind.address(), reader))};
}

constexpr s0::DataReader kSpawnReader{"velm_objects_spawn_and_cull", "spawn point table"};
constexpr s0::DataReader kCullReader{"velm_objects_spawn_and_cull", "object's work block"};
constexpr s0::DataReader kInitReader{"velm_objects_init_area", "spawn point table"};

float distance_limit(const velm_object_kind& kind, std::uint32_t fallback) {
    const std::uint32_t own = kind.spawn_distance_sq;
    return static_cast<float>(own != 0 ? own : fallback);
}

float distance_squared_from_view(GuestMemory mem, float x, float y, float z) {
    const float dx = x - mem.f32(kViewPointX);
    const float dy = y - mem.f32(kViewPointY);
    const float dz = z - mem.f32(kViewPointZ);
    return (dx * dx + dy * dy) + dz * dz;
}

std::int32_t table_length(GuestMemory mem) {
    std::int32_t n = 0;
    while (n < kSpawnPointCount && spawn_point(mem, n).kind != velm_spawn_point::kTableEnd) {
        ++n;
    }
    return n;
}

void byte_flag(std::uint8_t* rdram, guest_context* ctx, std::uint8_t value) {
    GuestMemory{rdram}.set_u8(GuestArgs{rdram, ctx}.u32(0), value);
}

void call_with_record(std::uint8_t* rdram, guest_context* ctx, guest_func fn, std::uint32_t record) {
    GuestCall{rdram, ctx}.arg(record).call(fn);
}

void stop_shared_sounds(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record) {
    GuestCall{rdram, ctx}.arg(record).arg(2).call(velm_object_stop_sound);
    GuestCall{rdram, ctx}.arg(record).arg(3).call(velm_object_stop_sound);
}

void release_at(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record) {
    GuestCall{rdram, ctx}.arg(record).arg(kReleaseEverything).call(velm_object_release_resources);
}

// Sets every child of the object shrinking out from full size, then the object itself.
void start_shrink_out(GuestMemory mem, const velm_object_work& work) {
    const auto shrink = [](const velm_object_work& w) {
        w.grow_mode = kShrinkOut;
        w.grow_scale = 1.0f;
    };
    for (std::int32_t k = 0; k < velm_object_work::kLinks; ++k) {
        const std::int16_t child = work.child[k];
        const velm_object_record child_record{mem, object_record_address(child)};
        if (child != kNoSlot && child_record.work != 0) {
            shrink(velm_object_work{mem, child_record.work});
        }
    }
    shrink(work);
}

// The shrink-out has ended: the object goes with its children, and its spawn point may re-arm.
void finish_cull(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record,
                 const velm_object_work& work) {
    const GuestMemory mem{rdram};
    bool grouped = false;
    for (std::int32_t k = 0; k < velm_object_work::kLinks; ++k) {
        grouped = grouped || work.group[k] != kNoSlot;
    }
    if (grouped) {
        call_with_record(rdram, ctx, velm_object_leave_group, record.address());
    }
    for (std::int32_t k = 0; k < velm_object_work::kLinks; ++k) {
        const std::int16_t child = work.child[k];
        const std::uint32_t child_record = object_record_address(child);
        if (child == kNoSlot || velm_object_record{mem, child_record}.work == 0) {
            continue;
        }
        stop_shared_sounds(rdram, ctx, child_record);
        call_with_record(rdram, ctx, velm_object_leave_group, child_record);
        release_at(rdram, ctx, child_record);
    }
    const std::int16_t point = work.spawn_point;
    if (point != kNoSlot) {
        GuestCall{rdram, ctx}.arg(state_byte(point)).call(velm_byte_flag_set_2);
    }
    stop_shared_sounds(rdram, ctx, record.address());
    release_at(rdram, ctx, record.address());
}

void cull(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::int32_t slot = kFirstWorldObjectSlot; slot < kPoolSlots; ++slot) {
        const velm_object_record record{mem, object_record_address(slot)};
        // An active world object always has its work block; a record without one is not read.
        if (record.state == velm_object_record::kFree || record.work == 0) {
            continue;
        }
        const velm_object_work work{mem, record.work};
        if (work.parent != kNoSlot) {
            continue;  // children go with their parent
        }
        if (work.grow_mode == 0) {
            const float limit = velm_native_scale_draw_distance_packed(
                distance_limit(kind_of(mem, work.kind, kCullReader), kDefaultCullDistanceSquared));
            if (distance_squared_from_view(mem, record.x, record.y, record.z) > limit) {
                start_shrink_out(mem, work);
            }
        } else if (work.shrunk_out()) {
            finish_cull(rdram, ctx, record, work);
        }
    }
}

void fill_spawn_context(GuestMemory mem, const velm_spawn_point& entry, std::int32_t n) {
    const velm_spawn_context context{mem, kSpawnContext};
    context.kind = entry.kind;
    context.x = entry.x;
    context.y = entry.y;
    context.z = entry.z;
    for (std::uint32_t p = 0; p < 4; ++p) {
        context.parameter[p] = entry.parameter[p];
    }
    context.parameter5 = entry.parameter5;
    context.spawn_point = static_cast<std::int16_t>(n);
}

void spawn(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint8_t byte_15 = game::section00::velm_game_state{mem}.game_byte_15;
    for (std::int32_t n = 0; n < kSpawnPointCount; ++n) {
        const velm_spawn_point entry = spawn_point(mem, n);
        if (entry.kind == velm_spawn_point::kTableEnd) {
            break;
        }
        const std::uint32_t state = state_byte(n);
        const std::int16_t condition = entry.condition;
        const bool held =
            (condition == kOnlyWhileByte15Clear && byte_15 != 0) || (condition == kOnlyWhileByte15Set && byte_15 != 1);
        if (!held) {
            const velm_object_kind kind = kind_of(mem, entry.kind, kSpawnReader);
            const float distance = distance_squared_from_view(mem, entry.x, entry.y, entry.z);
            const float limit = distance_limit(kind, kDefaultSpawnDistanceSquared);
            const std::uint32_t s = GuestCall{rdram, ctx}.arg(state).call(velm_byte_flag_get).v0();
            if (s == spawn_state::kDespawned) {
                if (distance > velm_native_scale_draw_distance_packed(limit)) {
                    GuestCall{rdram, ctx}.arg(state).call(velm_byte_flag_set);
                }
            } else if (s == spawn_state::kArmed &&
                       velm_native_scale_cull_distance(rdram, limit, distance) >= distance) {
                velm_native_spawn_pass_begin();
                GuestCall{rdram, ctx}.arg(state).call(velm_byte_flag_set_3);
                fill_spawn_context(mem, entry, n);
                GuestCall{rdram, ctx}.call(
                    s0::routine_word(mem, kind.spawn_routine.address(), {kSpawnReader.routine, "kind table"}));
            }
        }
        NativeHookSite site{ctx};
        site.s7 = static_cast<std::uint32_t>(n + 1);
        site.s5 = state;
        velm_native_spawn_pass_end(rdram, ctx);
    }
}

}  // namespace

void velm_byte_flag_clear(std::uint8_t* rdram, guest_context* ctx) { byte_flag(rdram, ctx, spawn_state::kNone); }

void velm_byte_flag_set(std::uint8_t* rdram, guest_context* ctx) {
    byte_flag(rdram, ctx, spawn_state::kArmed);
    guest_return(ctx, spawn_state::kArmed);
}

void velm_byte_flag_set_2(std::uint8_t* rdram, guest_context* ctx) {
    byte_flag(rdram, ctx, spawn_state::kDespawned);
    guest_return(ctx, spawn_state::kDespawned);
}

void velm_byte_flag_set_3(std::uint8_t* rdram, guest_context* ctx) {
    byte_flag(rdram, ctx, spawn_state::kSpawned);
    guest_return(ctx, spawn_state::kSpawned);
}

void velm_byte_flag_get(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, GuestMemory{rdram}.u8(GuestArgs{rdram, ctx}.u32(0)));
}

void velm_stage_overlays_load(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    struct Slot {
        std::uint32_t ranges;
        std::uint32_t load_address;
    };
    constexpr std::array<Slot, 3> kSlots{
        {{kOverlayRangesA, kOverlaySlotA}, {kOverlayRangesB, kOverlaySlotB}, {kOverlayRangesC, kOverlaySlotC}}};
    const std::array<std::uint32_t, 3> overlays{args.u32(0), args.u32(1), args.u32(2)};
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        if (overlays[i] == 0) {
            continue;
        }
        using game::section00::velm_rom_range;
        const velm_rom_range range{mem, kSlots[i].ranges + velm_rom_range::kSize * (overlays[i] - 1)};
        const std::uint32_t start = range.start;
        const std::uint32_t end = range.end;
        GuestCall{rdram, ctx}.arg(start).arg(kSlots[i].load_address).arg(end - start).call(velm_rom_dma);
    }
}

void velm_spawn_context_reset(std::uint8_t* rdram, guest_context* ctx) {
    const velm_spawn_context context{GuestMemory{rdram}, kSpawnContext};
    context.kind = 0;
    context.x = 0;
    context.y = 0;
    context.z = 0;
    for (std::uint32_t p = 0; p < 4; ++p) {
        context.parameter[p] = 0;
    }
    context.parameter5 = 0;
    context.spawn_point = kNoSlot;
    guest_return_s32(ctx, kNoSlot);
}

void velm_objects_init_area(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::int32_t n = 0; n < kSpawnPointCount; ++n) {
        const std::uint32_t entry = spawn_point(mem, n).address();
        mem.set_s16(entry, velm_spawn_point::kTableEnd);
        for (std::uint32_t h = 1; h < kSpawnPointSize / 2; ++h) {
            mem.set_u16(entry + 2 * h, 0);
        }
    }
    // Set-up cannot go on without the list: the heap's failure ends the game with a message.
    const std::uint32_t buffer = s0::game_heap_alloc_or_exit(rdram, ctx, kSpawnBufferSize, "an area's spawn list");
    const velm_area_record area{mem, s0::record_word(mem, velm_world_globals::kCurrentArea, velm_area_record::kSize,
                                                     {kInitReader.routine, "world's current area word"})};
    const std::uint32_t list = kAreaSpawnLists + area.spawn_list;
    GuestCall{rdram, ctx}.arg(list).arg(buffer).arg(kAreaSpawnListSize).call(velm_rom_dma);
    for (std::int32_t n = 0; n < kSpawnPointCount; ++n) {
        const std::uint32_t from = buffer + kSpawnPointSize * static_cast<std::uint32_t>(n);
        if (velm_spawn_point{mem, from}.kind == velm_spawn_point::kTableEnd) {
            break;
        }
        for (std::uint32_t w = 0; w < kSpawnPointWords; ++w) {
            mem.set_u32(spawn_point(mem, n).address() + 4 * w, mem.u32(from + 4 * w));
        }
    }
    GuestCall{rdram, ctx}.arg(buffer).call(velm_heap_free);

    for (std::int32_t n = 0; n < kSpawnPointCount; ++n) {
        GuestCall{rdram, ctx}.arg(state_byte(n)).call(velm_byte_flag_clear);
    }
    const std::int32_t length = table_length(mem);
    for (std::int32_t n = 0; n < length; ++n) {
        GuestCall{rdram, ctx}.arg(state_byte(n)).call(velm_byte_flag_set);
    }
    // The last entry that names an overlay of a slot decides that slot's overlay.
    std::array<std::uint32_t, 3> overlays{};
    for (std::int32_t n = 0; n < length; ++n) {
        const std::int32_t code = kind_of(mem, spawn_point(mem, n).kind, kInitReader).overlay;
        if (code >= kFirstSlotCCode) {
            overlays[2] = static_cast<std::uint32_t>(code - (kFirstSlotCCode - 1));
        } else if (code >= kFirstSlotBCode) {
            overlays[1] = static_cast<std::uint32_t>(code - (kFirstSlotBCode - 1));
        } else if (code >= kFirstSlotACode) {
            overlays[0] = static_cast<std::uint32_t>(code - (kFirstSlotACode - 1));
        }
    }
    GuestCall{rdram, ctx}.arg(overlays[0]).arg(overlays[1]).arg(overlays[2]).call(velm_stage_overlays_load);
    mem.set_u32(kSpawnFirstPass, 1);
}

void velm_objects_spawn_and_cull(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_u32(s0::kProgressWord, kSpawnerProgressCode);
    cull(rdram, ctx);
    spawn(rdram, ctx);
    mem.set_u32(kSpawnFirstPass, 0);
}
