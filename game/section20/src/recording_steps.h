#pragma once
// What the routines a minigame update calls tell the native minigame recorder after each of
// their calls: the callee, and whether it is the framework's own routine (whose result
// expression the recorder keeps) or a kernel routine.

#include "game/section20/addresses.h"
#include "runtime/native_hooks/minigames.h"

#include <cstdint>

namespace game::section20 {

constexpr std::uint32_t kKernelCallee = 0;
constexpr std::uint32_t kFrameworkCallee = 1;

inline void recorded_call(std::uint8_t* rdram, guest_context* ctx, std::uint32_t callee, std::uint32_t flag) {
    velm_native_minigame_call(rdram, ctx, kRomAddress, callee, flag);
}

}  // namespace game::section20
