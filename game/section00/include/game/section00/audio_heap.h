#pragma once
// The sound system's bump heap, which nothing ever gives back, and the two byte routines the sound
// code uses (fill and overlap-safe copy).

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_AUDIO_HEAP(F, ALIAS)                                                            \
    /* a0 heap record, a1 block address, a2 block length. */                                           \
    F(velm_audio_heap_init, 0x80054600, 0x40)                                                          \
    /* a0, a1 not read, a2 heap record, a3 count, sp+16 element size -> v0 address, or 0 (no room). */ \
    F(velm_audio_heap_alloc, 0x80054640, 0x50)                                                         \
    /* a0 block address, a1 block length: zeroes the block and lays the sound heap over it. */         \
    F(velm_sound_heap_setup, 0x8004E2A0, 0x5C)                                                         \
    /* a0 size in bytes -> v0 address on the sound heap, or 0 (no room). */                            \
    F(velm_sound_heap_alloc, 0x8004E2FC, 0x60)                                                         \
    /* -> v0 the bytes handed out of the sound heap so far. */                                         \
    F(velm_audio_heap_used, 0x8004E35C, 0x40)                                                          \
    /* -> v0 the sound heap record. */                                                                 \
    F(velm_audio_heap_get, 0x8004E39C, 0x30)                                                           \
    /* a0 address, a1 byte value, a2 count. */                                                         \
    F(velm_audio_memset, 0x8004E3CC, 0x78)                                                             \
    /* a0 destination, a1 source, a2 count; overlapping areas are copied correctly. */                 \
    F(velm_audio_memmove, 0x8004E444, 0x11C)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_AUDIO_HEAP)

// The synthesizer's code knows the record-level routines by these names as well.
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_heap_create, velm_audio_heap_init)
VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_heap_alloc_from, velm_audio_heap_alloc)

namespace game::section00 {

// The heap all of the sound system's memory comes from.
constexpr std::uint32_t kSoundHeap = 0x80080130;

struct velm_audio_heap : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 16;
    GuestField<std::uint32_t> base{this, 0x0};
    GuestField<std::uint32_t> current{this, 0x4};
    // Measured from base, so that base + length is the block's own end (see velm_audio_heap_init).
    GuestField<std::int32_t> length{this, 0x8};
    GuestField<std::int32_t> count{this, 0xC};
};

// The sound code cannot go on without the memory it asked for: a 0 would become a null guest
// pointer. Allocates `size` bytes from the sound heap, or ends the program with a message that
// names `what`.
std::uint32_t sound_heap_alloc_or_exit(std::uint8_t* rdram, guest_context* ctx, std::uint32_t size, const char* what);
// The same for `count` elements of `size` bytes from the heap record `heap`.
std::uint32_t audio_heap_alloc_or_exit(std::uint8_t* rdram, guest_context* ctx, std::uint32_t heap, std::uint32_t count,
                                       std::uint32_t size, const char* what);

}  // namespace game::section00
