// What generated code calls for float-to-integer conversions and the FPU rounding mode.

#include <cfenv>
#include <cmath>

#include "recompiler/live_generator.h"
#include "runtime/guest_arith.h"

namespace mipsgen {

using guest_detail::to_doubleword;
using guest_detail::to_word;

double round_half_even(double v) {
    // From 2^52 up every double is whole, and NaN and infinities pass through to the conversion's
    // range check. Below it floor, the distance to it and the step up are all exact, whatever
    // rounding mode the guest has set.
    if (!(std::fabs(v) < 4503599627370496.0))
        return v;
    const double below = std::floor(v);
    const double fraction = v - below;
    const bool up = fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0);
    // -0.4 rounds to -0, as the processor's rounding keeps the sign.
    return std::copysign(up ? below + 1.0 : below, v);
}

std::int32_t conv_cvt_w_s(float v) { return to_word(std::nearbyint(static_cast<double>(v))); }
std::int32_t conv_cvt_w_d(double v) { return to_word(std::nearbyint(v)); }
std::int64_t conv_cvt_l_s(float v) { return to_doubleword(std::nearbyint(static_cast<double>(v))); }
std::int64_t conv_cvt_l_d(double v) { return to_doubleword(std::nearbyint(v)); }
std::int32_t conv_round_w_s(float v) { return to_word(round_half_even(static_cast<double>(v))); }
std::int32_t conv_round_w_d(double v) { return to_word(round_half_even(v)); }
std::int64_t conv_round_l_s(float v) { return to_doubleword(round_half_even(static_cast<double>(v))); }
std::int64_t conv_round_l_d(double v) { return to_doubleword(round_half_even(v)); }
std::int32_t conv_ceil_w_s(float v) { return to_word(std::ceil(static_cast<double>(v))); }
std::int32_t conv_ceil_w_d(double v) { return to_word(std::ceil(v)); }
std::int64_t conv_ceil_l_s(float v) { return to_doubleword(std::ceil(static_cast<double>(v))); }
std::int64_t conv_ceil_l_d(double v) { return to_doubleword(std::ceil(v)); }
std::int32_t conv_floor_w_s(float v) { return to_word(std::floor(static_cast<double>(v))); }
std::int32_t conv_floor_w_d(double v) { return to_word(std::floor(v)); }
std::int64_t conv_floor_l_s(float v) { return to_doubleword(std::floor(static_cast<double>(v))); }
std::int64_t conv_floor_l_d(double v) { return to_doubleword(std::floor(v)); }

std::uint32_t host_rounding_to_mips() {
    switch (std::fegetround()) {
        case FE_DOWNWARD:
            return 3;
        case FE_UPWARD:
            return 2;
        case FE_TOWARDZERO:
            return 1;
        default:
            return 0;
    }
}

void set_host_rounding(std::uint32_t fcsr) {
    constexpr int kModes[4] = {FE_TONEAREST, FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD};
    std::fesetround(kModes[fcsr & 3]);
}

}  // namespace mipsgen
