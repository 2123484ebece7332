#pragma once
// The game heap (one address-ordered list of blocks with 16-byte headers, best fit in 16-byte
// units) and the memory layout the kernel sets up around it.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_GAME_HEAP(F, ALIAS)                                              \
    /* a0 size -> v0 payload address, 0 when nothing could be allocated. */             \
    F(velm_heap_alloc, 0x80033B68, 0x3C)                                                \
    /* a0 payload -> v0 0 freed, 1 for 0 or a block already free, -1 without a heap. */ \
    F(velm_heap_free, 0x80033C50, 0x3B0)                                                \
    /* a0 first header, a1 size -> v0 payload or 0. */                                  \
    F(velm_heap_alloc_in, 0x80033A88, 0xE0)                                             \
    /* a0 first header, a1 payload -> v0 as velm_heap_free. */                          \
    F(velm_heap_free_in, 0x80033BA4, 0xAC)                                              \
    /* a0 region start, a1 region size -> v0 0, or -1 for a region below 32 bytes. */   \
    F(velm_heap_init, 0x80033A50, 0x38)                                                 \
    /* a0 region start, a1 region size -> v0 the first header, or -1. */                \
    F(velm_heap_region_init, 0x80033A14, 0x3C)                                          \
    F(velm_scene_heap_init, 0x8003155C, 0x2C)                                           \
    F(velm_memory_layout_set_default, 0x80031588, 0xD0)                                 \
    F(velm_video_and_heap_setup, 0x800314E4, 0x78)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_GAME_HEAP)
VELM_FUNCTION_NAME_ALIAS(section00, velm_heap_alloc_block, velm_heap_alloc_in)
VELM_FUNCTION_NAME_ALIAS(section00, velm_video_setup_320, velm_memory_layout_set_default)
VELM_FUNCTION_NAME_ALIAS(section00, velm_video_apply, velm_video_and_heap_setup)

struct guest_context;

namespace game::section00 {

// A block's header, in front of its payload; the blocks chain from kHeapHead.
struct velm_heap_block : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 16;
    GuestField<std::uint32_t> next{this, 0x0};
    GuestField<std::uint32_t> size{this, 0x4};
    GuestField<std::uint32_t> in_use{this, 0x8};
    GuestField<std::uint32_t> region_size{this, 0xC};
};

// A game-heap block the caller cannot do without: when the heap has none, the game ends with a
// message naming `what` instead of writing through address 0. A request of 0 bytes may give 0.
std::uint32_t game_heap_alloc_or_exit(std::uint8_t* rdram, guest_context* ctx, std::uint32_t size, const char* what);

// Gives a block back to the game heap (velm_heap_free), whatever its answer.
void game_heap_free(std::uint8_t* rdram, guest_context* ctx, std::uint32_t block);

// The two colour framebuffers of the default memory layout, at the top of the 4 MiB.
namespace default_layout {
inline constexpr std::uint32_t kFramebufferA = 0x803B5000;
inline constexpr std::uint32_t kFramebufferB = 0x803DA800;
}  // namespace default_layout

}  // namespace game::section00
