// Section 34's companions: the twin creature's companions (game/stage_overlays) on this section's
// data, companion 0 and companion 1.
#include "game/section34/companions.h"

#include "twin_section.h"

using game::section34::twin_section;
using namespace game::stage_overlays;

void velm_s34_remaining_8021E814(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_update(twin_section(), 0, rdram, ctx);
}

void velm_s34_k411_attached(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_attached(twin_section(), 0, rdram, ctx);
}

void velm_s34_remaining_8021FE0C(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_update(twin_section(), 1, rdram, ctx);
}

void velm_s34_k412_attached(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_attached(twin_section(), 1, rdram, ctx);
}

void velm_s34_k411_sortie(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_attack(twin_section(), 0, rdram, ctx);
}

void velm_s34_remaining_8021EB1C(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_attack(twin_section(), 1, rdram, ctx);
}

void velm_s34_k411_shot_down(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_shot_down(twin_section(), 0, rdram, ctx);
}

void velm_s34_k411_smolder(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_smolder(twin_section(), 0, rdram, ctx);
}

void velm_s34_k412_shot_down(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_shot_down(twin_section(), 1, rdram, ctx);
}

void velm_s34_k412_smolder(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_smolder(twin_section(), 1, rdram, ctx);
}

void velm_s34_remaining_8021DDC8(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_return(twin_section(), 0, rdram, ctx);
}

void velm_s34_k411_solo(std::uint8_t* rdram, guest_context* ctx) { twin_companion_solo(twin_section(), 0, rdram, ctx); }

void velm_s34_k412_return(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_return(twin_section(), 1, rdram, ctx);
}

void velm_s34_k412_solo(std::uint8_t* rdram, guest_context* ctx) { twin_companion_solo(twin_section(), 1, rdram, ctx); }
