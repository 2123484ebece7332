#pragma once
// The recording layer (game/minigame_recording.h) under section 23's ROM address: every routine
// the minigame's UPDATE reaches reports its instruction stream through it.

#include "game/minigame_recording.h"
#include "game/section23/addresses.h"
#include "runtime/guest_context.h"

#include <bit>
#include <cstdint>

namespace game::section23 {

using game::recording::CallFlag;
using game::recording::Double;
using game::recording::Gpr;
using game::recording::RecordedRoutine;
using game::recording::Single;
using game::recording::StoreTag;

inline RecordedRoutine recorded(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine) {
    return RecordedRoutine{rdram, ctx, kRomAddress, routine};
}

// The tag of the float stores the recorder interpolates as positions or lengths.
inline constexpr StoreTag kMovedStore{1, 0};

// A float constant of the code: its bits into at (lui, and ori where the low half is not zero),
// then mtc1 at, fs.
inline Single float_constant(RecordedRoutine& r, float value, unsigned fs) {
    return r.mtc1(r.li(reg::at, std::bit_cast<std::int32_t>(value)), fs);
}

}  // namespace game::section23
