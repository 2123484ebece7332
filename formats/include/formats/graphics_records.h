#pragma once
// The console's graphics records as they lie in guest RAM, declared once for the game's display-list
// builders and the renderer that reads them: the command, the vertex of the standard load, the
// fixed-point matrix, the light and the highlight. Each field is named once at its offset in the
// guest's byte order.

#include "runtime/guest_record.h"

#include <cstdint>

namespace formats::gbi {

// One command: the word with the opcode, then its second word.
struct velm_gfx : GuestRecord {
    static constexpr std::uint32_t kSize = 8;
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> w0{this, 0x0};
    GuestField<std::uint32_t> w1{this, 0x4};
};

// A vertex of the standard vertex load (Vtx): the position, a flag word, the texture coordinate
// and the colour (or normal x, y, z and alpha).
// Alias: Prism::GuestVertex (the renderer's name).
struct velm_vertex : GuestRecord {
    static constexpr std::uint32_t kSize = 16;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> x{this, 0x0};
    GuestField<std::int16_t> y{this, 0x2};
    GuestField<std::int16_t> z{this, 0x4};
    GuestField<std::uint16_t> flag{this, 0x6};
    GuestField<std::int16_t> s{this, 0x8};
    GuestField<std::int16_t> t{this, 0xA};
    GuestArrayField<std::uint8_t, 4> color{this, 0xC};
    // The same 16 bytes as four words, for a vertex that lies word-aligned.
    GuestArrayField<std::uint32_t, 4> words{this, 0x0};
};

// A matrix of the geometry microcode (Mtx): its sixteen 16.16 elements row by row, the integer
// halves of all sixteen first, then their fraction halves; as words, two elements each.
struct velm_mtx : GuestRecord {
    static constexpr std::uint32_t kSize = 64;
    using GuestRecord::GuestRecord;
    GuestArrayField<std::int16_t, 16> integers{this, 0x00};
    GuestArrayField<std::uint16_t, 16> fractions{this, 0x20};
    GuestArrayField<std::uint32_t, 8> integer_words{this, 0x00};
    GuestArrayField<std::uint32_t, 8> fraction_words{this, 0x20};
};

// One light a display list points at: its colour and the colour's copy (each three bytes and a
// pad), then its direction, signed bytes, and a pad.
struct velm_light : GuestRecord {
    static constexpr std::uint32_t kSize = 16;
    using GuestRecord::GuestRecord;
    GuestArrayField<std::uint8_t, 8> colours{this, 0x0};
    GuestArrayField<std::uint8_t, 3> direction{this, 0x8};
};

// The highlight record: the first highlight's texture position, then the second's.
struct velm_hilite : GuestRecord {
    static constexpr std::uint32_t kSize = 16;
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> x{this, 0x0};
    GuestField<std::uint32_t> y{this, 0x4};
    GuestField<std::uint32_t> second_x{this, 0x8};
    GuestField<std::uint32_t> second_y{this, 0xC};
};

}  // namespace formats::gbi
