#pragma once
// Cartridge items: the stream decoder of compressed items, its byte reader and writer, and the
// scene bump pointer's accessors.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_ROM_ITEMS(F, ALIAS)                                                               \
    /* a0 ROM address of the item's header, a1 destination -> v0 bytes written, or -1 when the stream */ \
    /* describes more bytes than the item's size (nothing is written past the size). */                  \
    F(velm_rom_stream_decode, 0x800340E8, 0x5A8)                                                         \
    /* a0 -> remaining count, a1 -> bytes-left halfword, a2 -> next ROM address, a3 -> read pointer, */  \
    /* sp+16 -> staging buffer address; v0 the next stored byte, or -1 at the end of the stream. */      \
    F(velm_rom_stream_read_byte, 0x80034000, 0xD0)                                                       \
    /* a0 byte, a1 -> output pointer. */                                                                 \
    F(velm_stream_put_byte, 0x800340D0, 0x18)                                                            \
    F(velm_scene_bump_set, 0x800309E0, 0xC)                                                              \
    F(velm_scene_bump_get, 0x800309EC, 0xC)                                                              \
    F(velm_scene_bump_align16, 0x800309F8, 0xF0)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_ROM_ITEMS)

namespace game::section00::rom_item {
// The 16-byte header in front of every cartridge item (big-endian words).
constexpr std::uint32_t kHeaderSize = 16;
constexpr std::uint32_t kMethodOffset = 0;
constexpr std::uint32_t kStoredLengthOffset = 8;
constexpr std::uint32_t kItemSizeOffset = 12;
constexpr std::uint32_t kMethodStored = 0;
// The decoder's fixed buffers.
constexpr std::uint32_t kStagingBuffer = 0x8007EF00;
constexpr std::uint32_t kWindow = 0x8007F300;
constexpr std::uint32_t kBufferSize = 1024;
constexpr std::uint32_t kWindowStart = 958;
constexpr std::uint32_t kSceneBumpPointer = 0x80171588;
}  // namespace game::section00::rom_item
