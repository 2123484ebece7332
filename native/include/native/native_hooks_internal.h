#pragma once
// What the native session's hook files share: the register-file copy native code runs game code on,
// the received word of a guest loop, and the wake handling the game loop and the resource barrier
// both run.

#include "native/native_scheduler.h"

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_session {

// Copies a register file whole and points the copy's odd floating-point registers into the copy.
void native_copy_guest_context(guest_context* destination, const guest_context* source);

// The word a guest loop received into, at its stack pointer + 16.
std::uint32_t native_received_word(std::uint8_t* rdram, const guest_context* ctx);

// The game loop's handling of a native wake (the halt check aside): the tick, then at most one claim.
void native_scheduler_handle_wake(std::uint8_t* rdram, guest_context* ctx, std::int64_t now);

}  // namespace velm::native_session
