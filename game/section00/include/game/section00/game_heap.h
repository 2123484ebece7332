#pragma once
// The game heap (one address-ordered list of blocks with 16-byte headers, best fit in 16-byte
// units) and the memory layout the kernel sets up around it.

#include "runtime/guest_context.h"

#include <cstdint>

// a0 size -> v0 payload address, 0 when nothing could be allocated.
void velm_heap_alloc(std::uint8_t* rdram, guest_context* ctx);
// a0 payload -> v0 0 freed, 1 for 0 or a block already free, -1 without a heap.
void velm_heap_free(std::uint8_t* rdram, guest_context* ctx);
// a0 first header, a1 size -> v0 payload or 0.
void velm_heap_alloc_in(std::uint8_t* rdram, guest_context* ctx);
// a0 first header, a1 payload -> v0 as velm_heap_free.
void velm_heap_free_in(std::uint8_t* rdram, guest_context* ctx);
// a0 region start, a1 region size -> v0 0, or -1 for a region below 32 bytes.
void velm_heap_init(std::uint8_t* rdram, guest_context* ctx);
// a0 region start, a1 region size -> v0 the first header, or -1.
void velm_heap_region_init(std::uint8_t* rdram, guest_context* ctx);
void velm_scene_heap_init(std::uint8_t* rdram, guest_context* ctx);
void velm_memory_layout_set_default(std::uint8_t* rdram, guest_context* ctx);
void velm_video_and_heap_setup(std::uint8_t* rdram, guest_context* ctx);
