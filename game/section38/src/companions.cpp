// Section 38's companions: the twin creature's companions (game/stage_overlays) on this section's
// data, companion 0 and companion 1.
#include "game/section38/companions.h"

#include "twin_section.h"

using game::section38::twin_section;
using namespace game::stage_overlays;

void velm_s38_remaining_8021E738(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_update(twin_section(), 0, rdram, ctx);
}

void velm_s38_k455_attached(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_attached(twin_section(), 0, rdram, ctx);
}

void velm_s38_remaining_8021F914(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_update(twin_section(), 1, rdram, ctx);
}

void velm_s38_k456_attached(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_attached(twin_section(), 1, rdram, ctx);
}

void velm_s38_k455_sortie(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_attack(twin_section(), 0, rdram, ctx);
}

void velm_s38_k456_sortie(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_attack(twin_section(), 1, rdram, ctx);
}

void velm_s38_k455_shot_down(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_shot_down(twin_section(), 0, rdram, ctx);
}

void velm_s38_k455_smolder(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_smolder(twin_section(), 0, rdram, ctx);
}

void velm_s38_k456_shot_down(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_shot_down(twin_section(), 1, rdram, ctx);
}

void velm_s38_k456_smolder(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_smolder(twin_section(), 1, rdram, ctx);
}

void velm_s38_remaining_8021DCE8(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_return(twin_section(), 0, rdram, ctx);
}

void velm_s38_k455_solo(std::uint8_t* rdram, guest_context* ctx) { twin_companion_solo(twin_section(), 0, rdram, ctx); }

void velm_s38_k456_return(std::uint8_t* rdram, guest_context* ctx) {
    twin_companion_return(twin_section(), 1, rdram, ctx);
}

void velm_s38_k456_solo(std::uint8_t* rdram, guest_context* ctx) { twin_companion_solo(twin_section(), 1, rdram, ctx); }
