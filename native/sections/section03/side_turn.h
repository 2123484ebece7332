#pragma once
// The world's turn of an object toward the player, run on the side (`PreviewWorld::turn_toward_player`).

#include "native/preview/preview_world.h"

#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace velm::native_preview::side_turn {

PreviewSideTurn turn_toward_player(const guest_context* ctx, GuestMemory mem, std::uint32_t object, float step);

}  // namespace velm::native_preview::side_turn
