// Drawing an animated sprite's current frame: per part its palette (when it changes), its texels
// loaded into tile 0 with mirrored addressing wherever the part's flip and the instance's mirror
// disagree, then a quad from the prebuilt vertices or a texture rectangle cut at the screen's
// top-left edge. The list is written through a pointer of its own, stored back only once a frame
// was drawn.
#include "game/section00/cel_anim.h"

#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

using namespace game::section00;

namespace {

// Command words of the sprite's list.
constexpr std::uint32_t kTextureFilter = 0xE3001201;
constexpr std::uint32_t kFilterBilinear = 0x00002000;
constexpr std::uint32_t kTexturePerspective = 0xE3000C00;
constexpr std::uint32_t kPerspectiveOn = 0x00080000;
constexpr std::uint32_t kTextureLut = 0xE3001001;
constexpr std::uint32_t kLutRgba16 = 0x00008000;
constexpr std::uint32_t kTextureOnHalfScale = 0xD7000002;
constexpr std::uint32_t kHalfScales = 0x80008000;
constexpr std::uint32_t kSetTextureImage16 = 0xFD100000;
constexpr std::uint32_t kTileSync = 0xE8000000;
constexpr std::uint32_t kPaletteTile = 0xF5000100;
constexpr std::uint32_t kLoadTile7 = 0x07000000;
constexpr std::uint32_t kLoadSync = 0xE6000000;
constexpr std::uint32_t kLoadTlut = 0xF0000000;
constexpr std::uint32_t kTlut16Colours = 0x0703C000;
constexpr std::uint32_t kTlut256Colours = 0x073FC000;
constexpr std::uint32_t kPipeSync = 0xE7000000;
constexpr std::uint32_t kLoadTileCommand = 0xF4000000;
constexpr std::uint32_t kSetTileSize = 0xF2000000;
constexpr std::uint32_t kTextureRectangle = 0xE4000000;
constexpr std::uint32_t kRdpHalf1 = 0xE1000000;
constexpr std::uint32_t kRdpHalf2 = 0xF1000000;
constexpr std::uint32_t kUnitSteps = 0x04000400;
constexpr std::uint32_t kLoadFourVertices = 0x01004008;
constexpr std::uint32_t kQuadFirst = 0x07000204;
constexpr std::uint32_t kQuadSecond = 0x00000406;

constexpr std::uint32_t kCommandBytes = 8;
constexpr std::uint32_t kFourBitTexels = 4;

void append(const GuestMemory& mem, std::uint32_t pointer_address, std::uint32_t w0, std::uint32_t w1) {
    const std::uint32_t at = mem.u32(pointer_address);
    mem.set_u32(at, w0);
    mem.set_u32(at + 4, w1);
    mem.set_u32(pointer_address, at + kCommandBytes);
}

std::uint32_t field12(std::int32_t v) { return static_cast<std::uint32_t>(v) & 0xFFF; }

// The tile's words of each texture format: the image word, the load and render tile words for a
// part `w` texels wide, and the scale of the load's s coordinates.
struct TileWords {
    std::uint32_t image;
    std::uint32_t load_tile;
    std::uint32_t render_tile;
    std::int32_t load_s_scale;
};

bool tile_words(std::uint8_t format, std::uint8_t size, std::uint32_t texture_width, std::uint32_t w,
                TileWords& words) {
    const auto line = [](std::uint32_t bytes_per_line) { return ((bytes_per_line + 7) / 8) << 9; };
    switch (format) {
        case 0:
            if (size == kFourBitTexels) {
                words = {0xFD480000 | (texture_width / 2 - 1), 0xF5480000 | line(w / 2), 0xF5400000 | line(w / 2), 2};
            } else {
                words = {0xFD480000 | (texture_width - 1), 0xF5480000 | line(w), 0xF5480000 | line(w), 4};
            }
            return true;
        case 1:
            words = {0xFD880000 | (texture_width - 1), 0xF5880000 | line(w), 0xF5880000 | line(w), 4};
            return true;
        case 2:
            words = {0xFD680000 | (texture_width - 1), 0xF5680000 | line(w), 0xF5680000 | line(w), 4};
            return true;
        case 3:
            words = {0xFD180000 | (texture_width - 1), 0xF5180000 | line(2 * w), 0xF5180000 | line(2 * w), 4};
            return true;
        default:
            return false;
    }
}

struct Mirror {
    std::uint32_t mode;
    std::uint32_t mask;
    std::uint32_t start;
};

}  // namespace

// Negative coordinates are cut to 0; the texture moves on by what was cut at the left and top.
void velm_dl_tex_rect_clipped(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t pointer = args.u32(0);
    const auto quarter = [&](unsigned i) { return static_cast<std::int16_t>(args.s32(i) * 4); };
    const std::int16_t left = quarter(1);
    const std::int16_t top = quarter(2);
    const std::int16_t right = quarter(3);
    const std::int16_t bottom = quarter(4);
    std::int32_t s = args.s32(5);
    std::int32_t t = args.s32(6);
    const auto cut = [](std::int16_t c) { return c < 0 ? std::int16_t{0} : c; };
    if (left < 0) {
        s -= 8 * left;
    }
    if (top < 0) {
        t -= 8 * top;
    }
    append(mem, pointer, kTextureRectangle | field12(cut(right)) << 12 | field12(cut(bottom)),
           field12(cut(left)) << 12 | field12(cut(top)));
    append(mem, pointer, kRdpHalf1, static_cast<std::uint32_t>(s) << 16 | (static_cast<std::uint32_t>(t) & 0xFFFF));
    append(mem, pointer, kRdpHalf2, kUnitSteps);
}

void velm_dl_quad4(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    append(mem, args.u32(0), kLoadFourVertices, args.u32(1));
    append(mem, args.u32(0), kQuadFirst, kQuadSecond);
}

void velm_cel_anim_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t list_pointer = args.u32(0);
    const velm_cel_anim instance{mem, args.u32(1)};
    const std::int32_t x = args.s32(2);
    const std::int32_t y = args.s32(3);
    const GuestStackFrame locals{ctx, 8};
    const std::uint32_t pointer = locals.local(0);
    mem.set_u32(pointer, mem.u32(list_pointer));

    const velm_cel_texture texture{mem, instance.texture};
    const std::uint8_t format = static_cast<std::uint8_t>(texture.format >> 8);
    const std::uint8_t texel_size = static_cast<std::uint8_t>(texture.format);
    const bool vertex_mode = instance.vertex_mode != 0;
    const std::uint8_t flags = instance.flags;
    append(mem, pointer, kTextureFilter, vertex_mode ? kFilterBilinear : 0);
    append(mem, pointer, kTexturePerspective, vertex_mode ? kPerspectiveOn : 0);
    append(mem, pointer, kTextureLut, format == 0 ? kLutRgba16 : 0);
    append(mem, pointer, kTextureOnHalfScale, kHalfScales);

    const velm_cel_anim_data data{mem, instance.animation};
    const velm_cel_frame frame{mem, cel_frame_address(data, instance.frame)};
    if (frame.cel_set == velm_cel_frame::kNoSet) {
        return;
    }
    std::uint32_t set_address = data.address() + data.sets_offset;
    std::uint32_t parts_before = 0;
    for (std::uint32_t i = 0; i < frame.cel_set; ++i) {
        const velm_cel_set set{mem, set_address};
        parts_before += set.part_count;
        set_address += velm_cel_set::kHeaderSize + set.length;
    }
    std::uint32_t cursor = instance.vertices + kCelPartVertexBytes * parts_before;
    if ((flags & kCelMirrorX) != 0) {
        cursor += kCelPartVertexBytes * instance.part_total;
    }
    const std::int32_t origin_x = x + frame.x;
    const std::int32_t origin_y = y + frame.y;

    const velm_cel_set set{mem, set_address};
    std::int32_t last_palette = -1;
    for (std::uint32_t n = 0; n < set.part_count; ++n) {
        const velm_cel_part part{mem, set_address + velm_cel_set::kHeaderSize + velm_cel_part::kSize * n};
        const std::int32_t w = part.width;
        const std::int32_t h = part.height;
        const std::uint8_t bits = part.bits;
        if (format == 0) {
            const std::int32_t palette = (bits >> 2) & 0xF;
            if (palette != last_palette) {
                last_palette = palette;
                const bool sixteen = texel_size == kFourBitTexels;
                const std::uint32_t colours =
                    instance.palette + 16 + static_cast<std::uint32_t>(palette) * (sixteen ? 32 : 512);
                append(mem, pointer, kSetTextureImage16, colours);
                append(mem, pointer, kTileSync, 0);
                append(mem, pointer, kPaletteTile, kLoadTile7);
                append(mem, pointer, kLoadSync, 0);
                append(mem, pointer, kLoadTlut, sixteen ? kTlut16Colours : kTlut256Colours);
                append(mem, pointer, kPipeSync, 0);
            }
            append(mem, pointer, kPipeSync, 0);
        }
        std::int32_t part_x = part.x;
        std::int32_t part_y = part.y;
        if (!vertex_mode && (flags & kCelMirrorX) != 0) {
            part_x = -part_x - 2 * (w / 2);
        }
        if (!vertex_mode && (flags & kCelMirrorY) != 0) {
            part_y = -part_y - 2 * (h / 2);
        }
        const auto mirror = [&](bool mirrored, std::int32_t extent) {
            if (!mirrored) {
                return Mirror{0, 0, 0};
            }
            const std::uint32_t e = static_cast<std::uint32_t>(extent);
            return Mirror{1, GuestCall{rdram, ctx}.arg(e).call(velm_log2_floor).v0(),
                          GuestCall{rdram, ctx}.arg(e).call(velm_texels_to_st).v0()};
        };
        const Mirror in_s = mirror(((bits & 1) != 0) != ((flags & kCelMirrorX) != 0), w);
        const Mirror in_t = mirror(((bits & 2) != 0) != ((flags & kCelMirrorY) != 0), h);
        const std::uint32_t modes = in_t.mode << 18 | in_t.mask << 14 | in_s.mode << 8 | in_s.mask << 4;

        TileWords tile{};
        if (tile_words(format, texel_size, texture.width, static_cast<std::uint32_t>(w), tile)) {
            const std::int32_t s0 = part.s;
            const std::int32_t t0 = part.t;
            const std::uint32_t rows = field12(4 * t0);
            const std::uint32_t last_row = field12(4 * (t0 + h) - 4);
            append(mem, pointer, tile.image, texture.address() + velm_cel_texture::kTexels);
            append(mem, pointer, tile.load_tile, kLoadTile7 | modes);
            append(mem, pointer, kLoadSync, 0);
            append(mem, pointer, kLoadTileCommand | field12(tile.load_s_scale * s0) << 12 | rows,
                   kLoadTile7 | field12(tile.load_s_scale * (s0 + w) - tile.load_s_scale) << 12 | last_row);
            append(mem, pointer, kPipeSync, 0);
            append(mem, pointer, tile.render_tile, modes);
            append(mem, pointer, kSetTileSize | field12(4 * s0) << 12 | rows,
                   field12(4 * (s0 + w) - 4) << 12 | last_row);
        }
        append(mem, pointer, kSetTileSize, field12(4 * w - 4) << 12 | field12(4 * h - 4));

        if (vertex_mode) {
            GuestCall{rdram, ctx}.arg(pointer).arg(cursor).call(velm_dl_quad4);
            cursor += kCelPartVertexBytes;
        } else {
            const std::int32_t left = origin_x + part_x;
            const std::int32_t top = origin_y + part_y;
            GuestCall{rdram, ctx}
                .arg(pointer)
                .arg(static_cast<std::uint32_t>(left))
                .arg(static_cast<std::uint32_t>(top))
                .arg(static_cast<std::uint32_t>(left + w))
                .arg(static_cast<std::uint32_t>(top + h))
                .arg(in_s.start)
                .arg(in_t.start)
                .call(velm_dl_tex_rect_clipped);
        }
    }
    mem.set_u32(list_pointer, mem.u32(pointer));
}
