#pragma once
// Which world objects the preview drives natively: only those whose kind, kind descriptor routine,
// loaded sections, state and motion the native path understands; every other object keeps its
// once-per-tick road.

#include <cstdint>

namespace velm::native_preview {

bool native_preview_object_supported(std::uint8_t* rdram, std::uint32_t object);
// A world object of a kind the common per-frame routine moves, and no enemy: the game's own pass
// takes its step (game_step_baselines.h).
bool native_preview_common_routine_object(std::uint8_t* rdram, std::uint32_t object);
bool native_preview_is_world_object(std::uint8_t* rdram, std::uint32_t object);
// Whether the enemy layer has a row for the object's kind (its own or its section's).
bool native_preview_has_enemy_row(std::uint8_t* rdram, std::uint32_t object);
bool native_preview_projectile_kind_supported(std::uint8_t* rdram, std::uint32_t record);
// A supported projectile whose kind has no end of its own for the slices to time (a staged shot, a
// lob, a shot that ends with its animation, the grabs and the shots with their own animation step):
// the game's own pass takes its step (game_step_baselines.h).
bool native_preview_plain_projectile(std::uint8_t* rdram, std::uint32_t record);
std::uint32_t native_preview_character_routine(std::int32_t kind);
bool native_preview_carrier_pair_supported(std::uint8_t* rdram, std::uint32_t object);
bool native_preview_character_carry_supported(std::uint8_t* rdram, std::uint32_t object);
bool native_preview_linked_pickup_supported(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work);
bool native_preview_pickup_hovering(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work);
std::uint32_t native_preview_pickup_parent(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work);

// Valid guest addresses of the three records the support rules read.
bool valid_object_address(std::uint32_t address);
bool valid_work_address(std::uint32_t address);
// A valid model is also registered with the model simulation and not born natively.
bool valid_model(std::uint32_t model);

}  // namespace velm::native_preview
