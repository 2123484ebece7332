#pragma once
// Section 47's answer table as the overlay's data holds it, with distinct answers in every row, so
// that an entry judged against the wrong row or element fails.

#include "game/section47/addresses.h"
#include "runtime/guest_memory.h"

#include <array>
#include <cstdint>

namespace section47_world {

// Answer row 2 is (2, 0, 1); the others hold distinct wrong answers.
inline constexpr std::int16_t kRightRow = 2;
inline constexpr std::array<std::int8_t, 18> kAnswers{0, 1, 2, 1, 2, 0, 2, 0, 1, 1, 0, 2, 0, 2, 1, 2, 1, 0};

inline void plant_answer_table(const GuestMemory& mem) {
    for (std::uint32_t i = 0; i < kAnswers.size(); ++i) {
        mem.set_s8(game::section47::kAnswerTable + i, kAnswers[i]);
    }
}

}  // namespace section47_world
