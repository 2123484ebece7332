#pragma once
// Display-list commands followed as the RDP sees them (segment bindings, image addresses, tile
// descriptors and sizes, calls of further lists), redirected where the open texture frame's segment
// slots say an image has a native copy or is shifted by part of its scroll. A called list that
// needs changes is copied into the frame's arena; the game's own lists are never written.

#include "native/texture_frames.h"

#include <cstdint>
#include <set>

namespace velm::native_session {

// The list addresses the walk is inside, so a list that calls itself is not entered again.
using NativeVisitedLists = std::set<std::uint32_t>;

// Rewrites one command in the caller's two words; true when a word changed.
bool native_texture_rewrite_command(std::uint8_t* rdram, std::uint32_t& word0, std::uint32_t& word1,
                                    std::uint32_t depth, NativeVisitedLists& visited, NativeDisplayListWalk& walk);
// The address of a rewritten copy of the list, or the address itself when nothing changed or the
// list cannot be rewritten (too deep, misplaced, without an end in 2048 commands, no room).
std::uint32_t native_texture_rewrite_display_list(std::uint8_t* rdram, std::uint32_t address, std::uint32_t depth,
                                                  NativeVisitedLists& visited, NativeDisplayListWalk& walk);

}  // namespace velm::native_session
