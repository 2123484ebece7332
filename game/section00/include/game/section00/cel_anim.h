#pragma once
// Multi-part animated sprites: an animation plays frames, each naming a cel set of textured parts
// cut out of one texture; an instance is created from its animation, texture and palette, stepped
// once per tick and drawn as texture rectangles on the screen or as quads under the current
// matrix.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_CEL_ANIM(F, ALIAS)                                                        \
    /* a0 animation, a1 texture, a2 palette, a3 flags, sp+16 vertex mode -> v0 instance or 0. */ \
    F(velm_cel_anim_create, 0x800414C0, 0x520)                                                   \
    /* a0 instance. */                                                                           \
    F(velm_cel_anim_step, 0x800419E0, 0xF0)                                                      \
    /* a0 n -> v0 the halvings of n down to 1. */                                                \
    F(velm_log2_floor, 0x80041AD0, 0x20)                                                         \
    /* a0 n -> v0 n x 64. */                                                                     \
    F(velm_texels_to_st, 0x80041AF0, 0x8)                                                        \
    /* a0 list pointer address, a1 left, a2 top, a3 right, sp+16 bottom, sp+20 s, sp+24 t. */    \
    F(velm_dl_tex_rect_clipped, 0x80041AF8, 0x138)                                               \
    /* a0 list pointer address, a1 four vertices. */                                             \
    F(velm_dl_quad4, 0x80041C30, 0x40)                                                           \
    /* a0 list pointer address, a1 instance, a2 x, a3 y. */                                      \
    F(velm_cel_anim_draw, 0x80041C70, 0xB90)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_CEL_ANIM)
// The names the test overlay's quad-animation viewer knows the kit by.
VELM_FUNCTION_NAME_ALIAS(section00, velm_quad_anim_create, velm_cel_anim_create)
VELM_FUNCTION_NAME_ALIAS(section00, velm_quad_anim_step, velm_cel_anim_step)
VELM_FUNCTION_NAME_ALIAS(section00, velm_quad_anim_draw, velm_cel_anim_draw)

namespace game::section00 {

// An animation asset: its frame list, its cel sets and where a loop goes on.
struct velm_cel_anim_data : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> frames_offset{this, 4};
    GuestField<std::uint32_t> sets_offset{this, 8};
    GuestField<std::uint8_t> loop_frame{this, 12};
    GuestField<std::uint8_t> set_count{this, 13};
};

// One frame of the frame list: a cel set shown for duration + 1 ticks, offset as a whole.
struct velm_cel_frame : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 4;
    static constexpr std::uint8_t kNoSet = 255;  // an empty frame; with duration 0 the end marker
    GuestField<std::uint8_t> cel_set{this, 0};
    GuestField<std::uint8_t> duration{this, 1};
    GuestField<std::int8_t> x{this, 2};
    GuestField<std::int8_t> y{this, 3};
};

// A cel set: the byte length of its parts and their count, then the parts.
struct velm_cel_set : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kHeaderSize = 4;
    GuestField<std::uint16_t> length{this, 0};
    GuestField<std::uint16_t> part_count{this, 2};
};

// One textured part of a cel set.
struct velm_cel_part : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 12;
    GuestField<std::uint16_t> s{this, 0};
    GuestField<std::uint16_t> t{this, 2};
    GuestField<std::uint8_t> width{this, 4};
    GuestField<std::uint8_t> height{this, 5};
    GuestField<std::int16_t> x{this, 6};
    GuestField<std::int16_t> y{this, 8};  // the top edge; downwards on the screen, -y in vertex mode
    GuestField<std::uint8_t> layer{this, 10};
    GuestField<std::uint8_t> bits{this, 11};  // bit 0 flip in s, bit 1 flip in t, bits 2-5 palette
};

// A texture asset: format class in the high byte, texel size in the low byte, width, texels.
struct velm_cel_texture : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kTexels = 16;
    GuestField<std::uint16_t> format{this, 4};
    GuestField<std::uint16_t> width{this, 6};
};

// An animation instance.
struct velm_cel_anim : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 24;
    GuestField<std::uint8_t> flags{this, 0};
    GuestField<std::uint8_t> vertex_mode{this, 1};
    GuestField<std::uint8_t> ticks_left{this, 2};
    GuestField<std::uint8_t> frame{this, 3};
    GuestField<std::uint16_t> part_total{this, 4};
    GuestField<std::uint32_t> animation{this, 8};
    GuestField<std::uint32_t> texture{this, 12};
    GuestField<std::uint32_t> palette{this, 16};
    GuestField<std::uint32_t> vertices{this, 20};
};

// Instance flags.
constexpr std::uint8_t kCelPlayOnce = 0x01;
constexpr std::uint8_t kCelStopped = 0x02;
constexpr std::uint8_t kCelMirrorX = 0x04;
constexpr std::uint8_t kCelMirrorY = 0x08;

// Vertex mode: four 16-byte vertices per part, the normal ones for all parts, then the mirrored.
constexpr std::uint32_t kCelVertexBytes = 16;
constexpr std::uint32_t kCelPartVertexBytes = 4 * kCelVertexBytes;

// The frame at `index` of an animation.
inline std::uint32_t cel_frame_address(const velm_cel_anim_data& data, std::uint32_t index) {
    return data.address() + data.frames_offset + velm_cel_frame::kSize * index;
}

}  // namespace game::section00
