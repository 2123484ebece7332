#pragma once
// What the game's accessory routines share on the serial interface: the lock that lets one of
// them use it at a time, the frame buffers with the cache of which frame is laid out, the two
// joybus checksums and the channel reset.

#include "game/function_table.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_SERIAL_ACCESS(F, ALIAS)     \
    /* a0 bytes, a1 count. */                      \
    F(velm_voice_data_crc, 0x800504B0, 0x80)       \
    /* a0 queue, a1 port. */                       \
    F(velm_joybus_channel_reset, 0x800510F0, 0xD0) \
    F(velm_si_get_access, 0x80058B54, 0x6C)        \
    F(velm_si_release_access, 0x80058BC0, 0x30)    \
    /* a0 address (bits 10-0 used). */             \
    F(velm_joybus_address_crc, 0x80058BF0, 0x6C)   \
    /* a0 address of a 32-byte block. */           \
    F(velm_joybus_data_crc, 0x80058C5C, 0x84)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SERIAL_ACCESS)

namespace game::section00 {

// The accessory commands' frame buffer (frames for ports 0-3, then the end byte); its last word is
// the control word, 1 whenever a frame is laid out.
constexpr std::uint32_t kAccessoryFrameBuffer = 0x800FE880;
constexpr std::uint32_t kFrameBufferSize = 64;
constexpr std::uint32_t kFrameControlWord = kFrameBufferSize - 4;
// The joybus command of the frame laid out in the accessory buffer, and its port. 0xFE after a
// status query or a motor write, so that the next block transfer lays its frame out again.
constexpr std::uint32_t kSiLastCommand = 0x800DAD18;
constexpr std::uint32_t kSiLastPort = 0x80078950;
constexpr std::uint8_t kNoFrameLaidOut = 0xFE;

constexpr std::uint8_t kFrameEnd = 0xFE;
constexpr std::uint8_t kFramePad = 0xFF;
// Bits 7-6 of a frame's expected-bytes count after the exchange: no answer, malformed entry.
constexpr std::uint8_t kFrameErrorFlags = 0xC0;

// One joybus command in a frame buffer, after its pad byte where it has one: the bytes sent and
// expected, the command, then the bytes that follow it (its arguments, then its answer).
struct velm_joybus_frame : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kHeaderSize = 3;
    GuestField<std::uint8_t> sent{this, 0};
    // After the exchange its top bits carry the transfer's error flags (kFrameErrorFlags).
    GuestField<std::uint8_t> expected{this, 1};
    GuestField<std::uint8_t> command{this, 2};
    // Byte n after the command.
    GuestField<std::uint8_t> body(std::uint32_t n) const { return GuestField<std::uint8_t>{at(kHeaderSize + n)}; }
};

// The serial layer's directions.
constexpr std::uint32_t kSiRead = 0;   // run the commands and copy the answers back
constexpr std::uint32_t kSiWrite = 1;  // guest memory to the joybus buffer

// Zero bytes for the ports in front of `port` in a frame buffer; the port's frame starts after them.
std::uint32_t si_frame_of_port(const GuestMemory& mem, std::uint32_t buffer, std::uint32_t port);
// Sends a frame buffer to the serial layer, waits on `queue`, fetches the answers back and waits
// again; the fetch's result.
std::int32_t si_exchange(std::uint8_t* rdram, guest_context* ctx, std::uint32_t queue, std::uint32_t buffer);

}  // namespace game::section00
