#pragma once
// Section 27's recorded routines are written on the twins' steps (game/throwing_twins/twin_steps.h)
// under the section's ROM address.

#include "game/section27/addresses.h"
#include "game/throwing_twins/twin_steps.h"

namespace game::section27 {

using namespace game::twin_throwing;

inline RecordedRoutine recorded(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine) {
    return RecordedRoutine{rdram, ctx, kRomAddress, routine};
}

}  // namespace game::section27
