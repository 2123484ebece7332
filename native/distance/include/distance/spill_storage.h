#pragma once
// The spill storage: a part of the game's 8 MiB it never uses, 0x80500000 to 0x807F7FFF, serving
// the game-heap allocations the game heap itself cannot, so far objects still find room.

#include "game/section00/game_heap.h"
#include "runtime/guest_memory.h"

#include <cstdint>
#include <map>

namespace velm::distance {

inline constexpr std::uint32_t kSpillStart = 0x80500000u;
inline constexpr std::uint32_t kSpillSize = 0x2F8000u;
inline constexpr std::uint32_t kSpillBlockHeader = game::section00::velm_heap_block::kSize;
inline constexpr std::uint32_t kMaxSpillRequest = 0x1000000u;

struct DistanceSpillStorage {
    std::map<std::uint32_t, std::uint32_t> free_blocks;  // block start -> length
    std::map<std::uint32_t, std::uint32_t> used_blocks;  // payload address -> block length
};

DistanceSpillStorage& distance_spill_storage();

// Forgets every block and seeds the whole region as one free block.
void native_distance_spill_reset();
// The payload address of a best-fitting block with the game heap's block header, 0 when none fits.
std::uint32_t native_distance_spill_alloc(std::uint8_t* rdram, std::uint32_t size);
// True when the address was a spill allocation and is free again; an address of the region that
// is no allocated block throws a logic error.
bool native_distance_spill_free(std::uint32_t address);
// The largest free block of the spill storage or of the game heap's block list.
std::uint64_t native_distance_largest_free_block(std::uint8_t* rdram);

}  // namespace velm::distance
