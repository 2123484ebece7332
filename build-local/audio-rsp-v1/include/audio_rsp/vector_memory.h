#pragma once
// Loads and stores between DMEM and vector registers, with the RSP's rules for addresses that are
// not aligned to the access: a quad access stops at the end of its 16-byte block, every byte
// address wraps at 4 KiB.

#include "audio_rsp/dmem.h"
#include "audio_rsp/vector_unit.h"

#include <emmintrin.h>

#include <cstdint>

namespace audio_rsp {

// ---- loads and stores (a is the final byte address; it wraps at 4 KiB) --------------------------
// `count` bytes between DMEM from `a` on and the register from byte `element` on. Even addresses
// with even register bytes move whole halfwords; anything else goes byte by byte.

namespace vu_detail {

// DMEM keeps big-endian words as host words, so a register image of aligned DMEM is the host words
// with their two halfwords swapped.
inline __m128i swap_halfwords(__m128i v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1); }

// Eight bytes at an even address lie in the 16 bytes from its word (unless that runs past the end
// of DMEM); the halfword before the address is dropped. The result is in the low 64 bits.
inline bool has_fast_double(std::uint32_t a) { return (a & 1) == 0 && (a & kDmemAddressMask) <= kDmemSize - 16; }
// The choice between the word's two halfwords is a mask, not a branch: lanes at fractional positions
// alternate unpredictably.
inline __m128i fast_double(const Dmem& dmem, std::uint32_t a) {
    const __m128i block = swap_halfwords(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dmem.word_at(a))));
    const __m128i second_halfword = _mm_set1_epi32(-static_cast<int>((a >> 1) & 1));
    return _mm_xor_si128(block, _mm_and_si128(second_halfword, _mm_xor_si128(block, _mm_srli_si128(block, 2))));
}

inline void load_bytes(VectorRegister& r, const Dmem& dmem, int element, std::uint32_t a, int count) {
    if (count == 16) {  // a whole aligned block
        store(r, swap_halfwords(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dmem.word_at(a)))));
        return;
    }
    if (count == 8 && (element & 7) == 0 && has_fast_double(a)) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(r.e.data() + element / 2), fast_double(dmem, a));
        return;
    }
    if (((a | static_cast<std::uint32_t>(element)) & 1) == 0) {
        for (int i = 0; i < count; i += 2) {
            r.e[(element + i) >> 1] = dmem.u16(a + static_cast<std::uint32_t>(i));
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        r.set_byte(element + i, dmem.u8(a + static_cast<std::uint32_t>(i)));
    }
}

inline void store_bytes(const VectorRegister& r, const Dmem& dmem, int element, std::uint32_t a, int count) {
    if (count == 16 && element == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dmem.word_at(a)), swap_halfwords(load(r)));
        return;
    }
    if (count == 8 && (a & 7) == 0 && (element & 7) == 0) {
        const __m128i half = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r.e.data() + element / 2));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dmem.word_at(a)), swap_halfwords(half));
        return;
    }
    if (((a | static_cast<std::uint32_t>(element)) & 1) == 0 && element + count <= 16) {
        for (int i = 0; i < count; i += 2) {
            dmem.set_u16(a + static_cast<std::uint32_t>(i), r.e[(element + i) >> 1]);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        dmem.set_u8(a + static_cast<std::uint32_t>(i), r.byte((element + i) & 15));
    }
}

inline int fitting(int element, int count) { return element + count > 16 ? 16 - element : count; }

}  // namespace vu_detail

// ---- the same accesses on register values a handler keeps in locals ---------------------------

// The unaligned cases, kept out of line so that the hot loops stay small. They take DMEM by value:
// a reference would hand the caller's object to code the compiler cannot see, and every register
// value the caller keeps beside it would then be reloaded after each store into DMEM.
namespace vu_detail {
[[gnu::noinline]] inline __m128i lqv_partial(const Dmem dmem, __m128i previous, std::uint32_t a) {
    alignas(16) VectorRegister r;
    store(r, previous);
    load_bytes(r, dmem, 0, a, 16 - static_cast<int>(a & 15));
    return load(r);
}
[[gnu::noinline]] inline void sqv_partial(const Dmem dmem, __m128i value, std::uint32_t a) {
    alignas(16) VectorRegister r;
    store(r, value);
    store_bytes(r, dmem, 0, a, 16 - static_cast<int>(a & 15));
}
[[gnu::noinline]] inline __m128i ldv_pair_bytes(const Dmem dmem, std::uint32_t lower, std::uint32_t upper) {
    alignas(16) VectorRegister r;
    load_bytes(r, dmem, 0, lower, 8);
    load_bytes(r, dmem, 8, upper, 8);
    return load(r);
}
[[gnu::noinline]] inline void sdv_pair_bytes(const Dmem dmem, __m128i value, std::uint32_t lower, std::uint32_t upper) {
    alignas(16) VectorRegister r;
    store(r, value);
    store_bytes(r, dmem, 0, lower, 8);
    store_bytes(r, dmem, 8, upper, 8);
}
}  // namespace vu_detail

// lqv with element 0 into a register holding `previous`.
inline __m128i lqv_value(const Dmem& dmem, __m128i previous, std::uint32_t a) {
    using namespace vu_detail;
    if ((a & 15) == 0) {
        return swap_halfwords(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dmem.word_at(a))));
    }
    return lqv_partial(dmem, previous, a);
}
// sqv of a register value.
inline void sqv_value(const Dmem& dmem, __m128i value, std::uint32_t a) {
    using namespace vu_detail;
    if ((a & 15) == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dmem.word_at(a)), swap_halfwords(value));
        return;
    }
    sqv_partial(dmem, value, a);
}
// ldv into elements 0-3 from `lower` and into elements 4-7 from `upper`: the whole register. Two
// halves of one aligned block, as a row at a 16-byte address, are that block.
[[gnu::always_inline]] inline __m128i ldv_pair_value(const Dmem& dmem, std::uint32_t lower, std::uint32_t upper) {
    using namespace vu_detail;
    if ((lower & 15) == 0 && upper == lower + 8) {
        return swap_halfwords(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dmem.word_at(lower))));
    }
    if (has_fast_double(lower) && has_fast_double(upper)) {
        return _mm_unpacklo_epi64(fast_double(dmem, lower), fast_double(dmem, upper));
    }
    return ldv_pair_bytes(dmem, lower, upper);
}
// sdv of elements 0-3 at `lower` and of elements 4-7 at `upper`, in that order. Two halves of one
// aligned block are that block.
inline void sdv_pair_value(const Dmem& dmem, __m128i value, std::uint32_t lower, std::uint32_t upper) {
    using namespace vu_detail;
    if ((lower & 15) == 0 && upper == lower + 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dmem.word_at(lower)), swap_halfwords(value));
        return;
    }
    if (((lower | upper) & 7) == 0) {
        const __m128i swapped = swap_halfwords(value);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dmem.word_at(lower)), swapped);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dmem.word_at(upper)), _mm_unpackhi_epi64(swapped, swapped));
        return;
    }
    sdv_pair_bytes(dmem, value, lower, upper);
}

// ---- register forms -----------------------------------------------------------------------------

// The bytes from a up to the end of its 16-byte block go to register bytes element, element + 1, ...
inline void lqv(RspVectorUnit& unit, const Dmem& dmem, int vt, int element, std::uint32_t a) {
    vu_detail::load_bytes(unit.v[vt], dmem, element, a, vu_detail::fitting(element, 16 - static_cast<int>(a & 15)));
}
// The bytes from the start of a's block up to a - 1 go to the last register bytes.
inline void lrv(RspVectorUnit& unit, const Dmem& dmem, int vt, std::uint32_t a) {
    const int offset = static_cast<int>(a & 15);
    vu_detail::load_bytes(unit.v[vt], dmem, 16 - offset, a & ~std::uint32_t{15}, offset);
}
inline void ldv(RspVectorUnit& unit, const Dmem& dmem, int vt, int element, std::uint32_t a) {
    vu_detail::load_bytes(unit.v[vt], dmem, element, a, vu_detail::fitting(element, 8));
}
// ldv into elements 0-3 from `lower` and into elements 4-7 from `upper`, written as one register.
inline void ldv_pair(RspVectorUnit& unit, const Dmem& dmem, int vt, std::uint32_t lower, std::uint32_t upper) {
    vu_detail::store(unit.v[vt], ldv_pair_value(dmem, lower, upper));
}
inline void lsv(RspVectorUnit& unit, const Dmem& dmem, int vt, int element, std::uint32_t a) {
    vu_detail::load_bytes(unit.v[vt], dmem, element, a, vu_detail::fitting(element, 2));
}
inline void sqv(const RspVectorUnit& unit, const Dmem& dmem, int vt, std::uint32_t a) {
    vu_detail::store_bytes(unit.v[vt], dmem, 0, a, 16 - static_cast<int>(a & 15));
}
inline void sdv(const RspVectorUnit& unit, const Dmem& dmem, int vt, int element, std::uint32_t a) {
    vu_detail::store_bytes(unit.v[vt], dmem, element, a, 8);
}
inline void ssv(const RspVectorUnit& unit, const Dmem& dmem, int vt, int element, std::uint32_t a) {
    vu_detail::store_bytes(unit.v[vt], dmem, element, a, 2);
}

}  // namespace audio_rsp
