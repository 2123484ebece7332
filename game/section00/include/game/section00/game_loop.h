#pragma once
// The game loop the main thread runs for as long as the game runs, and its mode-switch step.

#include "runtime/guest_context.h"

#include <cstdint>

void velm_game_loop(std::uint8_t* rdram, guest_context* ctx);
// a0 index of the bank about to be built.
void velm_mode_switch_step(std::uint8_t* rdram, guest_context* ctx);
