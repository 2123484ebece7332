#pragma once
// The players' companions, whose code is one in both twins: each walks in with its figure and a
// loser's is stretched in depth at the results.

#include "runtime/guest_context.h"

#include <cstdint>

namespace game::twin_throwing {

struct CompanionLayout {
    std::uint32_t rom;
    std::uint32_t routine;
    std::uint32_t first_record;
    std::uint32_t phase;
    std::uint32_t counter;
    std::uint32_t players;
    std::uint32_t player_size;
    std::int32_t rank;
    float depth;
    std::uint32_t stretch;  // the f64 factor of a loser's depth scale
    std::uint32_t site;     // the depth store
};

// a0 player p.
void companion_update(std::uint8_t* rdram, guest_context* ctx, const CompanionLayout& layout);

}  // namespace game::twin_throwing
