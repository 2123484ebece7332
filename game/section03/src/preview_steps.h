#pragma once
// The gameplay preview's hook at a site of the world's routines: true when the native preview has
// handled the site and the game's own step is skipped.

#include "runtime/guest_context.h"
#include "runtime/native_hooks/world_module.h"

#include <cstdint>

namespace game::section03 {

inline bool preview_handled(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site) {
    return velm_native_preview_hook(rdram, ctx, site) != 0;
}

}  // namespace game::section03
