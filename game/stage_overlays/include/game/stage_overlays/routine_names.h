#pragma once
// The names the overlays' own documentation gives the shared contact routines, so a grep of either
// name finds the code (enemy_frame.h).

#include "game/stage_overlays/enemy_frame.h"

// Code 1 flashes, code 0 defeats.
inline constexpr guest_func velm_current_object_flash_or_defeat = velm_enemy_contact_standard;
inline constexpr guest_func velm_object_contact_standard = velm_enemy_contact_standard;
inline constexpr guest_func velm_current_object_flash_or_end = velm_enemy_contact_standard;
// The same, its stores in another order.
inline constexpr guest_func velm_current_object_flash_or_defeat_b = velm_enemy_contact_standard;
// As above, and a collected object (code 3) is defeated too.
inline constexpr guest_func velm_current_object_flash_or_defeat_or_collect = velm_enemy_contact_dies_on_touch;
