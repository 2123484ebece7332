// Section 16's group spawn routines: the kind's description list at the spawn point, and what each
// kind sets on the object created.
#include "game/section16/shared_routines.h"

#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section16/addresses.h"
#include "game/section16/circling_creature.h"
#include "game/section16/event_props.h"
#include "game/stage_overlays/stage_object.h"

using namespace game::section16;
using game::stage_overlays::spawn_group_at_spawn_point;
using game::stage_overlays::StageObject;

namespace shared_routines {

namespace fn0 = game::section00::fn;

constexpr float kLargeScale = 1.5f;
constexpr float kFloatHeight = 30.0f;

// The creatures made half as large again.
std::uint32_t spawn_scaled(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list) {
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, list, false);
    if (made != 0) {
        const game::section00::velm_object_record r{GuestMemory{rdram}, made};
        r.scale_x = kLargeScale;
        r.scale_y = kLargeScale;
        r.scale_z = kLargeScale;
    }
    return made;
}

}  // namespace shared_routines

void velm_s16_kind325_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind325List, false);
}

void velm_s16_kind512_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind512List, false);
}

void velm_s16_kind366_spawn(std::uint8_t* rdram, guest_context* ctx) {
    shared_routines::spawn_scaled(rdram, ctx, kKind366List);
}

// The floating target, 30 above the surface under it.
void velm_s16_kind367_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t made = shared_routines::spawn_scaled(rdram, ctx, kKind367List);
    if (made != 0) {
        const StageObject k{rdram, ctx};
        game::section00::velm_object_record{GuestMemory{rdram}, made}.y =
            k.ground_height_at(made) + shared_routines::kFloatHeight;
    }
}

void velm_s16_kind368_spawn(std::uint8_t* rdram, guest_context* ctx) {
    shared_routines::spawn_scaled(rdram, ctx, kKind368List);
}

// Made after the event, the prop starts in its later arrangement.
void velm_s16_kind385_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind385List, false);
    if (made != 0 && StageObject{rdram, ctx}.flag_set(kPropEventFlag)) {
        game::section00::velm_object_record{GuestMemory{rdram}, made}.state = kPropAfterTheEvent;
    }
}

void velm_s16_kind386_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind386List, false);
    if (made != 0) {
        StageObject{rdram, ctx}.set_part_hidden(made, 0, true);
    }
}

void velm_s16_kind392_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind392List, false);
}

void velm_s16_kind398_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t made = spawn_group_at_spawn_point(rdram, ctx, kKind398List, false);
    if (made == 0) {
        return;
    }
    for (std::uint32_t i = 0; i < 3; ++i) {
        GuestCall{rdram, ctx}
            .arg(made)
            .arg(2 + i)
            .arg(kCirclerScripts[i])
            .call_at(shared_routines::fn0::velm_object_part_start_sprite_anim);
    }
}
