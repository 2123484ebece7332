#pragma once
// The C library's memory and string routines (copy, clear, fill, compare, search, length),
// printing into a buffer, and the video scale setter.

#include "game/function_table.h"
#include "runtime/guest_memory.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_STRINGS(F, ALIAS)     \
    F(velm_copy_bytes, 0x80057D60, 0x320)    \
    F(velm_zero_bytes, 0x80058080, 0xA0)     \
    F(velm_strchr, 0x80058120, 0x40)         \
    F(velm_strlen, 0x80058160, 0x24)         \
    F(velm_memcpy, 0x80058184, 0x2C)         \
    F(velm_sprintf, 0x800581B0, 0x58)        \
    F(velm_sprintf_sink, 0x80058208, 0x40)   \
    F(velm_vi_set_y_scale, 0x80059BD0, 0x50) \
    F(velm_memset, 0x80061F90, 0x108)        \
    F(velm_bytes_differ, 0x8005F8C0, 0x110)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_STRINGS)

namespace game::section00 {

constexpr std::uint32_t kViStateRecordPointer = 0x80078A64;

// The routines' bodies, shared with the print engine.
std::uint32_t guest_strchr(const GuestMemory& mem, std::uint32_t string, std::int8_t character);
std::uint32_t guest_strlen(const GuestMemory& mem, std::uint32_t string);
void guest_memcpy(const GuestMemory& mem, std::uint32_t destination, std::uint32_t source, std::uint32_t count);

// Copies through the game's own routine (velm_copy_bytes), where the game calls it.
void call_copy_bytes(std::uint8_t* rdram, guest_context* ctx, std::uint32_t from, std::uint32_t to,
                     std::uint32_t count);

}  // namespace game::section00
