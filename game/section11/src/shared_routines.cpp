// Section 11's group spawn routines: the kind's description list at the spawn point.
#include "game/section11/shared_routines.h"

#include "game/section11/addresses.h"

using namespace game::section11;
using game::stage_overlays::spawn_group_at_spawn_point;

void velm_s11_kind318_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind318List, true);
}

void velm_s11_kind319_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind319List, true);
}

void velm_s11_kind309_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind309List, false);
}
