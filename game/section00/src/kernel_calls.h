#pragma once
// Calls the kernel's files make the same way: a guest function without arguments entered at its
// address as the game calls it, and the console's CPU count.

#include "runtime/guest_call.h"
#include "runtime/os_calls.h"
#include "runtime/sections.h"

#include <cstdint>

namespace game::section00::kernel {

inline void call_at(std::uint8_t* rdram, guest_context* ctx, std::uint32_t address) {
    GuestCall{rdram, ctx}.call(get_function(address));
}

inline std::uint32_t cpu_count(std::uint8_t* rdram, guest_context* ctx) {
    return GuestCall{rdram, ctx}.call(clock_count_runtime).v0();
}

}  // namespace game::section00::kernel
