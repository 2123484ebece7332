// Section 38's main creature: its routines are the twin creature's (game/stage_overlays), on
// this section's data.
#include "game/section38/creature.h"

#include "twin_section.h"

using game::section38::twin_section;
using namespace game::stage_overlays;

void velm_s38_remaining_80228098(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_frame(twin_section(), rdram, ctx);
}

void velm_s38_k454_spawn(std::uint8_t* rdram, guest_context* ctx) { twin_creature_spawn(twin_section(), rdram, ctx); }

void velm_s38_k454_summon(std::uint8_t* rdram, guest_context* ctx) { twin_creature_summon(twin_section(), rdram, ctx); }

void velm_s38_remaining_80222B38(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_roam(twin_section(), rdram, ctx);
}

void velm_s38_k454_segment(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_segment(twin_section(), rdram, ctx);
}

void velm_s38_k454_charge(std::uint8_t* rdram, guest_context* ctx) { twin_creature_charge(twin_section(), rdram, ctx); }

void velm_s38_k454_launch(std::uint8_t* rdram, guest_context* ctx) { twin_creature_launch(twin_section(), rdram, ctx); }

void velm_s38_remaining_80224694(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_rise(twin_section(), rdram, ctx);
}

void velm_s38_remaining_80223FCC(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_arena_flight(twin_section(), rdram, ctx);
}

void velm_s38_k454_tremble(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_tremble(twin_section(), rdram, ctx);
}

void velm_s38_k454_defeat(std::uint8_t* rdram, guest_context* ctx) { twin_creature_defeat(twin_section(), rdram, ctx); }

void velm_s38_remaining_802267AC(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_final_cycle(twin_section(), rdram, ctx);
}

void velm_s38_remaining_80224D98(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_track_pursuit(twin_section(), rdram, ctx);
}

void velm_s38_remaining_80225900(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_weaving_run(twin_section(), rdram, ctx);
}
