// The spawn routines of the charger and the bomber: each kind's group and its follower.
#include "game/section30/shared_routines.h"

#include "member_steps.h"

using namespace game::section30;

void velm_s30_k350_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_with_follower(rdram, ctx, kChargerList, kChargerScripts);
}

void velm_s30_k351_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_with_follower(rdram, ctx, kBomberList, kBomberScripts);
}
