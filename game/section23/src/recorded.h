#pragma once
// The recording layer (game/minigame_recording.h) under section 23's ROM address: every routine
// the minigame's UPDATE reaches reports its instruction stream through it.

#include "game/minigame_recording.h"
#include "game/recorded_steps.h"
#include "game/section23/addresses.h"
#include "game/section23/recorded_objects.h"
#include "runtime/guest_context.h"

#include <cstdint>

namespace game::section23 {

using game::recording::CallFlag;
using game::recording::Double;
using game::recording::FloatWord;
using game::recording::Gpr;
using game::recording::RecordedRoutine;
using game::recording::Single;
using game::recording::StoreTag;

inline RecordedRoutine recorded(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine) {
    return RecordedRoutine{rdram, ctx, kRomAddress, routine};
}

// The tag of the float stores the recorder interpolates as positions or lengths.
inline constexpr StoreTag kMovedStore{1, 0};

using game::recording::float_constant;

}  // namespace game::section23
