// The short-lived effect ring: spawned by address only, aged every tick of play and drawn after
// the projectiles.
#include "game/section03/effect_ring.h"

#include "game/section00/draw_state.h"
#include "game/section00/functions.h"
#include "game/section00/game_heap.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/addresses.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"
#include "world_steps.h"

#include <cstdint>

using namespace game::section03;

namespace {

constexpr std::uint32_t kModelResources = 1;
constexpr std::uint32_t kDrawMode = 1;
constexpr std::uint32_t kDrawParam = 1;
constexpr std::uint32_t kBaseMatrix = 1;
// A size of this many units draws the model at scale 1.
constexpr float kUnitSize = 50.0f;
// The effect's lifetime, in its work's first counter.
constexpr std::uint32_t kLifetimeCounter = 0;

velm_object_record ring_record(const GuestMemory& mem, std::int32_t n) {
    return velm_object_record{mem, object_record_address(n)};
}

}  // namespace

void velm_effect_ring_reset(std::uint8_t* rdram, guest_context*) {
    GuestMemory{rdram}.set_s32(kEffectRingCursor, kEffectRingFirst);
}

void velm_effect_ring_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const float x = args.f12();
    const float y = args.f14();
    const float z = args.float_bits(2);
    const float size = args.float_bits(3);
    const std::int32_t n = mem.s32(kEffectRingCursor);
    if (n >= kEffectRingEnd) {
        return;
    }
    mem.set_s32(kEffectRingCursor, n + 1);
    const velm_object_record record = ring_record(mem, n);
    if (record.state != velm_object_record::kFree) {
        release(rdram, ctx, record);
    }
    record.state = velm_object_record::kActive;
    record.work = GuestCall{rdram, ctx}.arg(kObjectWorkSize).call(velm_heap_alloc).v0();
    GuestCall{rdram, ctx}.arg(record.work).call(velm_object_work_init);
    GuestCall{rdram, ctx}.arg(record.address()).arg(kModelResources).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}
        .arg(record.address())
        .arg(kModelResources)
        .arg(0u)
        .arg(0u)
        .arg(kEffectRingModelAsset)
        .call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(record.address()).arg(0u).arg(0u).call(velm_object_part_create_model);
    record.x = x;
    record.y = y;
    record.z = z;
    const float scale = size / kUnitSize;
    record.scale_x = scale;
    record.scale_y = scale;
    record.scale_z = scale;
    velm_object_work{mem, record.work}.counter[kLifetimeCounter] = kEffectRingLifetime;
}

void velm_effect_ring_age(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(kDrawMode).call(velm_set_draw_mode);
    for (std::int32_t n = kEffectRingFirst; n < kEffectRingEnd; ++n) {
        const velm_object_record record = ring_record(mem, n);
        if (record.state == velm_object_record::kFree) {
            continue;
        }
        const velm_object_work work{mem, record.work};
        work.counter[kLifetimeCounter] = static_cast<std::int16_t>(work.counter[kLifetimeCounter] - 1);
        if (work.counter[kLifetimeCounter] == 0) {
            release(rdram, ctx, record);
            record.state = velm_object_record::kFree;
        }
    }
}

void velm_effect_ring_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(kDrawParam).call(velm_set_draw_param);
    GuestCall{rdram, ctx}.call(velm_world_fog_apply);
    for (std::int32_t n = kEffectRingFirst; n < kEffectRingEnd; ++n) {
        const velm_object_record record = ring_record(mem, n);
        if (record.state == velm_object_record::kFree) {
            continue;
        }
        record.view_x = record.x - mem.f32(kViewPointX);
        record.view_y = record.y - mem.f32(kViewPointY);
        record.view_z = record.z - mem.f32(kViewPointZ);
        GuestCall{rdram, ctx}.arg(record.address()).call(velm_object_build_matrix);
        GuestCall{rdram, ctx}.arg(record.address()).arg(kBaseMatrix).call(velm_object_load_matrix);
        GuestCall{rdram, ctx}.arg(record.address()).arg(0u).call(velm_object_part_compute_node_matrices);
        GuestCall{rdram, ctx}.arg(record.address()).arg(0u).call(velm_object_part_draw);
    }
}
