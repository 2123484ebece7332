#pragma once
// The C library's memory and string routines (copy, clear, fill, compare, search, length),
// printing into a buffer, and the video scale setter.

#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <cstdint>

void velm_copy_bytes(std::uint8_t* rdram, guest_context* ctx);
void velm_zero_bytes(std::uint8_t* rdram, guest_context* ctx);
void velm_strchr(std::uint8_t* rdram, guest_context* ctx);
void velm_strlen(std::uint8_t* rdram, guest_context* ctx);
void velm_memcpy(std::uint8_t* rdram, guest_context* ctx);
void velm_sprintf(std::uint8_t* rdram, guest_context* ctx);
void velm_sprintf_sink(std::uint8_t* rdram, guest_context* ctx);
void velm_vi_set_y_scale(std::uint8_t* rdram, guest_context* ctx);
void velm_memset(std::uint8_t* rdram, guest_context* ctx);
void velm_bytes_differ(std::uint8_t* rdram, guest_context* ctx);

namespace game::section00 {

constexpr std::uint32_t kSprintfSinkAddress = 0x80058208;
constexpr std::uint32_t kViStateRecordPointer = 0x80078A64;

// The routines' bodies, shared with the print engine.
std::uint32_t guest_strchr(const GuestMemory& mem, std::uint32_t string, std::int8_t character);
std::uint32_t guest_strlen(const GuestMemory& mem, std::uint32_t string);
void guest_memcpy(const GuestMemory& mem, std::uint32_t destination, std::uint32_t source, std::uint32_t count);

}  // namespace game::section00
