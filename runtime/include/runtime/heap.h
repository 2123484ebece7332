#pragma once
// The guest heap: guest memory above the game's and the mods', for natives (by host pointer) and
// for mods and guest code (by guest address). A power-of-two block allocator with 32 size bins
// whose bookkeeping lives in the heap's own guest memory, so a reset wipes it with everything else.

#include "runtime/guest_context.h"

#include <cstdint>

namespace runtime {

constexpr std::uint32_t kGuestHeapEnd = 0xA0000000u;
constexpr std::uint32_t kHeapHeaderSize = 160;
// The heap starts at the start address it is given, aligned up to kHeapAlignment; formatting it
// writes kHeapFormattedSize bytes from there, its header and its first block's.
constexpr std::uint32_t kHeapAlignment = 16;
constexpr std::uint32_t kHeapFormattedSize = kHeapHeaderSize + 24;

void init_guest_heap(std::uint8_t* rdram, std::uint32_t start_address);
void* guest_heap_alloc(std::uint8_t* rdram, std::uint32_t size);
void guest_heap_free(std::uint8_t* rdram, void* payload);
void register_heap_exports();

struct GuestHeapStats {
    std::uint32_t capacity;
    std::uint32_t used;
    std::uint32_t peak_used;
    std::uint32_t largest_request;
    std::uint32_t failures;
};
GuestHeapStats guest_heap_stats(std::uint8_t* rdram);
std::uint32_t guest_heap_start();

}  // namespace runtime

void runtime_alloc(std::uint8_t* rdram, guest_context* ctx);
void runtime_free(std::uint8_t* rdram, guest_context* ctx);
