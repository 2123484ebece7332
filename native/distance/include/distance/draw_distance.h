#pragma once
// The draw-distance multiplier m (1 to 5; 1 is the game's own behaviour) and the value hooks the
// game's distance decisions pass through.

#include "runtime/guest_context.h"

#include <atomic>
#include <cstdint>

namespace velm::distance {

// A squared limit this large means "no limit" in the game and is never scaled.
inline constexpr float kUnlimitedSquared = 9e8f;

// Written by the settings on the main thread, read by the hooks on the game's thread.
std::atomic<float>& draw_distance_multiplier();

float native_draw_distance_set_multiplier(float value);
float velm_native_scale_draw_distance(float d);
float velm_native_scale_draw_distance_squared(float s);
float velm_native_scale_draw_distance_packed(float s);
float velm_native_scale_cull_distance(std::uint8_t* rdram, float s, float q);
bool native_scene_has_spare_capacity(std::uint8_t* rdram);

// The spawn latch: a spawn that fails because the object table is full is tried again later.
void velm_native_spawn_pass_begin();
void velm_native_spawn_note_failure(std::uint8_t* rdram, guest_context* ctx);
void velm_native_spawn_pass_end(std::uint8_t* rdram, guest_context* ctx);

void install_draw_distance_hooks();

}  // namespace velm::distance
