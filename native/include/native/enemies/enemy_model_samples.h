#pragma once
// The animation samples a recorded routine sees: a model's animation as it stands at the recording
// slice, set into the model's time word while the routine runs and put back afterwards, and the
// test that lets an animation event fire once per distinct sample.

#include "native/model_simulation.h"

#include <cstdint>

namespace velm::native_enemy {

native_model::NativeAnimationSnapshot native_enemy_model_sample(std::uint8_t* rdram, std::uint32_t model);

// Before a recorded routine tests its model's frame: the model's time word takes the recording's
// sample, the first time in the recording.
void native_enemy_latch_model(std::uint8_t* rdram, std::uint32_t model);
// At a recording's end: puts back every time word the latch set that still holds what it wrote.
void native_enemy_restore_latched_models(std::uint8_t* rdram);

// Whether the frame reached the target: the game's own equality outside a recording; inside one,
// once per distinct animation sample at each site.
bool native_enemy_animation_frame_reached(std::uint8_t* rdram, std::uint32_t model, float frame, float target,
                                          std::uint64_t site);
bool native_enemy_animation_frame_at_start(std::uint8_t* rdram, std::uint32_t model, float frame, std::uint64_t site);

}  // namespace velm::native_enemy
