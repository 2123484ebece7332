// Section 42's group spawn routines that its kind files do not own, and objects 526 and 534.
#include "game/section42/shared_routines.h"

#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section42/addresses.h"
#include "game/section42/marker_groups.h"
#include "game/stage_overlays/stage_object.h"

using namespace game::section42;
using namespace game::stage_overlays;

namespace section42_spawns {

constexpr float kDecorationScale = 3.0f;

game::section03::velm_spawn_context spawn_context(std::uint8_t* rdram) {
    return {GuestMemory{rdram}, game::section03::kSpawnContext};
}

game::section03::velm_object_work work_of(std::uint8_t* rdram, std::uint32_t record) {
    const GuestMemory mem{rdram};
    return {mem, velm_object_record{mem, record}.work};
}

}  // namespace section42_spawns

void velm_s42_kind364_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind364List, true);
    if (made != 0) {
        section42_spawns::work_of(rdram, made).counter[8] = 0;
    }
}

void velm_s42_kind365_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind365List, false);
    if (made != 0) {
        section42_spawns::work_of(rdram, made).counter[8] = 0;
    }
}

void velm_s42_kind526_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind526List, false);
}

// It stands still and ignores contacts.
void velm_s42_kind526_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    k.object_layer_ran(fn::velm_s42_kind526_behaviour, kRomAddress, velm_s42_kind526_behaviour);
}

void velm_s42_kind529_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind529List, false);
}

// The delay before its animation starts comes from the spawn point.
void velm_s42_kind534_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind534List, false);
    if (made != 0) {
        section42_spawns::work_of(rdram, made).counter[8] = section42_spawns::spawn_context(rdram).parameter[1];
    }
}

// The animation starts once: in frame N for a delay N of 1 or more, in the first frame for a delay
// of 0, never for a negative one.
void velm_s42_kind534_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s42_kind534_behaviour, kRomAddress, velm_s42_kind534_behaviour)) {
        return;
    }
    const GuestField<std::int16_t> frames = k.work.counter[0];
    const GuestField<std::int16_t> delay = k.work.counter[8];
    if (k.first_run()) {
        frames = 0;
        k.object.scale_x = section42_spawns::kDecorationScale;
        k.object.scale_y = section42_spawns::kDecorationScale;
        k.object.scale_z = section42_spawns::kDecorationScale;
        k.call().arg(k.object.address()).arg(1u).call_at(game::section03::fn::velm_object_set_draw_variant);
    }
    if (frames < delay) {
        frames = static_cast<std::int16_t>(frames + 1);
    }
    if (frames == delay) {
        k.start_animation(k.object.address(), 0);
        frames = static_cast<std::int16_t>(frames + 1);
    }
}

// Spawn value 0 plays the timer's groups 0 to 4, any other value the groups 5 to 9.
void velm_s42_kind379_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind379List, false);
    if (made != 0) {
        const std::int16_t half = section42_spawns::spawn_context(rdram).parameter[1] == 0 ? 0 : kSecondHalf;
        section42_spawns::work_of(rdram, made).counter[8] = half;
    }
}
