// Section 7's group spawn routines: the kind's description list at the spawn point.
#include "game/section07/shared_routines.h"

#include "game/section07/addresses.h"

using namespace game::section07;
using game::stage_overlays::spawn_group_at_spawn_point;

void velm_s7_kind360_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind360List, false);
}

void velm_s7_kind362_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kKind362List, true);
}
