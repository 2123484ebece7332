// Section 32's spawn routines: each its kind's group at the spawn point, and what the new object
// needs before its first frame.
#include "game/section32/shared_routines.h"

#include "game/section03/object_pool.h"
#include "game/section32/addresses.h"

using namespace game::section32;
using namespace game::stage_overlays;

void velm_s32_k287_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind287List, true);
}

void velm_s32_k288_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind288List, true);
}

void velm_s32_k283_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind283List, false);
}

void velm_s32_k284_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind284List, false);
}

// The spawn point's parameter (+0x0A) picks which group the object's burst brings at its end.
void velm_s32_k293_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind293List, false);
    if (created == 0) {
        return;
    }
    const GuestMemory mem{rdram};
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    const velm_object_record record{mem, created};
    const velm_object_work work{mem, static_cast<std::uint32_t>(record.work)};
    work.counter[kBurstGroupParameter] = static_cast<std::int16_t>(spawn.parameter[1]);
}

void velm_s32_k295_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind295List, false);
}
