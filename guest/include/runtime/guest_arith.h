#pragma once
// The console's arithmetic where the host's differs. The VR4300 never traps on integer division
// and its float-to-integer conversions saturate to one value; the host would trap or be undefined.

#include <cmath>
#include <cstdint>
#include <limits>

// ADDU, SUBU: word sums and differences wrap around; the host's signed overflow is undefined. The
// game's sample clocks count on the wrap.
constexpr std::int32_t guest_add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t guest_sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// MULT's low word, and a word shifted left (SLL): they wrap as the sums do.
constexpr std::int32_t guest_mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
struct GuestDivResult {
    std::uint32_t lo;  // quotient
    std::uint32_t hi;  // remainder
};

// DIV: a divisor of 0 leaves the dividend in HI and -1 (dividend >= 0) or 1 in LO;
// INT32_MIN / -1 gives INT32_MIN with remainder 0.
constexpr GuestDivResult guest_div(std::int32_t a, std::int32_t b) {
    if (b == 0) {
        return {a >= 0 ? 0xFFFFFFFFu : 1u, static_cast<std::uint32_t>(a)};
    }
    if (a == std::numeric_limits<std::int32_t>::min() && b == -1) {
        return {static_cast<std::uint32_t>(a), 0u};
    }
    return {static_cast<std::uint32_t>(a / b), static_cast<std::uint32_t>(a % b)};
}

// The quotient and the remainder of DIV as signed words, for code that wants one of them.
constexpr std::int32_t guest_quotient(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(guest_div(a, b).lo);
}
constexpr std::int32_t guest_remainder(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(guest_div(a, b).hi);
}

// DIVU: a divisor of 0 gives 0xFFFFFFFF and leaves the dividend in HI.
constexpr GuestDivResult guest_divu(std::uint32_t a, std::uint32_t b) {
    if (b == 0) {
        return {0xFFFFFFFFu, a};
    }
    return {a / b, a % b};
}

struct GuestDivResult64 {
    std::uint64_t lo;
    std::uint64_t hi;
};

constexpr GuestDivResult64 guest_ddiv(std::int64_t a, std::int64_t b) {
    if (b == 0) {
        return {a >= 0 ? ~0ull : 1ull, static_cast<std::uint64_t>(a)};
    }
    if (a == std::numeric_limits<std::int64_t>::min() && b == -1) {
        return {static_cast<std::uint64_t>(a), 0ull};
    }
    return {static_cast<std::uint64_t>(a / b), static_cast<std::uint64_t>(a % b)};
}

constexpr GuestDivResult64 guest_ddivu(std::uint64_t a, std::uint64_t b) {
    if (b == 0) {
        return {~0ull, a};
    }
    return {a / b, a % b};
}

// Float-to-word conversions: a NaN, an infinity or any value outside the 32-bit range converts
// to 0x80000000, the console's invalid-operation result.
constexpr std::int32_t kGuestInvalidWord = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kGuestInvalidDoubleword = std::numeric_limits<std::int64_t>::min();

namespace guest_detail {
inline std::int32_t to_word(double integral) {
    if (!(integral >= -2147483648.0 && integral <= 2147483647.0)) {
        return kGuestInvalidWord;
    }
    return static_cast<std::int32_t>(integral);
}
inline std::int64_t to_doubleword(double integral) {
    if (!(integral >= -9223372036854775808.0 && integral < 9223372036854775808.0)) {
        return kGuestInvalidDoubleword;
    }
    return static_cast<std::int64_t>(integral);
}
}  // namespace guest_detail

// trunc.w: toward zero.
inline std::int32_t guest_trunc_w(double v) { return guest_detail::to_word(std::trunc(v)); }
inline std::int32_t guest_trunc_w(float v) { return guest_trunc_w(static_cast<double>(v)); }
// round.w and cvt.w in the default rounding mode: to nearest, ties to even.
inline std::int32_t guest_round_w(double v) { return guest_detail::to_word(std::nearbyint(v)); }
inline std::int32_t guest_round_w(float v) { return guest_round_w(static_cast<double>(v)); }
inline std::int32_t guest_floor_w(double v) { return guest_detail::to_word(std::floor(v)); }
inline std::int32_t guest_floor_w(float v) { return guest_floor_w(static_cast<double>(v)); }
inline std::int32_t guest_ceil_w(double v) { return guest_detail::to_word(std::ceil(v)); }
inline std::int32_t guest_ceil_w(float v) { return guest_ceil_w(static_cast<double>(v)); }
// trunc.l: toward zero, 64-bit.
// Float-to-unsigned as the game's compiled code converts: a value below the bias 2^31 converts
// directly; a larger one has the bias taken off first and bit 31 set afterwards. A double's bias
// is the program's own constant, read from its data where the code reads it.
inline std::uint32_t guest_trunc_unsigned(double v, double bias) {
    if (v < bias) {
        return static_cast<std::uint32_t>(guest_trunc_w(v));
    }
    return static_cast<std::uint32_t>(guest_trunc_w(v - bias)) | std::uint32_t{1} << 31;
}
inline std::uint32_t guest_trunc_unsigned(float v) {
    constexpr float kBias = 2147483648.0f;
    if (v < kBias) {
        return static_cast<std::uint32_t>(guest_trunc_w(v));
    }
    return static_cast<std::uint32_t>(guest_trunc_w(v - kBias)) | std::uint32_t{1} << 31;
}

inline std::int64_t guest_trunc_l(double v) { return guest_detail::to_doubleword(std::trunc(v)); }
inline std::int64_t guest_trunc_l(float v) { return guest_trunc_l(static_cast<double>(v)); }
