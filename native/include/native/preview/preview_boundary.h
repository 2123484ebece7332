#pragma once
// Where the native session meets the preview. A failure inside the preview (a broken invariant,
// an unreviewed case, a NaN the game's arithmetic produced) must not end the program with guest
// memory half-written: the session's frame catches it, logs it, flushes the preview with guest RAM
// so that what it wrote settles, and leaves the scene to the game's own road.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_preview {

void native_gameplay_preview_session_update(std::uint8_t* rdram, guest_context* ctx, std::int64_t host_time_ns);
// The game's tick as the preview follows it (native_gameplay_preview_game_tick), on the same road.
void native_gameplay_preview_session_game_tick(std::uint8_t* rdram, guest_context* ctx, std::int64_t host_time_ns);
// The frame gate, refusing a scene in which the preview failed.
bool native_gameplay_preview_session_accepts(std::uint8_t* rdram);
// Fills the session's preview slots, the hooks of the world code this part serves, the call-site
// hook and what the enemy layer asks of the preview; the uninstall empties them again.
void install_gameplay_preview_hooks();
void uninstall_gameplay_preview_hooks();

}  // namespace velm::native_preview
