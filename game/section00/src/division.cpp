// Integer division as the C library does it on the console: the quotient truncates toward zero,
// a zero divisor traps, and 64-bit division goes through the magnitudes.
#include "game/section00/division.h"

#include "runtime/fatal.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

#include <bit>
#include <limits>

namespace game::section00 {

LdivResult ldiv32(std::int32_t numerator, std::int32_t denominator) {
    if (denominator == 0) {
        do_break(kLdivZeroTrap);
    }
    if (numerator == std::numeric_limits<std::int32_t>::min() && denominator == -1) {
        do_break(kLdivOverflowTrap);
    }
    const auto quotient = guest_quotient(numerator, denominator);
    return {quotient,
            static_cast<std::int32_t>(static_cast<std::uint32_t>(numerator) -
                                      static_cast<std::uint32_t>(quotient) * static_cast<std::uint32_t>(denominator))};
}

U64DivRem u64_divrem(std::uint64_t dividend, std::uint64_t divisor) {
    if (divisor == 0) {
        do_break(kDivremNarrowZeroTrap);
    }
    const GuestDivResult64 result = guest_ddivu(dividend, divisor);
    return {result.lo, result.hi};
}

// The magnitudes are divided unsigned, so the minimum value by -1 gives the minimum value back.
std::int64_t s64_divide(std::int64_t dividend, std::int64_t divisor) {
    const std::uint64_t a =
        dividend < 0 ? 0 - static_cast<std::uint64_t>(dividend) : static_cast<std::uint64_t>(dividend);
    const std::uint64_t b = divisor < 0 ? 0 - static_cast<std::uint64_t>(divisor) : static_cast<std::uint64_t>(divisor);
    std::uint64_t quotient = u64_divrem(a, b).quotient;
    if ((dividend < 0) != (divisor < 0)) {
        quotient = 0 - quotient;
    }
    return static_cast<std::int64_t>(quotient);
}

LldivResult lldiv64(std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t quotient = s64_divide(numerator, denominator);
    const std::uint64_t remainder = static_cast<std::uint64_t>(numerator) -
                                    static_cast<std::uint64_t>(quotient) * static_cast<std::uint64_t>(denominator);
    return {quotient, static_cast<std::int64_t>(remainder)};
}

}  // namespace game::section00

using namespace game::section00;

namespace {

void set_pair(guest_context* ctx, unsigned high_reg, std::uint64_t value) {
    ctx->r[high_reg] = guest_sext32(static_cast<std::uint32_t>(value >> 32));
    ctx->r[high_reg + 1] = guest_sext32(static_cast<std::uint32_t>(value));
}

}  // namespace

void velm_ldiv(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t record = args.u32(0);
    const LdivResult result = ldiv32(args.s32(1), args.s32(2));
    const velm_div_record<std::int32_t> out{mem, record};
    out.quotient = result.quotient;
    out.remainder = result.remainder;
    guest_return(ctx, record);
}

void velm_lldiv(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t record = args.u32(0);
    const auto numerator = static_cast<std::int64_t>(args.u64(2));
    const auto denominator = static_cast<std::int64_t>(args.u64(4));
    const LldivResult result = lldiv64(numerator, denominator);
    const velm_div_record<std::int64_t> out{mem, record};
    out.quotient = result.quotient;
    out.remainder = result.remainder;
    guest_return(ctx, record);
}

void velm_u64_divide(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    set_pair(ctx, reg::v0, u64_divrem(args.u64(0), args.u64(2)).quotient);
}

void velm_u64_remainder(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    set_pair(ctx, reg::v0, u64_divrem(args.u64(0), args.u64(2)).remainder);
}

void velm_s64_divide(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    set_pair(ctx, reg::v0,
             static_cast<std::uint64_t>(
                 s64_divide(static_cast<std::int64_t>(args.u64(0)), static_cast<std::int64_t>(args.u64(2)))));
}

// Divisors of 2^32 and more: the remainder stays in a0:a1 for the remainder routine.
void velm_u64_divrem_wide(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const U64DivRem result = u64_divrem(args.u64(0), args.u64(2));
    set_pair(ctx, reg::v0, result.quotient);
    set_pair(ctx, reg::a0, result.remainder);
}

// Divisors below 2^32: the remainder fits one word and stays in t1.
void velm_u64_divrem_narrow(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const U64DivRem result = u64_divrem(args.u64(0), args.u64(2));
    set_pair(ctx, reg::v0, result.quotient);
    ctx->r[reg::t1] = guest_sext32(static_cast<std::uint32_t>(result.remainder));
}

// Truncation toward zero by shifting the significand; magnitudes of 2^63 and more, infinities and
// NaNs give the minimum value, and 2^63 up to 2^64 wrap.
void velm_float_to_int64(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(GuestArgs{rdram, ctx}.f12());
    const std::int32_t exponent = static_cast<std::int32_t>((bits >> 23) & 0xFF);
    std::uint64_t value;
    if (exponent < 127) {
        value = 0;
    } else if (exponent - 127 >= 64) {
        value = 0x8000000000000000ull;
    } else {
        const std::uint64_t significand = (bits & 0x7FFFFFu) | 0x800000u;
        value = exponent < 150 ? significand >> (150 - exponent) : significand << (exponent - 150);
        if ((bits >> 31) != 0) {
            value = 0 - value;
        }
    }
    set_pair(ctx, reg::v0, value);
}
