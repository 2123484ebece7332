#pragma once
// Cartridge items: the stream decoder of compressed items, its byte reader and writer, and the
// scene bump pointer's accessors.

#include "runtime/guest_context.h"

#include <cstdint>

// a0 ROM address of the item's header, a1 destination -> v0 bytes written, or -1 when the stream
// describes more bytes than the item's size (nothing is written past the size).
void velm_rom_stream_decode(std::uint8_t* rdram, guest_context* ctx);
// a0 -> remaining count, a1 -> bytes-left halfword, a2 -> next ROM address, a3 -> read pointer,
// sp+16 -> staging buffer address; v0 the next stored byte, or -1 at the end of the stream.
void velm_rom_stream_read_byte(std::uint8_t* rdram, guest_context* ctx);
// a0 byte, a1 -> output pointer.
void velm_stream_put_byte(std::uint8_t* rdram, guest_context* ctx);
void velm_scene_bump_set(std::uint8_t* rdram, guest_context* ctx);
void velm_scene_bump_get(std::uint8_t* rdram, guest_context* ctx);
void velm_scene_bump_align16(std::uint8_t* rdram, guest_context* ctx);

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
