#pragma once
// Image parts (part kind 4): a flat 2D image drawn at the object's position with the object's
// scale. The tables of part kinds 6, 7 and 8 are only cleared and released here; nothing in the
// game creates parts of those kinds.

#include "game/function_table.h"
#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). The part
// functions take a0 object, a1 slot; the clears a0 record.
#define VELM_SECTION00_IMAGE_PARTS(F, ALIAS)                                                 \
    F(velm_image_part_clear, 0x8002B5E0, 0x28)                                               \
    F(velm_image_part_table_reset, 0x8002B608, 0x50)                                         \
    /* -> v0 record index, -1 when the table is full. */                                     \
    F(velm_image_part_find_free, 0x8002B658, 0xB4)                                           \
    F(velm_object_part_release_image, 0x8002B70C, 0x6C)                                      \
    /* a2 pixels, a3 palette, sp+16 width, sp+20 height, sp+24 drawing option -> v0 record \
       index, -1 when nothing was created. */ \
    F(velm_object_part_create_image, 0x8002B778, 0xB0)                                       \
    F(velm_object_part_draw_image, 0x8002B828, 0x630)                                        \
    F(velm_part6_clear, 0x8002BE58, 0x18)                                                    \
    F(velm_part6_table_reset, 0x8002BE70, 0x2C4)                                             \
    F(velm_object_part_release_part6, 0x8002C134, 0x23C)                                     \
    F(velm_part7_clear, 0x8002C370, 0x18)                                                    \
    F(velm_part7_table_reset, 0x8002C388, 0x3E0)                                             \
    F(velm_object_part_release_part7, 0x8002C768, 0x5D0)                                     \
    F(velm_part8_clear, 0x8002CD38, 0x20)                                                    \
    F(velm_part8_table_reset, 0x8002CD58, 0x18C)                                             \
    F(velm_object_part_release_part8, 0x8002CEE4, 0xBB4)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_IMAGE_PARTS)

namespace game::section00 {

inline constexpr PartTable kImagePartTable{"Image part table", 0x804339F0, 28, 1024, 0x801AA64C, 0x00};
inline constexpr PartTable kPart6Table{"Kind-6 part table", 0x80469550, 72, 64, 0x801A99BC, 0x28};
inline constexpr PartTable kPart7Table{
    "Kind-7 part table", 0x80446C60, 104, 1024, velm_game_state::kPart7TableCursor, 0x1C};
inline constexpr PartTable kPart8Table{"Kind-8 link table", 0x8046C6E0, 12, 1024, 0x801715A0, 0x00};

struct velm_image_part : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> pixels{this, 0x00};  // 0: the record is free
    GuestField<std::uint32_t> palette{this, 0x04};
    GuestField<std::int32_t> width{this, 0x08};
    GuestField<std::int32_t> height{this, 0x0C};
    GuestField<std::int32_t> option{this, 0x10};  // its low half, sign-extended, is the image format
    GuestField<std::int32_t> link{this, 0x14};    // -1: drawn on its own
    GuestField<std::int16_t> origin_x{this, 0x18};
    GuestField<std::int16_t> origin_y{this, 0x1A};
};

// The fields the clears of kinds 6 and 7 write: the same four at their own offsets.
struct PartRecordClearFields {
    std::uint32_t word;
    std::uint32_t link;
    std::uint32_t origin_x;
    std::uint32_t origin_y;
};
inline constexpr PartRecordClearFields kPart6Fields{0x28, 0x40, 0x44, 0x46};
inline constexpr PartRecordClearFields kPart7Fields{0x1C, 0x60, 0x64, 0x66};

// A link of a kind-8 chain: the kind-7 record it names and the next link (0 ends the chain).
struct velm_part8_link : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestArrayField<std::int16_t, 4> word{this, 0x00};
    GuestField<std::int16_t> part7{this, 0x08};
    GuestField<std::int16_t> next{this, 0x0A};
};

}  // namespace game::section00
