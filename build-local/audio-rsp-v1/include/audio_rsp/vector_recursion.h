#pragma once
// The two-pole recursion with in-group feedback that the ADPCM decoder and the pole filter share,
// on register values held in locals.
//
// One group of eight outputs:
//   S_i = A[i] * prev[6] + B[i] * prev[7] + sum_{j<i} shifted_{j+1}[i] * x[j] + x[i] * weight,
// every product added at accumulator bit 16 (vmudh, then vmadh), so the accumulator's bits 16-47
// are S_i modulo 2^32; the output is vmudn of those bits' low half by the scale and vmadh of their
// high half by the scale, saturate16((S_i * scale) >> 16).
//
// Since only S_i modulo 2^32 survives, the ten products are summed in wrapping 32-bit lanes, two at
// a time by pmaddwd (whose one overflow, four times -32768, wraps to the same residue).

#include "audio_rsp/audio_rsp.h"

#include <bit>

namespace audio_rsp {

// `row` shifted down by 1 to 7 elements, zeros filling the vacated lower elements: the weights of
// the earlier samples of a group on the later ones.
inline __m128i shifted_row(__m128i row, int shift) {
    switch (shift) {
        case 1:
            return _mm_slli_si128(row, 2);
        case 2:
            return _mm_slli_si128(row, 4);
        case 3:
            return _mm_slli_si128(row, 6);
        case 4:
            return _mm_slli_si128(row, 8);
        case 5:
            return _mm_slli_si128(row, 10);
        case 6:
            return _mm_slli_si128(row, 12);
        default:
            return _mm_slli_si128(row, 14);
    }
}

// The shifted rows as the microcode keeps them, in registers first + 1 .. first + 7.
inline void store_shifted_rows(RspVectorUnit& vu, __m128i row, int first) {
    for (int shift = 1; shift < kLanes; ++shift) {
        vu_detail::store(vu.v[first + shift], shifted_row(row, shift));
    }
}

// The coefficients of one group, paired per output lane in the order the terms are summed:
// (A, B) for (prev[6], prev[7]), (shifted 1, 2) for (x0, x1), (3, 4), (5, 6), and (shifted 7,
// weight) for (x6, x[i]); [0] for lanes 0-3, [1] for lanes 4-7.
struct Recursion {
    __m128i pairs[2][5];
    __m128i scale;  // broadcast
    __m128i scale_negative;
    // For a scale of 2^k (k from 0 to 14) the scaling is exactly an arithmetic shift of S right by
    // 16 - k; 0 for any other scale.
    int scale_shift;
};

// The scaling of a recursion, which holds for a whole command.
inline Recursion recursion_scaled_by(__m128i scale) {
    Recursion r;
    r.scale = scale;
    r.scale_negative = _mm_srai_epi16(scale, 15);
    const auto value = static_cast<std::uint16_t>(_mm_extract_epi16(scale, 0));
    const bool power_of_two = value != 0 && (value & (value - 1)) == 0;  // no call for a bit count
    r.scale_shift = power_of_two && value < 0x8000 ? 16 - std::countr_zero(value) : 0;
    return r;
}

// The coefficient pairs of the rows of one codebook entry.
inline void set_recursion_rows(Recursion& r, __m128i a_row, __m128i b_row, __m128i shifted_source, __m128i weight) {
    const __m128i first[5] = {a_row, shifted_row(shifted_source, 1), shifted_row(shifted_source, 3),
                              shifted_row(shifted_source, 5), shifted_row(shifted_source, 7)};
    const __m128i second[5] = {b_row, shifted_row(shifted_source, 2), shifted_row(shifted_source, 4),
                               shifted_row(shifted_source, 6), weight};
    for (int k = 0; k < 5; ++k) {
        r.pairs[0][k] = _mm_unpacklo_epi16(first[k], second[k]);
        r.pairs[1][k] = _mm_unpackhi_epi16(first[k], second[k]);
    }
}

inline Recursion recursion_terms(__m128i a_row, __m128i b_row, __m128i shifted_source, __m128i weight, __m128i scale) {
    Recursion r = recursion_scaled_by(scale);
    set_recursion_rows(r, a_row, b_row, shifted_source, weight);
    return r;
}

// What one group leaves: the outputs and S_i modulo 2^32, whose halves are the accumulator's bits
// 32-47 and 16-31 as the microcode reads them back (vsar) before scaling.
struct RecursionGroup {
    __m128i out;
    __m128i sums[2];  // lanes 0-3, 4-7

    __m128i high() const { return _mm_packs_epi32(_mm_srai_epi32(sums[0], 16), _mm_srai_epi32(sums[1], 16)); }
    __m128i mid() const {
        return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(sums[0], 16), 16),
                               _mm_srai_epi32(_mm_slli_epi32(sums[1], 16), 16));
    }
};

// Always inlined: the decoder's frame loop is a chain of these, and a call spills its values.
[[gnu::always_inline]] inline RecursionGroup recursion_group(const Recursion& r, __m128i previous, __m128i x) {
    const __m128i last_two = _mm_shuffle_epi32(previous, 0xFF);
    const __m128i x01 = _mm_shuffle_epi32(x, 0x00);
    const __m128i x23 = _mm_shuffle_epi32(x, 0x55);
    const __m128i x45 = _mm_shuffle_epi32(x, 0xAA);
    const __m128i x6 = _mm_shuffle_epi32(_mm_shufflehi_epi16(x, 0xAA), 0xFF);
    const __m128i own[2] = {_mm_unpacklo_epi16(x6, x), _mm_unpackhi_epi16(x6, x)};
    // The terms of the group's own samples first: only the last one waits for the group before.
    __m128i sum[2];
    for (int h = 0; h < 2; ++h) {
        const __m128i* p = r.pairs[h];
        const __m128i s1 = _mm_add_epi32(_mm_madd_epi16(p[1], x01), _mm_madd_epi16(p[2], x23));
        const __m128i s3 = _mm_add_epi32(_mm_madd_epi16(p[3], x45), _mm_madd_epi16(p[4], own[h]));
        sum[h] = _mm_add_epi32(_mm_add_epi32(s1, s3), _mm_madd_epi16(p[0], last_two));
    }
    RecursionGroup g{_mm_setzero_si128(), {sum[0], sum[1]}};
    if (r.scale_shift != 0) {  // floor(S 2^k / 65536), saturated
        const __m128i shift = _mm_cvtsi32_si128(r.scale_shift);
        g.out = _mm_packs_epi32(_mm_sra_epi32(sum[0], shift), _mm_sra_epi32(sum[1], shift));
        return g;
    }
    // (high * 65536 + unsigned mid) * scale >> 16 = high * scale + (unsigned mid * scale) >> 16.
    const __m128i high = g.high();
    const __m128i mid = g.mid();
    const __m128i mid_part = _mm_sub_epi16(_mm_mulhi_epu16(mid, r.scale), _mm_and_si128(r.scale_negative, mid));
    const __m128i mid_sign = _mm_srai_epi16(mid_part, 15);
    const __m128i high_low = _mm_mullo_epi16(high, r.scale);
    const __m128i high_high = _mm_mulhi_epi16(high, r.scale);
    const __m128i lanes03 =
        _mm_add_epi32(_mm_unpacklo_epi16(high_low, high_high), _mm_unpacklo_epi16(mid_part, mid_sign));
    const __m128i lanes47 =
        _mm_add_epi32(_mm_unpackhi_epi16(high_low, high_high), _mm_unpackhi_epi16(mid_part, mid_sign));
    g.out = _mm_packs_epi32(lanes03, lanes47);
    return g;
}

}  // namespace audio_rsp
