#pragma once
// Named bit fields of 32-bit command and register words. A field knows its place; a writer puts a
// value into it and a reader takes the value out, so a layout is written down once for both.

#include <cstdint>

namespace formats {

// `Width` bits (1 to 32) starting at bit `Shift` of a word.
template <unsigned Shift, unsigned Width>
struct BitField {
    static_assert(Width >= 1 && Shift + Width <= 32, "the field must lie inside a 32-bit word");

    static constexpr unsigned kShift = Shift;
    static constexpr unsigned kWidth = Width;
    static constexpr std::uint32_t kMask = Width == 32 ? 0xFFFFFFFFu : (1u << Width) - 1u;

    static constexpr std::uint32_t get(std::uint32_t word) { return (word >> Shift) & kMask; }
    // The field as a two's-complement number of its width.
    static constexpr std::int32_t get_signed(std::uint32_t word) {
        return static_cast<std::int32_t>(get(word) << (32 - Width)) >> (32 - Width);
    }
    // `value`, wrapped to the field's width, at the field's place: the bits to OR into a word.
    static constexpr std::uint32_t put(std::uint32_t value) { return (value & kMask) << Shift; }
    // `word` with the field replaced by `value`.
    static constexpr std::uint32_t insert(std::uint32_t word, std::uint32_t value) {
        return (word & ~(kMask << Shift)) | put(value);
    }
};

// Which of a two-word command's words a field lies in.
enum class Word { w0, w1 };

// A bit field of one word of a two-word command; `of` reads it from anything with members w0 and w1.
template <Word W, unsigned Shift, unsigned Width>
struct CommandField : BitField<Shift, Width> {
    using Bits = BitField<Shift, Width>;
    static constexpr Word kWord = W;

    template <typename Command>
    static constexpr std::uint32_t of(const Command& command) {
        return Bits::get(W == Word::w0 ? command.w0 : command.w1);
    }
    template <typename Command>
    static constexpr std::int32_t signed_of(const Command& command) {
        return Bits::get_signed(W == Word::w0 ? command.w0 : command.w1);
    }
};

template <unsigned Shift, unsigned Width>
using W0 = CommandField<Word::w0, Shift, Width>;
template <unsigned Shift, unsigned Width>
using W1 = CommandField<Word::w1, Shift, Width>;

}  // namespace formats
