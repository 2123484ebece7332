// Section 34's one-shot animation object and diver: the twin creature's (game/stage_overlays) on
// this section's data.
#include "game/section34/subordinates.h"

#include "twin_section.h"

using game::section34::twin_section;
using namespace game::stage_overlays;

void velm_s34_k413_update(std::uint8_t* rdram, guest_context* ctx) { twin_one_shot_update(twin_section(), rdram, ctx); }

void velm_s34_k414_arc(std::uint8_t* rdram, guest_context* ctx) { twin_diver_arc(twin_section(), rdram, ctx); }

void velm_s34_k414_update(std::uint8_t* rdram, guest_context* ctx) { twin_diver_update(twin_section(), rdram, ctx); }
