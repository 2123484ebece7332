#pragma once
// Objects and projectiles born inside a game tick age on their own tick grid: at the start of such
// an object's update in a native pass the preview opens a scope whose slice is the preview slice
// re-expressed from the object's birth, and closes it when the object's update ends.

#include "native/preview/preview_state.h"

#include <cstdint>

namespace velm::native_preview {

ObjectBirthRecord native_preview_birth_candidate(std::uint8_t* rdram, std::uint32_t object, std::uint64_t time);
void native_preview_open_object_scope(std::uint8_t* rdram, std::uint32_t object);
void native_preview_open_projectile_scope(std::uint8_t* rdram, std::uint32_t object);
// The object or projectile being updated sees `slice` in place of the preview's, until its update
// ends.
void native_preview_show_object_slice(const SimulationSlice& slice);
void native_preview_show_projectile_slice(const SimulationSlice& slice);
void native_preview_enemy_command_clock(std::uint8_t* rdram, std::uint32_t object);
void native_preview_register_enemy_spawn(std::uint8_t* rdram, std::uint32_t object);
// At the object gate: true while an object an enemy spawned in this tick waits for the tick's end;
// once that time is reached its spawn becomes its birth record.
bool native_preview_enemy_spawn_waits(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot);
// The ends of one object's and one projectile's update: the object's own scope closes before the
// preview's scope becomes visible again.
void native_preview_end_object_scopes();
void native_preview_end_projectile_scopes();

}  // namespace velm::native_preview
