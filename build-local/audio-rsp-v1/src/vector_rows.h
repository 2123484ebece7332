#pragma once
// Register-building helpers shared by the recursive-filter handlers (ADPCM and the pole filter).

#include "audio_rsp/audio_rsp.h"

namespace audio_rsp {

// Loads 16 bytes at any address (two 8-byte loads), so an unaligned row is read whole.
inline void load_row(AudioRsp& rsp, int vt, std::uint32_t address) {
    ldv_pair(rsp.vu, rsp.dmem, vt, address, address + 8);
}

inline void store_row(AudioRsp& rsp, int vt, std::uint32_t address) {
    sdv(rsp.vu, rsp.dmem, vt, 0, address);
    sdv(rsp.vu, rsp.dmem, vt, 8, address + 8);
}

// Registers first + 1 .. first + 7 become `row` shifted down by 1 to 7 elements, zeros filling the
// vacated lower elements: the weights of the earlier samples of a group on the later ones.
inline void build_shifted_rows(RspVectorUnit& vu, int row, int first) {
    const __m128i r = vu_detail::load(vu.v[row]);  // element i moves to i + shift
    vu_detail::store(vu.v[first + 1], _mm_slli_si128(r, 2));
    vu_detail::store(vu.v[first + 2], _mm_slli_si128(r, 4));
    vu_detail::store(vu.v[first + 3], _mm_slli_si128(r, 6));
    vu_detail::store(vu.v[first + 4], _mm_slli_si128(r, 8));
    vu_detail::store(vu.v[first + 5], _mm_slli_si128(r, 10));
    vu_detail::store(vu.v[first + 6], _mm_slli_si128(r, 12));
    vu_detail::store(vu.v[first + 7], _mm_slli_si128(r, 14));
}

// One group of eight outputs of a two-pole recursion with in-group feedback:
//   S_i = A[i] * prev[6] + B[i] * prev[7] + sum_{j<i} shifted_{j+1}[i] * x[j] + x[i] * weight,
// every product added at accumulator bit 16, then out = saturate16((S_i * scale) >> 16) taken as
// the middle slice times scale plus the high slice times scale.
struct RecursionRegisters {
    int a_row;
    int b_row;
    int shifted_first;  // shifted rows in shifted_first + 1 .. + 7
    int weight;         // register and element of the new-sample weight
    int weight_element;
    int scale;  // register and element of the output scale
    int scale_element;
    int high;  // scratch
    int mid;
};

inline void recursion_group(RspVectorUnit& vu, const RecursionRegisters& r, int previous, int x, int out) {
    vmudh(vu, r.high, r.a_row, previous, 8 + 6);
    vmadh(vu, r.high, r.b_row, previous, 8 + 7);
    for (int j = 0; j < kLanes - 1; ++j) {
        vmadh(vu, r.high, r.shifted_first + j + 1, x, 8 + j);
    }
    vmadh(vu, r.high, x, r.weight, r.weight_element);
    vsar(vu, r.high, AccumulatorSlice::high);
    vsar(vu, r.mid, AccumulatorSlice::mid);
    vmudn(vu, out, r.mid, r.scale, r.scale_element);
    vmadh(vu, out, r.high, r.scale, r.scale_element);
}

}  // namespace audio_rsp
