#pragma once
// The colour combiner's mode, the two words of G_SETCOMBINE (the opcode in the first word's top
// byte). Each of the two cycles computes (a - b) x c + d for the colour and again for the alpha,
// each input a code of the slot it sits in; the sixteen codes lie spread over both words. They are
// named here once: the game's builders compose their combiners from them, the renderer and its
// inspector read a combiner back through `CombineMode`.

#include "formats/bit_field.h"

#include <cstdint>

namespace formats::gbi {

namespace combine {

// Where one equation's four inputs lie.
template <typename AField, typename BField, typename CField, typename DField>
struct InputFields {
    using A = AField;
    using B = BField;
    using C = CField;
    using D = DField;
};
// The colour and alpha equations of cycle 0 or 1.
template <unsigned Cycle>
struct CycleFields;
template <>
struct CycleFields<0> {
    using Color = InputFields<W0<20, 4>, W1<28, 4>, W0<15, 5>, W1<15, 3>>;
    using Alpha = InputFields<W0<12, 3>, W1<12, 3>, W0<9, 3>, W1<9, 3>>;
};
template <>
struct CycleFields<1> {
    using Color = InputFields<W0<5, 4>, W1<24, 4>, W0<0, 5>, W1<6, 3>>;
    using Alpha = InputFields<W1<21, 3>, W1<3, 3>, W1<18, 3>, W1<0, 3>>;
};

// The colour inputs. Codes 0 to 5 mean the same in every slot; the rest are the slot's own, and
// each slot reads zero from its own code.
namespace color {
constexpr std::uint32_t kCombined = 0, kTexel0 = 1, kTexel1 = 2, kPrimitive = 3, kShade = 4, kEnvironment = 5;
constexpr std::uint32_t kAOne = 6, kANoise = 7, kAZero = 15;
constexpr std::uint32_t kBCenter = 6, kBK4 = 7, kBZero = 15;
constexpr std::uint32_t kCScale = 6, kCCombinedAlpha = 7, kCTexel0Alpha = 8, kCTexel1Alpha = 9, kCPrimitiveAlpha = 10,
                        kCShadeAlpha = 11, kCEnvironmentAlpha = 12, kCLodFraction = 13, kCPrimitiveLodFraction = 14,
                        kCK5 = 15, kCZero = 31;
constexpr std::uint32_t kDOne = 6, kDZero = 7;
}  // namespace color

// The alpha inputs: c reads the level-of-detail fractions where the others read combined and one.
namespace alpha {
constexpr std::uint32_t kCombined = 0, kTexel0 = 1, kTexel1 = 2, kPrimitive = 3, kShade = 4, kEnvironment = 5, kOne = 6,
                        kZero = 7;
constexpr std::uint32_t kCLodFraction = 0, kCPrimitiveLodFraction = 6;
}  // namespace alpha

}  // namespace combine

// One equation's four input codes.
struct CombineInputs {
    std::uint32_t a, b, c, d;
    friend constexpr bool operator==(const CombineInputs&, const CombineInputs&) = default;
};

// A G_SETCOMBINE's words read input by input.
struct CombineMode {
    std::uint32_t w0, w1;

    // The combiner as the rasteriser keeps it, the first word in the low half.
    static constexpr CombineMode from_pair(std::uint64_t combine) {
        return {static_cast<std::uint32_t>(combine), static_cast<std::uint32_t>(combine >> 32)};
    }

    // Cycle 0 or 1; any other number reads cycle 1.
    constexpr CombineInputs color(std::uint32_t cycle) const {
        return cycle == 0 ? read<combine::CycleFields<0>::Color>() : read<combine::CycleFields<1>::Color>();
    }
    constexpr CombineInputs alpha(std::uint32_t cycle) const {
        return cycle == 0 ? read<combine::CycleFields<0>::Alpha>() : read<combine::CycleFields<1>::Alpha>();
    }

private:
    template <typename Fields>
    constexpr CombineInputs read() const {
        return {Fields::A::of(*this), Fields::B::of(*this), Fields::C::of(*this), Fields::D::of(*this)};
    }
};

namespace combine {
template <typename Field>
constexpr std::uint32_t put_in(Word word, std::uint32_t value) {
    return Field::kWord == word ? Field::put(value) : 0;
}
template <typename Fields>
constexpr std::uint32_t put_inputs(Word word, const CombineInputs& in) {
    return put_in<typename Fields::A>(word, in.a) | put_in<typename Fields::B>(word, in.b) |
           put_in<typename Fields::C>(word, in.c) | put_in<typename Fields::D>(word, in.d);
}
// The bits of one word of a combiner.
constexpr std::uint32_t combine_bits(Word word, const CombineInputs& color0, const CombineInputs& alpha0,
                                     const CombineInputs& color1, const CombineInputs& alpha1) {
    return put_inputs<CycleFields<0>::Color>(word, color0) | put_inputs<CycleFields<0>::Alpha>(word, alpha0) |
           put_inputs<CycleFields<1>::Color>(word, color1) | put_inputs<CycleFields<1>::Alpha>(word, alpha1);
}
}  // namespace combine

// The two cycles' equations in a combiner's words, without the opcode.
constexpr CombineMode combine_mode(const CombineInputs& color0, const CombineInputs& alpha0,
                                   const CombineInputs& color1, const CombineInputs& alpha1) {
    return {combine::combine_bits(Word::w0, color0, alpha0, color1, alpha1),
            combine::combine_bits(Word::w1, color0, alpha0, color1, alpha1)};
}

}  // namespace formats::gbi
