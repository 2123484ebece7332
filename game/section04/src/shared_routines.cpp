// Section 4's group spawn routines: the kind's description list at the spawn point.
#include "game/section04/shared_routines.h"

#include "game/section04/addresses.h"

using namespace game::section04;
using game::stage_overlays::spawn_group_at_spawn_point;

void velm_s4_kind341_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind341List, false);
}

void velm_s4_kind342_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind342List, false);
}

void velm_s4_kind346_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind346List, true);
}

void velm_s4_kind347_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind347List, false);
}
