// Drawing an animated sprite's current frame: per part its palette (when it changes), its texels
// loaded into tile 0 with mirrored addressing wherever the part's flip and the instance's mirror
// disagree, then a quad from the prebuilt vertices or a texture rectangle cut at the screen's
// top-left edge. The list is written through a pointer of its own, stored back only once a frame
// was drawn.
#include "game/section00/cel_anim.h"
#include "game/section00/display_list.h"

#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

using namespace game::section00;

namespace {

// Command words of the sprite's list.
constexpr std::uint32_t kTextureFilter = gbi::kOtherModeTextureFilter;
constexpr std::uint32_t kFilterBilinear = gbi::kFilterBilinear;
constexpr std::uint32_t kTexturePerspective = gbi::kOtherModeTexturePersp;
constexpr std::uint32_t kPerspectiveOn = gbi::kTexturePerspOn;
constexpr std::uint32_t kTextureLut = gbi::kOtherModeTextureLut;
constexpr std::uint32_t kLutRgba16 = gbi::kTextureLutRgba16;
constexpr std::uint32_t kTextureOnHalfScale = gbi::kTextureOnTile0;
constexpr std::uint32_t kHalfScales = gbi::Texture::ScaleS::put(0x8000) | gbi::Texture::ScaleT::put(0x8000);
constexpr std::uint32_t kSetTextureImage16 = gbi::kSetTextureImagePalette;
constexpr std::uint32_t kTileSync = gbi::kTileSync;
constexpr std::uint32_t kLoadTile7 = gbi::kTile7;
constexpr std::uint32_t kLoadSync = gbi::kLoadSync;
constexpr std::uint32_t kLoadTlut = gbi::kLoadTlut;
constexpr std::uint32_t kTlut16Colours = gbi::kLoadTlut16Colours;
constexpr std::uint32_t kTlut256Colours = gbi::kLoadTlut256Colours;
constexpr std::uint32_t kPipeSync = gbi::kPipeSync;
constexpr std::uint32_t kLoadTileCommand = gbi::kLoadTile;
constexpr std::uint32_t kSetTileSize = gbi::kSetTileSize;
constexpr std::uint32_t kTextureRectangle = gbi::kTextureRect;
constexpr std::uint32_t kRdpHalf1 = gbi::kRdpHalf1;
constexpr std::uint32_t kRdpHalf2 = gbi::kRdpHalf2;
constexpr std::uint32_t kLoadFourVertices = gbi::vertex_word(4, 0);
constexpr std::uint32_t kQuadFirst = gbi::opcode_word(gbi::op::kQuad) | gbi::triangle_word(0, 1, 2);
constexpr std::uint32_t kQuadSecond = gbi::triangle_word(0, 2, 3);

constexpr std::uint32_t kFourBitTexels = 4;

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
    using gbi::texel::k32Bit, gbi::texel::k4Bit, gbi::texel::k8Bit;
    using gbi::texel::kColorIndex, gbi::texel::kIntensity, gbi::texel::kIntensityAlpha, gbi::texel::kRgba;
    // The width and the line are ORed in whole, as the game does: a field past its width spills.
    const auto image = [](std::uint32_t fmt, std::uint32_t siz, std::uint32_t width) {
        return gbi::set_texture_image(fmt, siz, 1) | (width - 1);
    };
    const auto tile = [](std::uint32_t fmt, std::uint32_t siz, std::uint32_t bytes_per_line) {
        return gbi::set_tile_w0(fmt, siz, 0, 0) | ((bytes_per_line + 7) / 8) << gbi::SetTile::Line::kShift;
    };
    switch (format) {
        case 0:
            if (size == kFourBitTexels) {
                words = {image(kColorIndex, k8Bit, texture_width / 2), tile(kColorIndex, k8Bit, w / 2),
                         tile(kColorIndex, k4Bit, w / 2), 2};
            } else {
                words = {image(kColorIndex, k8Bit, texture_width), tile(kColorIndex, k8Bit, w),
                         tile(kColorIndex, k8Bit, w), 4};
            }
            return true;
        case 1:
            words = {image(kIntensity, k8Bit, texture_width), tile(kIntensity, k8Bit, w), tile(kIntensity, k8Bit, w),
                     4};
            return true;
        case 2:
            words = {image(kIntensityAlpha, k8Bit, texture_width), tile(kIntensityAlpha, k8Bit, w),
                     tile(kIntensityAlpha, k8Bit, w), 4};
            return true;
        case 3:
            words = {image(kRgba, k32Bit, texture_width), tile(kRgba, k32Bit, 2 * w), tile(kRgba, k32Bit, 2 * w), 4};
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
    dl_append_at(mem, pointer, kTextureRectangle | field12(cut(right)) << 12 | field12(cut(bottom)),
                 field12(cut(left)) << 12 | field12(cut(top)));
    dl_append_at(mem, pointer, kRdpHalf1,
                 static_cast<std::uint32_t>(s) << 16 | (static_cast<std::uint32_t>(t) & 0xFFFF));
    dl_append_at(mem, pointer, kRdpHalf2, gbi::kTextureRectangleUnitSteps);
}

void velm_dl_quad4(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    dl_append_at(mem, args.u32(0), kLoadFourVertices, args.u32(1));
    dl_append_at(mem, args.u32(0), kQuadFirst, kQuadSecond);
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
    dl_append_at(mem, pointer, kTextureFilter, vertex_mode ? kFilterBilinear : 0);
    dl_append_at(mem, pointer, kTexturePerspective, vertex_mode ? kPerspectiveOn : 0);
    dl_append_at(mem, pointer, kTextureLut, format == 0 ? kLutRgba16 : 0);
    dl_append_at(mem, pointer, kTextureOnHalfScale, kHalfScales);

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
                dl_append_at(mem, pointer, kSetTextureImage16, colours);
                dl_append_at(mem, pointer, kTileSync, 0);
                dl_append_at(mem, pointer, gbi::kSetTilePalette, kLoadTile7);
                dl_append_at(mem, pointer, kLoadSync, 0);
                dl_append_at(mem, pointer, kLoadTlut, sixteen ? kTlut16Colours : kTlut256Colours);
                dl_append_at(mem, pointer, kPipeSync, 0);
            }
            dl_append_at(mem, pointer, kPipeSync, 0);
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
            dl_append_at(mem, pointer, tile.image, texture.address() + velm_cel_texture::kTexels);
            dl_append_at(mem, pointer, tile.load_tile, kLoadTile7 | modes);
            dl_append_at(mem, pointer, kLoadSync, 0);
            dl_append_at(mem, pointer, kLoadTileCommand | field12(tile.load_s_scale * s0) << 12 | rows,
                         kLoadTile7 | field12(tile.load_s_scale * (s0 + w) - tile.load_s_scale) << 12 | last_row);
            dl_append_at(mem, pointer, kPipeSync, 0);
            dl_append_at(mem, pointer, tile.render_tile, modes);
            dl_append_at(mem, pointer, kSetTileSize | field12(4 * s0) << 12 | rows,
                         field12(4 * (s0 + w) - 4) << 12 | last_row);
        }
        dl_append_at(mem, pointer, kSetTileSize, field12(4 * w - 4) << 12 | field12(4 * h - 4));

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
