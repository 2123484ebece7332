#pragma once
// Synthetic constants for the game's sine and cosine, planted where the game keeps them: Taylor
// terms of sin r up to r^9 (good to 4e-6 over |r| <= pi/2) and pi split so that multiples of its
// high part subtract exactly.

#include "game/section00/math.h"
#include "runtime/guest_memory.h"

#include <numbers>

namespace section00_test {

inline void plant_trig_constants(const GuestMemory& mem) {
    using namespace game::section00;
    const double pi_high = static_cast<float>(std::numbers::pi);
    for (const TrigConstants* k : {&kSineConstants, &kCosineConstants}) {
        mem.set_f64(k->c1, -1.0 / 6.0);
        mem.set_f64(k->c2, 1.0 / 120.0);
        mem.set_f64(k->c3, -1.0 / 5040.0);
        mem.set_f64(k->c4, 1.0 / 362880.0);
        mem.set_f64(k->reciprocal_pi, 1.0 / std::numbers::pi);
        mem.set_f64(k->pi_high, pi_high);
        mem.set_f64(k->pi_low, std::numbers::pi - pi_high);
    }
    mem.set_f64(kSineRoundUp, 0.5);
    mem.set_f64(kSineRoundDown, 0.5);
    mem.set_f64(kCosineRound, 0.5);
    mem.set_f64(kCosineQuotientOffset, 0.5);
}

}  // namespace section00_test
