#pragma once
// The two 8 MiB frame arenas in which the draw-distance storage has the game build each frame's
// matrices and display list, one per frame bank: the table that the renderer context and the
// presentation ask which bank a display list starts and whether a range lies in an arena. The
// storage's set-up records each arena once it has taken it from the guest heap, and its reset
// forgets them; between the two the table does not change, so readers on other threads take no lock.

#include <cstdint>

namespace velm::native_session {

constexpr std::uint32_t kDistanceFrameArenaSize = 0x800000;
// The display list grows upward from the arena's second half.
constexpr std::uint32_t kDistanceArenaDisplayListOffset = 0x400000;

// `base` is the arena's KSEG0 address; 0 forgets it.
void native_distance_arena_record(std::uint32_t index, std::uint32_t base);
void native_distance_arenas_forget();
// The recorded arena's KSEG0 base, 0 when the index is 2 or more or the arena is not allocated.
std::uint32_t native_distance_arena_base(std::uint32_t index);

// True when [address, address + size) lies inside one recorded arena (the address taken in its
// KSEG0 form, the sum without 32-bit wrap-around).
bool native_distance_arena_contains(std::uint32_t address, std::uint64_t size);
// The frame bank whose display list starts at the address: at its arena's display-list start, or at
// the bank's own display-list area; 0 for any other address.
std::uint32_t native_frame_bank_of_address(std::uint32_t address);

}  // namespace velm::native_session
