#pragma once
// The RSP vector unit as the audio microcode uses it: 32 registers of eight 16-bit lanes, a 48-bit
// accumulator per lane and the compare flags. Every operation follows the hardware's rounding,
// clamping and flag rules bit for bit, because a single wrong bit in a sample is an audible click.
//
// Operations take register numbers (vd, vs, vt) and the element selector e of vt, as the
// instructions do; every result is written after all lanes are computed, so vd may equal vs or vt.

#include <emmintrin.h>

#include <array>
#include <cstdint>

namespace audio_rsp {

constexpr int kLanes = 8;

struct alignas(16) VectorRegister {
    std::array<std::uint16_t, kLanes> e{};  // element 0 is bytes 0 (high) and 1 of the register image

    std::uint8_t byte(int b) const {
        const std::uint16_t v = e[b >> 1];
        return static_cast<std::uint8_t>((b & 1) ? v : v >> 8);
    }
    void set_byte(int b, std::uint8_t v) {
        std::uint16_t& element = e[b >> 1];
        element = (b & 1) ? static_cast<std::uint16_t>((element & 0xFF00) | v)
                          : static_cast<std::uint16_t>((element & 0x00FF) | (v << 8));
    }
};

struct RspVectorUnit {
    std::array<VectorRegister, 32> v{};
    // Each lane's 48-bit accumulator as three 16-bit slices.
    VectorRegister acc_high{};
    VectorRegister acc_mid{};
    VectorRegister acc_low{};
    // One bit per lane (bit n = lane n).
    std::uint8_t vco_carry = 0;
    std::uint8_t vco_not_equal = 0;
    std::uint8_t vcc_compare = 0;
    std::uint8_t vcc_clip = 0;
    std::uint8_t vce = 0;
};

enum class AccumulatorSlice { high, mid, low };

inline std::uint16_t acc_slice(const RspVectorUnit& unit, int n, AccumulatorSlice slice) {
    switch (slice) {
        case AccumulatorSlice::high:
            return unit.acc_high.e[n];
        case AccumulatorSlice::mid:
            return unit.acc_mid.e[n];
        case AccumulatorSlice::low:
            break;
    }
    return unit.acc_low.e[n];
}

// All eight lanes at once: each operation is a handful of 128-bit integer instructions.
namespace vu_detail {

inline __m128i load(const VectorRegister& r) { return _mm_load_si128(reinterpret_cast<const __m128i*>(r.e.data())); }
inline void store(VectorRegister& r, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(r.e.data()), v); }

// The element selector: lane n of the result takes the element the selector names. The selector is
// nearly always a constant that folds the switch to one or two shuffles.
[[gnu::always_inline]] inline __m128i select(__m128i t, int e) {
    switch (e) {
        case 2:
            return _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xA0), 0xA0);
        case 3:
            return _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xF5), 0xF5);
        case 4:
            return _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0x00), 0x00);
        case 5:
            return _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0x55), 0x55);
        case 6:
            return _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xAA), 0xAA);
        case 7:
            return _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF);
        case 8:
            return _mm_shuffle_epi32(_mm_shufflelo_epi16(t, 0x00), 0x00);
        case 9:
            return _mm_shuffle_epi32(_mm_shufflelo_epi16(t, 0x55), 0x00);
        case 10:
            return _mm_shuffle_epi32(_mm_shufflelo_epi16(t, 0xAA), 0x00);
        case 11:
            return _mm_shuffle_epi32(_mm_shufflelo_epi16(t, 0xFF), 0x00);
        case 12:
            return _mm_shuffle_epi32(_mm_shufflehi_epi16(t, 0x00), 0xAA);
        case 13:
            return _mm_shuffle_epi32(_mm_shufflehi_epi16(t, 0x55), 0xAA);
        case 14:
            return _mm_shuffle_epi32(_mm_shufflehi_epi16(t, 0xAA), 0xAA);
        case 15:
            return _mm_shuffle_epi32(_mm_shufflehi_epi16(t, 0xFF), 0xAA);
        default:
            return t;
    }
}

// A 48-bit value per lane in three slices.
struct Wide {
    __m128i high;
    __m128i mid;
    __m128i low;
};

inline __m128i unsigned_less(__m128i a, __m128i b) {
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    return _mm_cmplt_epi16(_mm_xor_si128(a, bias), _mm_xor_si128(b, bias));
}

// Modular 48-bit addition, carries running from the low slice through the middle into the high.
inline Wide add(const Wide& a, const Wide& b) {
    const __m128i low = _mm_add_epi16(a.low, b.low);
    const __m128i carry_low = _mm_srli_epi16(unsigned_less(low, b.low), 15);
    const __m128i mid_sum = _mm_add_epi16(a.mid, b.mid);
    const __m128i carry_mid = _mm_srli_epi16(unsigned_less(mid_sum, b.mid), 15);
    const __m128i mid = _mm_add_epi16(mid_sum, carry_low);
    const __m128i carry_in = _mm_srli_epi16(unsigned_less(mid, carry_low), 15);
    const __m128i high = _mm_add_epi16(_mm_add_epi16(a.high, b.high), _mm_add_epi16(carry_mid, carry_in));
    return {high, mid, low};
}

// 32-bit products, sign-extended to 48 bits.
inline Wide product_signed(__m128i s, __m128i t) {
    const __m128i high = _mm_mulhi_epi16(s, t);
    return {_mm_srai_epi16(high, 15), high, _mm_mullo_epi16(s, t)};
}
inline Wide product_signed_unsigned(__m128i s, __m128i t) {
    const __m128i high = _mm_sub_epi16(_mm_mulhi_epu16(s, t), _mm_and_si128(_mm_srai_epi16(s, 15), t));
    return {_mm_srai_epi16(high, 15), high, _mm_mullo_epi16(s, t)};
}
// Adds a value whose low slice is zero: nothing carries out of the low slice.
inline Wide add_upper(const Wide& a, __m128i high, __m128i mid) {
    const __m128i sum = _mm_add_epi16(a.mid, mid);
    const __m128i carry = _mm_srli_epi16(unsigned_less(sum, mid), 15);
    return {_mm_add_epi16(_mm_add_epi16(a.high, high), carry), sum, a.low};
}

// The signed product shifted up 16 bits.
inline Wide product_high(__m128i s, __m128i t) {
    return {_mm_mulhi_epi16(s, t), _mm_mullo_epi16(s, t), _mm_setzero_si128()};
}
// Twice the signed product.
inline Wide product_fraction(__m128i s, __m128i t) {
    const Wide p = product_signed(s, t);
    return {p.high, _mm_or_si128(_mm_slli_epi16(p.mid, 1), _mm_srli_epi16(p.low, 15)), _mm_slli_epi16(p.low, 1)};
}

inline Wide accumulator(const RspVectorUnit& unit) {
    return {load(unit.acc_high), load(unit.acc_mid), load(unit.acc_low)};
}
inline void set_accumulator(RspVectorUnit& unit, const Wide& acc) {
    store(unit.acc_high, acc.high);
    store(unit.acc_mid, acc.mid);
    store(unit.acc_low, acc.low);
}

// Bits 16-47 saturated to 16 bits.
inline __m128i clamp_signed(const Wide& acc) {
    return _mm_packs_epi32(_mm_unpacklo_epi16(acc.mid, acc.high), _mm_unpackhi_epi16(acc.mid, acc.high));
}
// The low slice while the accumulator lies in the signed 32-bit range, else 0 below and 0xFFFF above.
inline __m128i clamp_low(const Wide& acc) {
    const __m128i in_range = _mm_cmpeq_epi16(acc.high, _mm_srai_epi16(acc.mid, 15));
    const __m128i outside = _mm_andnot_si128(_mm_srai_epi16(acc.high, 15), _mm_set1_epi16(-1));
    return _mm_or_si128(_mm_and_si128(in_range, acc.low), _mm_andnot_si128(in_range, outside));
}

inline __m128i lanes_from_bits(std::uint8_t bits) {
    const __m128i lane_bit = _mm_set_epi16(128, 64, 32, 16, 8, 4, 2, 1);
    const __m128i set = _mm_and_si128(_mm_set1_epi16(bits), lane_bit);
    return _mm_srli_epi16(_mm_cmpeq_epi16(set, lane_bit), 15);
}
inline std::uint8_t bits_from_lanes(__m128i mask) {
    return static_cast<std::uint8_t>(_mm_movemask_epi8(_mm_packs_epi16(mask, _mm_setzero_si128())));
}
inline __m128i widen_low(__m128i v) { return _mm_unpacklo_epi16(v, _mm_srai_epi16(v, 15)); }
inline __m128i widen_high(__m128i v) { return _mm_unpackhi_epi16(v, _mm_srai_epi16(v, 15)); }

struct Operands {
    __m128i s;
    __m128i t;
};
inline Operands operands(const RspVectorUnit& unit, int vs, int vt, int e) {
    return {load(unit.v[vs]), select(load(unit.v[vt]), e)};
}

// The multiplies on values: the accumulator each leaves. A handler that keeps a chain of
// operations in locals calls these and writes the registers and the accumulator once at the end;
// the register forms below are the same steps on the register file.
inline Wide mulf(__m128i s, __m128i t) {
    // Adding the rounding 0x8000 carries out of the low slice exactly when its top bit is set.
    const Wide doubled = product_fraction(s, t);
    const __m128i carry_low = _mm_srli_epi16(doubled.low, 15);
    const __m128i mid = _mm_add_epi16(doubled.mid, carry_low);
    const __m128i carry_mid = _mm_and_si128(carry_low, _mm_cmpeq_epi16(mid, _mm_setzero_si128()));
    return {_mm_add_epi16(doubled.high, carry_mid), mid,
            _mm_xor_si128(doubled.low, _mm_set1_epi16(static_cast<short>(0x8000)))};
}
inline Wide macf(const Wide& acc, __m128i s, __m128i t) { return add(acc, product_fraction(s, t)); }
inline Wide madh(const Wide& acc, __m128i s, __m128i t) {
    return add_upper(acc, _mm_mulhi_epi16(s, t), _mm_mullo_epi16(s, t));
}
inline Wide mudl(__m128i s, __m128i t) { return {_mm_setzero_si128(), _mm_setzero_si128(), _mm_mulhi_epu16(s, t)}; }
inline Wide mudm(__m128i s, __m128i t) { return product_signed_unsigned(s, t); }
inline Wide madm(const Wide& acc, __m128i s, __m128i t) { return add(acc, product_signed_unsigned(s, t)); }
inline Wide mudn(__m128i s, __m128i t) { return product_signed_unsigned(t, s); }
inline Wide madn(const Wide& acc, __m128i s, __m128i t) { return add(acc, product_signed_unsigned(t, s)); }

}  // namespace vu_detail

// ---- multiplies -------------------------------------------------------------------------------

inline void vmulf(RspVectorUnit& unit, int vd, int vs, int vt, int e) {
    using namespace vu_detail;
    const auto [s, t] = operands(unit, vs, vt, e);
    const Wide acc = mulf(s, t);
    set_accumulator(unit, acc);
    store(unit.v[vd], clamp_signed(acc));
}
inline void vmacf(RspVectorUnit& unit, int vd, int vs, int vt, int e) {
    using namespace vu_detail;
    const auto [s, t] = operands(unit, vs, vt, e);
    const Wide acc = macf(accumulator(unit), s, t);
    set_accumulator(unit, acc);
    store(unit.v[vd], clamp_signed(acc));
}
inline void vmudh(RspVectorUnit& unit, int vd, int vs, int vt, int e) {
    using namespace vu_detail;
    const auto [s, t] = operands(unit, vs, vt, e);
    const Wide acc = product_high(s, t);
    set_accumulator(unit, acc);
    store(unit.v[vd], clamp_signed(acc));
}
inline void vmadh(RspVectorUnit& unit, int vd, int vs, int vt, int e) {
    using namespace vu_detail;
    const auto [s, t] = operands(unit, vs, vt, e);
    const Wide acc = madh(accumulator(unit), s, t);
    set_accumulator(unit, acc);
    store(unit.v[vd], clamp_signed(acc));
}
inline void vmudl(RspVectorUnit& unit, int vd, int vs, int vt, int e) {
    using namespace vu_detail;
    const auto [s, t] = operands(unit, vs, vt, e);
    const Wide acc = mudl(s, t);
    set_accumulator(unit, acc);
    store(unit.v[vd], acc.low);
}
inline void vmudm(RspVectorUnit& unit, int vd, int vs, int vt, int e) {
    using namespace vu_detail;
    const auto [s, t] = operands(unit, vs, vt, e);
    const Wide acc = mudm(s, t);
    set_accumulator(unit, acc);
    store(unit.v[vd], acc.mid);
}
inline void vmadm(RspVectorUnit& unit, int vd, int vs, int vt, int e) {
    using namespace vu_detail;
    const auto [s, t] = operands(unit, vs, vt, e);
    const Wide acc = madm(accumulator(unit), s, t);
    set_accumulator(unit, acc);
    store(unit.v[vd], clamp_signed(acc));
}
inline void vmudn(RspVectorUnit& unit, int vd, int vs, int vt, int e) {
    using namespace vu_detail;
    const auto [s, t] = operands(unit, vs, vt, e);
    const Wide acc = mudn(s, t);
    set_accumulator(unit, acc);
    store(unit.v[vd], acc.low);
}
inline void vmadn(RspVectorUnit& unit, int vd, int vs, int vt, int e) {
    using namespace vu_detail;
    const auto [s, t] = operands(unit, vs, vt, e);
    const Wide acc = madn(accumulator(unit), s, t);
    set_accumulator(unit, acc);
    store(unit.v[vd], clamp_low(acc));
}

// ---- add, subtract, logic (the low accumulator slice receives the wrapped 16-bit result) -------

inline void vadd(RspVectorUnit& unit, int vd, int vs, int vt, int e) {
    using namespace vu_detail;
    const auto [s, t] = operands(unit, vs, vt, e);
    if (unit.vco_carry == 0) {  // one saturating add is exact for two operands
        store(unit.acc_low, _mm_add_epi16(s, t));
        store(unit.v[vd], _mm_adds_epi16(s, t));
        unit.vco_not_equal = 0;
        return;
    }
    const __m128i carry = lanes_from_bits(unit.vco_carry);
    const __m128i low = _mm_add_epi32(_mm_add_epi32(widen_low(s), widen_low(t)), widen_low(carry));
    const __m128i high = _mm_add_epi32(_mm_add_epi32(widen_high(s), widen_high(t)), widen_high(carry));
    store(unit.acc_low, _mm_add_epi16(_mm_add_epi16(s, t), carry));
    store(unit.v[vd], _mm_packs_epi32(low, high));
    unit.vco_carry = 0;
    unit.vco_not_equal = 0;
}
inline void vsub(RspVectorUnit& unit, int vd, int vs, int vt, int e) {
    using namespace vu_detail;
    const auto [s, t] = operands(unit, vs, vt, e);
    if (unit.vco_carry == 0) {
        store(unit.acc_low, _mm_sub_epi16(s, t));
        store(unit.v[vd], _mm_subs_epi16(s, t));
        unit.vco_not_equal = 0;
        return;
    }
    const __m128i carry = lanes_from_bits(unit.vco_carry);
    const __m128i low = _mm_sub_epi32(_mm_sub_epi32(widen_low(s), widen_low(t)), widen_low(carry));
    const __m128i high = _mm_sub_epi32(_mm_sub_epi32(widen_high(s), widen_high(t)), widen_high(carry));
    store(unit.acc_low, _mm_sub_epi16(_mm_sub_epi16(s, t), carry));
    store(unit.v[vd], _mm_packs_epi32(low, high));
    unit.vco_carry = 0;
    unit.vco_not_equal = 0;
}
inline void vsubc(RspVectorUnit& unit, int vd, int vs, int vt, int e) {
    using namespace vu_detail;
    const auto [s, t] = operands(unit, vs, vt, e);
    const __m128i difference = _mm_sub_epi16(s, t);
    unit.vco_carry = bits_from_lanes(unsigned_less(s, t));
    unit.vco_not_equal = static_cast<std::uint8_t>(~bits_from_lanes(_mm_cmpeq_epi16(s, t)));
    store(unit.acc_low, difference);
    store(unit.v[vd], difference);
}
inline void vand(RspVectorUnit& unit, int vd, int vs, int vt, int e) {
    using namespace vu_detail;
    const auto [s, t] = operands(unit, vs, vt, e);
    store(unit.acc_low, _mm_and_si128(s, t));
    store(unit.v[vd], _mm_and_si128(s, t));
}
inline void vxor(RspVectorUnit& unit, int vd, int vs, int vt, int e) {
    using namespace vu_detail;
    const auto [s, t] = operands(unit, vs, vt, e);
    store(unit.acc_low, _mm_xor_si128(s, t));
    store(unit.v[vd], _mm_xor_si128(s, t));
}

// ---- selects (lane by lane: their flag rules differ per lane) ----------------------------------
// The value forms give the result and update the flags; the accumulator's low slice, which also
// receives the result, is left to the register forms (a handler that keeps values in locals
// replaces it with its next multiply).

inline __m128i vge_result(RspVectorUnit& unit, __m128i s, __m128i t) {
    using namespace vu_detail;
    __m128i take_s;
    if ((unit.vco_carry & unit.vco_not_equal) == 0) {
        take_s = _mm_or_si128(_mm_cmpgt_epi16(s, t), _mm_cmpeq_epi16(s, t));
    } else {
        const __m128i blocked =
            _mm_cmpeq_epi16(lanes_from_bits(unit.vco_carry & unit.vco_not_equal), _mm_set1_epi16(1));
        take_s = _mm_or_si128(_mm_cmpgt_epi16(s, t), _mm_andnot_si128(blocked, _mm_cmpeq_epi16(s, t)));
    }
    unit.vcc_compare = bits_from_lanes(take_s);
    unit.vcc_clip = 0;
    unit.vco_carry = 0;
    unit.vco_not_equal = 0;
    return _mm_or_si128(_mm_and_si128(take_s, s), _mm_andnot_si128(take_s, t));
}

namespace vu_detail {
inline bool lane(std::uint8_t bits, int n) { return (bits >> n) & 1; }
}  // namespace vu_detail

namespace vu_detail {
// vcl with carry or not-equal flags set, lane by lane (out of line: the hot loops clear them).
[[gnu::noinline]] inline __m128i vcl_lanes(RspVectorUnit& unit, __m128i s, __m128i t) {
    alignas(16) VectorRegister sv;
    alignas(16) VectorRegister tv;
    store(sv, s);
    store(tv, t);
    std::uint8_t compare = unit.vcc_compare;
    std::uint8_t clip = unit.vcc_clip;
    const std::uint8_t carry = unit.vco_carry;
    const std::uint8_t not_equal = unit.vco_not_equal;
    const std::uint8_t vce = unit.vce;
    VectorRegister out;
    for (int n = 0; n < kLanes; ++n) {
        const std::uint16_t a = sv.e[n];
        const std::uint16_t b = tv.e[n];
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << n);
        if (lane(carry, n)) {
            if (!lane(not_equal, n)) {
                const std::uint32_t sum = std::uint32_t{a} + b;
                const bool zero = (sum & 0xFFFF) == 0;
                const bool overflow = sum > 0xFFFF;
                const bool set = lane(vce, n) ? (zero || !overflow) : (zero && !overflow);
                compare = static_cast<std::uint8_t>(set ? compare | bit : compare & ~bit);
            }
            out.e[n] = lane(compare, n) ? static_cast<std::uint16_t>(-b) : a;
            continue;
        }
        if (!lane(not_equal, n)) {
            clip = static_cast<std::uint8_t>(a >= b ? clip | bit : clip & ~bit);
        }
        out.e[n] = lane(clip, n) ? b : a;
    }
    unit.vcc_compare = compare;
    unit.vcc_clip = clip;
    unit.vco_carry = 0;
    unit.vco_not_equal = 0;
    unit.vce = 0;
    return load(out);
}
}  // namespace vu_detail

inline __m128i vcl_result(RspVectorUnit& unit, __m128i s, __m128i t) {
    using namespace vu_detail;
    if (unit.vco_carry == 0 && unit.vco_not_equal == 0) {
        // Every lane clips: T where S >= T unsigned, else S.
        const __m128i clip = _mm_andnot_si128(unsigned_less(s, t), _mm_set1_epi16(-1));
        unit.vcc_clip = bits_from_lanes(clip);
        unit.vce = 0;
        return _mm_or_si128(_mm_and_si128(clip, t), _mm_andnot_si128(clip, s));
    }
    return vcl_lanes(unit, s, t);
}

inline void vge(RspVectorUnit& unit, int vd, int vs, int vt, int e) {
    using namespace vu_detail;
    const auto [s, t] = operands(unit, vs, vt, e);
    const __m128i result = vge_result(unit, s, t);
    store(unit.acc_low, result);
    store(unit.v[vd], result);
}

inline void vcl(RspVectorUnit& unit, int vd, int vs, int vt, int e) {
    using namespace vu_detail;
    const auto [s, t] = operands(unit, vs, vt, e);
    const __m128i result = vcl_result(unit, s, t);
    store(unit.acc_low, result);
    store(unit.v[vd], result);
}

// ---- accumulator and scalar transfers ---------------------------------------------------------

inline void vsar(RspVectorUnit& unit, int vd, AccumulatorSlice slice) {
    switch (slice) {
        case AccumulatorSlice::high:
            unit.v[vd] = unit.acc_high;
            return;
        case AccumulatorSlice::mid:
            unit.v[vd] = unit.acc_mid;
            return;
        case AccumulatorSlice::low:
            unit.v[vd] = unit.acc_low;
            return;
    }
}
inline std::int32_t mfc2(const RspVectorUnit& unit, int vs, int element) {
    return static_cast<std::int16_t>(unit.v[vs].e[element]);
}
inline void mtc2(RspVectorUnit& unit, int vd, int element, std::uint32_t value) {
    unit.v[vd].e[element] = static_cast<std::uint16_t>(value);
}

}  // namespace audio_rsp
