// Section 15's group spawn routines: the kind's description list at the spawn point.
#include "game/section15/shared_routines.h"

#include "game/section15/addresses.h"

using namespace game::section15;
using game::stage_overlays::spawn_group_at_spawn_point;

void velm_s15_kind332_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind332List, false);
}

void velm_s15_kind334_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind334List, true);
}

void velm_s15_kind337_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind337List, true);
}
