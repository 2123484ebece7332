#pragma once
// The work block's counters and kind values by number, at the offsets the object library's work
// record declares: the enemy layer's equations name the address of the word they follow, and its
// reads take the same offsets.

#include "game/section03/object_pool.h"

#include <cstdint>

namespace velm::native_enemy {

inline constexpr std::uint32_t work_counter(std::uint32_t n) {
    return game::section03::velm_object_work::counter_offset(n);
}
inline constexpr std::uint32_t work_value(std::uint32_t n) {
    return game::section03::velm_object_work::value_offset(n);
}

}  // namespace velm::native_enemy
