// Section 34's main creature: its routines are the twin creature's (game/stage_overlays), on
// this section's data.
#include "game/section34/creature.h"

#include "twin_section.h"

using game::section34::twin_section;
using namespace game::stage_overlays;

void velm_s34_remaining_80228994(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_frame(twin_section(), rdram, ctx);
}

void velm_s34_k410_spawn(std::uint8_t* rdram, guest_context* ctx) { twin_creature_spawn(twin_section(), rdram, ctx); }

void velm_s34_remaining_80222F90(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_roam(twin_section(), rdram, ctx);
}

void velm_s34_k410_segment(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_segment(twin_section(), rdram, ctx);
}

void velm_s34_k410_charge(std::uint8_t* rdram, guest_context* ctx) { twin_creature_charge(twin_section(), rdram, ctx); }

void velm_s34_k410_launch(std::uint8_t* rdram, guest_context* ctx) { twin_creature_launch(twin_section(), rdram, ctx); }

void velm_s34_remaining_8022512C(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_rise(twin_section(), rdram, ctx);
}

void velm_s34_remaining_802243B4(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_arena_flight(twin_section(), rdram, ctx);
}

void velm_s34_k410_tremble(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_tremble(twin_section(), rdram, ctx);
}

void velm_s34_k410_defeat(std::uint8_t* rdram, guest_context* ctx) { twin_creature_defeat(twin_section(), rdram, ctx); }

void velm_s34_remaining_802270A4(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_final_cycle(twin_section(), rdram, ctx);
}

void velm_s34_remaining_802257E0(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_track_pursuit(twin_section(), rdram, ctx);
}

void velm_s34_remaining_80226254(std::uint8_t* rdram, guest_context* ctx) {
    twin_creature_weaving_run(twin_section(), rdram, ctx);
}
