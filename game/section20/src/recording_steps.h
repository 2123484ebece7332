#pragma once
// What the routines a minigame update calls tell the native minigame recorder after each of
// their calls: the callee, and whether the recorder keeps the expression the callee left in f0
// (as a rule after the framework's own routines) or drops it (after the kernel's).

#include "game/section20/addresses.h"
#include "runtime/native_hooks/minigames.h"

#include <cstdint>

namespace game::section20 {

constexpr std::uint32_t kResultDropped = 0;
constexpr std::uint32_t kResultKept = 1;

inline void recorded_call(std::uint8_t* rdram, guest_context* ctx, std::uint32_t callee, std::uint32_t flag) {
    velm_native_minigame_call(rdram, ctx, kRomAddress, callee, flag);
}

}  // namespace game::section20
