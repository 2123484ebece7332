#pragma once
// The console's graphics records the renderer reads in place from guest RAM, each field named once
// at its offset in the guest's byte order.

#include "formats/graphics_records.h"
#include "runtime/guest_record.h"

#include <cstdint>

namespace Prism {

// A vertex of the standard vertex load, the game's own record.
using GuestVertex = formats::gbi::velm_vertex;

// A vertex of the extended load with deltas: a standard vertex and a second position after it,
// from which the delta is measured.
struct GuestDeltaVertex : GuestVertex {
    static constexpr std::uint32_t kSize = 24;
    using GuestVertex::GuestVertex;
    GuestField<std::int16_t> second_x{this, 0x10};
    GuestField<std::int16_t> second_y{this, 0x12};
    GuestField<std::int16_t> second_z{this, 0x14};
};

// A 12-byte vertex of the packed load: its colour is a byte offset into the colour table.
struct GuestPackedVertex : GuestRecord {
    static constexpr std::uint32_t kSize = 12;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> x{this, 0x0};
    GuestField<std::int16_t> y{this, 0x2};
    GuestField<std::int16_t> z{this, 0x4};
    GuestField<std::uint8_t> color_offset{this, 0x7};
    GuestField<std::int16_t> s{this, 0x8};
    GuestField<std::int16_t> t{this, 0xA};
};

// An entry of a vertex override's array: three floats.
struct GuestOverrideVector : GuestRecord {
    static constexpr std::uint32_t kSize = 12;
    using GuestRecord::GuestRecord;
    GuestArrayField<float, 3> values{this, 0x0};
};

// The background record (uObjBg) of the 2D microcodes.
struct GuestBackground : GuestRecord {
    static constexpr std::uint32_t kSize = 36;
    using GuestRecord::GuestRecord;
    GuestField<std::uint16_t> imageX{this, 0x00};
    GuestField<std::uint16_t> imageW{this, 0x02};
    GuestField<std::int16_t> frameX{this, 0x04};
    GuestField<std::uint16_t> frameW{this, 0x06};
    GuestField<std::uint16_t> imageY{this, 0x08};
    GuestField<std::uint16_t> imageH{this, 0x0A};
    GuestField<std::int16_t> frameY{this, 0x0C};
    GuestField<std::uint16_t> frameH{this, 0x0E};
    GuestField<std::uint32_t> imagePtr{this, 0x10};
    GuestField<std::uint16_t> imageLoad{this, 0x14};
    GuestField<std::uint8_t> imageFmt{this, 0x16};
    GuestField<std::uint8_t> imageSiz{this, 0x17};
    GuestField<std::uint16_t> imagePal{this, 0x18};
    GuestField<std::uint16_t> imageFlip{this, 0x1A};
    GuestField<std::uint16_t> scaleW{this, 0x1C};
    GuestField<std::uint16_t> scaleH{this, 0x1E};
    GuestField<std::int32_t> imageYorig{this, 0x20};
};

}  // namespace Prism
