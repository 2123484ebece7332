#pragma once
// What the runtime's entry hooks ask of the native enemy motion.

#include <cstdint>

// At the entry of the game's model-animation step (a0 = the model): while an enemy is evaluated
// natively, latches the model's animation state; otherwise nothing.
void velm_native_enemy_latch_model(std::uint8_t* rdram, std::uint32_t model);
