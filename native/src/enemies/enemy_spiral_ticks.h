#pragma once
// The spiral sum over whole ticks, summed tick by tick in twice the double's precision: near
// z = 0 the closed form loses its digits to 1 - e^z, so a whole number of ticks of a small step
// is added up as the ticks themselves come, and only the total is rounded to doubles.

#include "native/enemies/enemy_sums.h"

#include <optional>

namespace velm::native_enemy {

// Σ over k = 1..n of (b + c·k)·e^{k·z}, each part the double nearest the sum, for a whole n of
// 1 to kSpiralTicksSummed and |z| below kSpiralTicksBelow; nothing for any other n or z.
constexpr double kSpiralTicksSummed = 64.0;
constexpr double kSpiralTicksBelow = 1e-3;
std::optional<Complex> native_enemy_spiral_ticks(Complex z, double n, double b, double c);

}  // namespace velm::native_enemy
