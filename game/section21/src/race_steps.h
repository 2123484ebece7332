#pragma once
// What the race's routines share: the recording layer (game/minigame_recording.h) under the
// section's ROM address with the stores and loads of the race's halfword globals, and the typed
// views of its records.

#include "game/minigame_recording.h"
#include "game/section21/addresses.h"
#include "runtime/guest_context.h"

#include <cstdint>

namespace game::section21 {

using game::recording::CallFlag;
using game::recording::Double;
using game::recording::Gpr;
using game::recording::RecordedRoutine;
using game::recording::Single;
using game::recording::StoreTag;
namespace mips = formats::mips;

inline RecordedRoutine recorded(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine) {
    return RecordedRoutine{rdram, ctx, kRomAddress, routine};
}

// sh value, low(global)(at) behind lui at, high(global).
inline void sh_global(RecordedRoutine& r, const Gpr& value, std::uint32_t global) {
    r.sh(value, mips::low(global), r.lui(reg::at, mips::high(global)));
}
inline void sw_global(RecordedRoutine& r, const Gpr& value, std::uint32_t global) { r.sw(value, global); }

// lui rt, high(address); addiu rt, rt, low(address).
inline Gpr address_of(RecordedRoutine& r, unsigned rt, std::uint32_t address) {
    Gpr base = r.lui(rt, mips::high(address));
    base = base + mips::low(address);
    return base;
}

}  // namespace game::section21
