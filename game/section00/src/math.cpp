// Sine and cosine reduce the argument by a multiple of pi and evaluate one odd polynomial, all in
// double precision with the game's own constants, so every step must stay in the game's order.
#include "game/section00/math.h"

#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

#include <bit>
#include <cmath>

using namespace game::section00;

namespace {

// Bits 30-22 of the argument: biased exponent times two plus the top fraction bit.
constexpr std::uint32_t kTinyClass = 230;     // |x| < 2^-12
constexpr std::uint32_t kDirectClass = 255;   // |x| < 1.5
constexpr std::uint32_t kReducedClass = 310;  // |x| < 2^28

std::uint32_t size_class(float x) { return (std::bit_cast<std::uint32_t>(x) >> 22) & 0x1FF; }

// The result for arguments too large to reduce: the game's word for a NaN, or for the rest.
float unreducible_result(const GuestMemory& mem, const TrigConstants& k, float x) {
    return std::isnan(x) ? mem.f32(kTrigNanResult) : mem.f32(k.large_argument_result);
}

// d - dn * pi, with pi split in a high and a low part so the subtraction loses nothing.
double reduce(const GuestMemory& mem, const TrigConstants& k, double d, double dn) {
    return (d - dn * mem.f64(k.pi_high)) - dn * mem.f64(k.pi_low);
}

// r + r^3 (C1 + r^2 (C2 + r^2 (C3 + r^2 C4))), rounded to single, negated for odd multiples of pi.
float odd_polynomial(const GuestMemory& mem, const TrigConstants& k, double r, std::int32_t n) {
    const double r2 = r * r;
    double t = r2 * mem.f64(k.c4);
    t = (t + mem.f64(k.c3)) * r2;
    t = t + mem.f64(k.c2);
    t = t * r2;
    const double y = (r * r2) * (t + mem.f64(k.c1));
    const float s = static_cast<float>(r + y);
    return (n & 1) != 0 ? -s : s;
}

}  // namespace

// The hardware square root: correctly rounded, a NaN for negative arguments.
void velm_sqrtf(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_f32(ctx, std::sqrt(GuestArgs{rdram, ctx}.f12()));
}

void velm_sinf(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const float x = GuestArgs{rdram, ctx}.f12();
    const std::uint32_t k = size_class(x);
    if (k < kTinyClass) {
        guest_return_f32(ctx, x);
        return;
    }
    const double d = x;
    double r = d;
    std::int32_t n = 0;
    if (k >= kReducedClass) {
        guest_return_f32(ctx, unreducible_result(mem, kSineConstants, x));
        return;
    }
    if (k >= kDirectClass) {
        double q = d * mem.f64(kSineConstants.reciprocal_pi);
        q = q >= 0.0 ? q + mem.f64(kSineRoundUp) : q - mem.f64(kSineRoundDown);
        n = guest_trunc_w(q);
        r = reduce(mem, kSineConstants, d, static_cast<double>(n));
    }
    guest_return_f32(ctx, odd_polynomial(mem, kSineConstants, r, n));
}

void velm_cosf(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const float x = GuestArgs{rdram, ctx}.f12();
    if (size_class(x) >= kReducedClass) {
        guest_return_f32(ctx, unreducible_result(mem, kCosineConstants, x));
        return;
    }
    const float a = x > 0.0f ? x : -x;
    const double d = a;
    const double h = mem.f64(kCosineRound);
    double q = d * mem.f64(kCosineConstants.reciprocal_pi) + h;
    q = q >= 0.0 ? q + h : q - h;
    const std::int32_t n = guest_trunc_w(q);
    const double dn = static_cast<double>(n) - mem.f64(kCosineQuotientOffset);
    const double r = reduce(mem, kCosineConstants, d, dn);
    guest_return_f32(ctx, odd_polynomial(mem, kCosineConstants, r, n));
}

void velm_return_zero(std::uint8_t*, guest_context* ctx) { guest_return(ctx, 0); }
