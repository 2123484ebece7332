#pragma once
// What the race's routines share: the recording layer (game/minigame_recording.h) under the
// section's ROM address with the stores and loads of the race's halfword globals, and the typed
// views of its records.

#include "game/minigame_recording.h"
#include "game/recorded_steps.h"
#include "game/section21/addresses.h"
#include "runtime/guest_context.h"

#include <cstdint>

namespace game::section21 {

using game::recording::address_of;
using game::recording::CallFlag;
using game::recording::Double;
using game::recording::Gpr;
using game::recording::RecordedRoutine;
using game::recording::sh_global;
using game::recording::Single;
using game::recording::StoreTag;
namespace mips = formats::mips;

inline RecordedRoutine recorded(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine) {
    return RecordedRoutine{rdram, ctx, kRomAddress, routine};
}

inline void sw_global(RecordedRoutine& r, const Gpr& value, std::uint32_t global) { r.sw(value, global); }

}  // namespace game::section21
