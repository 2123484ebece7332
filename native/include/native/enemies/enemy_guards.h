#pragma once
// Guards the object library's routines consult for the enemies the layer covers.

#include <cstdint>

struct guest_context;

namespace velm::native_enemy {

// a0 the parent object, a1 the child entry: true when the detach must be skipped. The twin
// main creatures (kind 410 of section 34, 454 of section 38) detach entries that are already
// empty; the game would take that -1 as an object index and write through the word before the
// pool, so such a detach is skipped on every road, native or not.
bool native_enemy_detach_child_guard(std::uint8_t* rdram, guest_context* ctx);

}  // namespace velm::native_enemy
