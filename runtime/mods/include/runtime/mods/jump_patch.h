#pragma once
// Redirecting a translated game function to other host code by overwriting the start of its host
// code with an absolute jump (x86-64: mov rax, imm64; jmp rax, 12 bytes). Every translated host
// function starts on a 16-byte boundary at least 16 bytes before the next one, so the jump stays
// within its own code; the first 16 bytes are kept to undo it.

#include "runtime/guest_context.h"

#include <array>
#include <cstdint>

namespace runtime::mods {

using HostCodeBytes = std::array<std::uint8_t, 16>;

HostCodeBytes read_host_code(guest_func function);
// False when the host code could not be made writable.
bool write_jump_patch(guest_func function, guest_func target);
bool restore_host_code(guest_func function, const HostCodeBytes& bytes);

}  // namespace runtime::mods
