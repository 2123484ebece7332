#pragma once
// Exact shortcuts for chains of vector operations whose intermediate accumulators nobody reads: the
// hot handlers compute a chain's results from the bounds of its products instead of carrying a
// 48-bit accumulator through every step, and write the accumulator once, at the end of the
// command, with the step-by-step operations. Each shortcut gives bit for bit what the chain named
// beside it gives, for every input.

#include "audio_rsp/vector_unit.h"

namespace audio_rsp::vu_detail {

// clamp_signed(mulf(s, t)): saturate16((2 s t + 0x8000) >> 16) = (s t + 0x4000) >> 15. With the
// product as H * 65536 + L (H signed, L unsigned) that is 2H + ((L + 0x4000) >> 15), and the last
// term is ((L >> 14) + 1) >> 1, an unsigned average with zero. 2H fits 16 bits but for -32768
// squared (H = 0x4000, L = 0), where the saturating doubling gives 0x7FFF; the true result never
// exceeds 0x7FFF otherwise, so the final saturating add never clips.
inline __m128i mulf_clamped(__m128i s, __m128i t) {
    const __m128i high = _mm_mulhi_epi16(s, t);
    const __m128i rounding = _mm_avg_epu16(_mm_srli_epi16(_mm_mullo_epi16(s, t), 14), _mm_setzero_si128());
    return _mm_adds_epi16(_mm_adds_epi16(high, high), rounding);
}

// The same with SSSE3's pmulhrsw, (s t + 0x4000) >> 15 in one instruction, exact wherever s and t
// are not both -32768 (that square wraps to -32768 where the clamp gives 0x7FFF). The compiler may
// not assume SSSE3 of the host, so the instruction is asked for directly, and only on a host that
// `host_has_ssse3` found to have it.
inline __m128i mulf_rounded(__m128i s, __m128i t) {
    asm("pmulhrsw %1, %0" : "+x"(s) : "x"(t));
    return s;
}
bool host_has_ssse3();

// Whether a lane of v is -32768.
inline bool has_min_lane(__m128i v) {
    return _mm_movemask_epi8(_mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(0x8000)))) != 0;
}

// clamp_signed(macf(mulf(a, b), c, d)): saturate16((2 a b + 2 c d + 0x8000) >> 16). P = a b + c d
// lies in [-2^31 + 2^16, 2^31], so pmaddwd's wrapped sum less 2^16 is P - 2^16 exactly; halving
// before the final shift keeps the rounding sum inside 32 bits without changing the floor.
inline __m128i mulf_macf_clamped(__m128i a, __m128i b, __m128i c, __m128i d) {
    const __m128i lift = _mm_set1_epi32(0x10000);
    const __m128i round = _mm_set1_epi32(0xA000);  // (2^16 + 0x4000) / 2
    const auto half = [&](__m128i products) {
        const __m128i halved = _mm_srai_epi32(_mm_sub_epi32(products, lift), 1);
        return _mm_srai_epi32(_mm_add_epi32(halved, round), 14);
    };
    const __m128i lanes03 = half(_mm_madd_epi16(_mm_unpacklo_epi16(a, c), _mm_unpacklo_epi16(b, d)));
    const __m128i lanes47 = half(_mm_madd_epi16(_mm_unpackhi_epi16(a, c), _mm_unpackhi_epi16(b, d)));
    return _mm_packs_epi32(lanes03, lanes47);
}

// The same where no lane of b is -32768, as for a mixer whose keep constant is not: then
// |a b| < 2^30 and P, with the rounding added, lies strictly inside the signed 32-bit range.
inline __m128i mulf_macf_clamped_inside(__m128i a, __m128i b, __m128i c, __m128i d) {
    const __m128i round = _mm_set1_epi32(0x4000);
    const __m128i lanes03 =
        _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, c), _mm_unpacklo_epi16(b, d)), round), 15);
    const __m128i lanes47 =
        _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, c), _mm_unpackhi_epi16(b, d)), round), 15);
    return _mm_packs_epi32(lanes03, lanes47);
}

// A 16.16 value times a 16.16 rate, as the chain mudl(f, rf), madm(i, rf), madn(f, ri), madh(i, ri)
// leaves it: the fraction is clamp_low after the third product, the integer clamp_signed after the
// fourth. With t1 = (f rf) >> 16 and the two mixed products split into a signed high and an
// unsigned low half, the sum of the first three is H * 65536 + L with H = hi2 + hi3 + carries of
// L in [-65536, 65534]; no 48-bit sum can wrap, so the integer is saturate16(H + i ri).
struct Fixed1616 {
    __m128i integer;
    __m128i fraction;
};

[[gnu::always_inline]] inline Fixed1616 multiply_16_16(__m128i integer, __m128i fraction, __m128i rate_integer,
                                                       __m128i rate_fraction) {
    const __m128i t1 = _mm_mulhi_epu16(fraction, rate_fraction);
    const __m128i low2 = _mm_mullo_epi16(integer, rate_fraction);
    const __m128i high2 = _mm_sub_epi16(_mm_mulhi_epu16(integer, rate_fraction),
                                        _mm_and_si128(_mm_srai_epi16(integer, 15), rate_fraction));
    const __m128i low3 = _mm_mullo_epi16(fraction, rate_integer);
    const __m128i high3 = _mm_sub_epi16(_mm_mulhi_epu16(fraction, rate_integer),
                                        _mm_and_si128(_mm_srai_epi16(rate_integer, 15), fraction));
    // The low halves' sum and its carries (a no-carry lane gives -1 from the compare).
    const __m128i low12 = _mm_add_epi16(t1, low2);
    const __m128i no_carry12 = _mm_cmpeq_epi16(_mm_adds_epu16(t1, low2), low12);
    const __m128i low = _mm_add_epi16(low12, low3);
    const __m128i no_carry3 = _mm_cmpeq_epi16(_mm_adds_epu16(low12, low3), low);
    const __m128i carries = _mm_add_epi16(_mm_add_epi16(no_carry12, no_carry3), _mm_set1_epi16(2));
    const __m128i high2_sign = _mm_srai_epi16(high2, 15);
    const __m128i high3_sign = _mm_srai_epi16(high3, 15);
    const __m128i zero = _mm_setzero_si128();
    const __m128i h03 =
        _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(high2, high2_sign), _mm_unpacklo_epi16(high3, high3_sign)),
                      _mm_unpacklo_epi16(carries, zero));
    const __m128i h47 =
        _mm_add_epi32(_mm_add_epi32(_mm_unpackhi_epi16(high2, high2_sign), _mm_unpackhi_epi16(high3, high3_sign)),
                      _mm_unpackhi_epi16(carries, zero));
    // Within H's range a lane fits 16 bits exactly when its saturated and wrapped values agree.
    const __m128i high_saturated = _mm_packs_epi32(h03, h47);
    const __m128i high_wrapped = _mm_add_epi16(_mm_add_epi16(high2, high3), carries);
    const __m128i in_range = _mm_cmpeq_epi16(high_saturated, high_wrapped);
    const __m128i beyond = _mm_cmpgt_epi16(high_saturated, _mm_set1_epi16(-1));  // 0xFFFF above, 0 below
    const __m128i product_low = _mm_mullo_epi16(integer, rate_integer);
    const __m128i product_high = _mm_mulhi_epi16(integer, rate_integer);
    const __m128i i03 = _mm_add_epi32(h03, _mm_unpacklo_epi16(product_low, product_high));
    const __m128i i47 = _mm_add_epi32(h47, _mm_unpackhi_epi16(product_low, product_high));
    return {_mm_packs_epi32(i03, i47), _mm_or_si128(_mm_and_si128(in_range, low), _mm_andnot_si128(in_range, beyond))};
}

// The same step for the rates the ramps mostly use, integer part 0 or 1 in every lane. The sum of
// the first three products is then (f rf >> 16) + i rf + ri f, a 32-bit value H * 65536 + L formed
// from the signed-by-unsigned product i rf and the carries into its high half.
[[gnu::always_inline]] inline Fixed1616 multiply_16_16_small_rate(__m128i integer, __m128i fraction,
                                                                  __m128i rate_fraction, bool rate_is_one) {
    const __m128i t1 = _mm_mulhi_epu16(fraction, rate_fraction);
    const __m128i low2 = _mm_mullo_epi16(integer, rate_fraction);
    const __m128i high2 = _mm_sub_epi16(_mm_mulhi_epu16(integer, rate_fraction),
                                        _mm_and_si128(_mm_srai_epi16(integer, 15), rate_fraction));
    const __m128i low = _mm_add_epi16(t1, low2);
    const __m128i no_carry = _mm_cmpeq_epi16(_mm_adds_epu16(t1, low2), low);  // -1 without a carry
    if (!rate_is_one) {
        // (f rf >> 16) + i rf lies in [-32768 * 65535, 32767 * 65535 + 65534]: inside the signed
        // 32-bit range, so neither clamp changes anything.
        return {_mm_sub_epi16(high2, _mm_andnot_si128(no_carry, _mm_set1_epi16(-1))), low};
    }
    // With ri = 1, H = high2 + carries lies in [-32768, 32768]; only 32768 leaves the signed
    // 32-bit range (fraction 0xFFFF, and the integer saturates either way). The fourth product
    // adds i at bit 16: the integer is saturate16(H + i).
    const __m128i sum = _mm_add_epi16(low, fraction);
    const __m128i no_carry_f = _mm_cmpeq_epi16(_mm_adds_epu16(low, fraction), sum);
    const __m128i carries = _mm_add_epi16(_mm_add_epi16(no_carry, no_carry_f), _mm_set1_epi16(2));
    const __m128i high_saturated = _mm_adds_epi16(high2, carries);
    const __m128i in_range = _mm_cmpeq_epi16(high_saturated, _mm_add_epi16(high2, carries));
    return {_mm_adds_epi16(high_saturated, integer), _mm_or_si128(sum, _mm_andnot_si128(in_range, _mm_set1_epi16(-1)))};
}

// A chain of multiplies on the accumulator (vmud* then vmad*) kept as the sum's low 16 bits with the
// carries out of them, and its bits 16-47 as a 32-bit number per lane. Bits 16-47 of the 48-bit
// modular accumulator are exactly that number modulo 2^32, so the clamps read the same values the
// step-by-step chain leaves; only the 48-bit slices are never formed.
class ProductSum {
public:
    // vmudm: signed s times unsigned t.
    static ProductSum signed_by_unsigned(__m128i s, __m128i t) {
        ProductSum sum;
        sum.start(_mm_mullo_epi16(s, t), high_signed_unsigned(s, t));
        return sum;
    }
    // vmudn: unsigned u times signed s.
    static ProductSum unsigned_by_signed(__m128i u, __m128i s) { return signed_by_unsigned(s, u); }

    // vmadm and vmadn.
    void add_signed_by_unsigned(__m128i s, __m128i t) { add(_mm_mullo_epi16(s, t), high_signed_unsigned(s, t)); }
    void add_unsigned_by_signed(__m128i u, __m128i s) { add_signed_by_unsigned(s, u); }
    // vmadh: the signed product added at bit 16.
    void add_shifted(__m128i s, __m128i t) {
        const __m128i low = _mm_mullo_epi16(s, t);
        const __m128i high = _mm_mulhi_epi16(s, t);
        high03_ = _mm_add_epi32(high03_, _mm_unpacklo_epi16(low, high));
        high47_ = _mm_add_epi32(high47_, _mm_unpackhi_epi16(low, high));
    }

    // clamp_signed: bits 16-47 saturated to 16 bits.
    __m128i clamp_signed() const {
        const Bits b = bits();
        return _mm_packs_epi32(b.high03, b.high47);
    }
    // clamp_low: the low 16 bits while the sum lies in the signed 32-bit range, else 0 below and
    // 0xFFFF above.
    __m128i clamp_low() const {
        const Bits b = bits();
        const __m128i fits03 = _mm_cmpeq_epi32(b.high03, _mm_srai_epi32(_mm_slli_epi32(b.high03, 16), 16));
        const __m128i fits47 = _mm_cmpeq_epi32(b.high47, _mm_srai_epi32(_mm_slli_epi32(b.high47, 16), 16));
        const __m128i fits = _mm_packs_epi32(fits03, fits47);
        const __m128i beyond = _mm_cmpgt_epi16(_mm_packs_epi32(b.high03, b.high47), _mm_set1_epi16(-1));
        return _mm_or_si128(_mm_and_si128(fits, low_), _mm_andnot_si128(fits, beyond));
    }
    __m128i low() const { return low_; }

private:
    struct Bits {
        __m128i high03;
        __m128i high47;
    };

    static __m128i high_signed_unsigned(__m128i s, __m128i t) {
        return _mm_sub_epi16(_mm_mulhi_epu16(s, t), _mm_and_si128(_mm_srai_epi16(s, 15), t));
    }
    void start(__m128i low, __m128i high) {
        const __m128i sign = _mm_srai_epi16(high, 15);
        low_ = low;
        no_carries_ = _mm_setzero_si128();
        additions_ = 0;
        high03_ = _mm_unpacklo_epi16(high, sign);
        high47_ = _mm_unpackhi_epi16(high, sign);
    }
    // A 32-bit product given as its low half and its signed high half.
    void add(__m128i low, __m128i high) {
        const __m128i sum = _mm_add_epi16(low_, low);
        no_carries_ = _mm_add_epi16(no_carries_, _mm_cmpeq_epi16(_mm_adds_epu16(low_, low), sum));
        ++additions_;
        low_ = sum;
        const __m128i sign = _mm_srai_epi16(high, 15);
        high03_ = _mm_add_epi32(high03_, _mm_unpacklo_epi16(high, sign));
        high47_ = _mm_add_epi32(high47_, _mm_unpackhi_epi16(high, sign));
    }
    // Each addition without a carry counted -1, so the carries are the additions plus that count.
    Bits bits() const {
        if (additions_ == 0) {
            return {high03_, high47_};
        }
        const __m128i carries = _mm_add_epi16(no_carries_, _mm_set1_epi16(static_cast<short>(additions_)));
        const __m128i zero = _mm_setzero_si128();
        return {_mm_add_epi32(high03_, _mm_unpacklo_epi16(carries, zero)),
                _mm_add_epi32(high47_, _mm_unpackhi_epi16(carries, zero))};
    }

    __m128i low_;
    __m128i no_carries_;
    int additions_;
    __m128i high03_;
    __m128i high47_;
};

}  // namespace audio_rsp::vu_detail
