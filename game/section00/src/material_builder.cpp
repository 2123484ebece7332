// The material display-list builder of heap models. The render mode follows the draw mode and the
// surface kind, the combiner the combine kind and whether fog takes the second cycle; with the
// highlight active the highlight's own combiner stays.
#include "game/section00/material_builder.h"

#include "game/section00/camera.h"
#include "game/section00/display_list.h"
#include "game/section00/draw_state.h"
#include "game/section00/frame_build.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/models.h"

#include <array>
#include <optional>

using namespace game::section00;

namespace material_builder {

using gbi::kSetEnvColor;
using gbi::kSetPrimColor;
// The colour words of lights 2 and 3: each light's colour and its copy, 24 bytes a light.
constexpr std::uint32_t kSetLightColour2a = gbi::move_word(gbi::move_word_index::kLightColor, 0x18);
constexpr std::uint32_t kSetLightColour2b = gbi::move_word(gbi::move_word_index::kLightColor, 0x1C);
constexpr std::uint32_t kSetLightColour3a = gbi::move_word(gbi::move_word_index::kLightColor, 0x30);
constexpr std::uint32_t kSetLightColour3b = gbi::move_word(gbi::move_word_index::kLightColor, 0x34);

// Geometry-mode bits the builder sets and clears.
using gbi::geometry::kCullBack;
using gbi::geometry::kFog;
using gbi::geometry::kLighting;
using gbi::geometry::kShade;
using gbi::geometry::kTextureGen;
using gbi::geometry::kZBuffer;

// Flags of the material builder's boundary hook.
constexpr std::uint32_t kBuilderEntry = 0;
constexpr std::uint32_t kBuilderExit = 1;

constexpr std::uint32_t kFlatOverride = 1;
constexpr std::uint32_t kTintOverride = 2;
constexpr std::uint32_t kTranslucentDrawMode = 3;
constexpr std::uint32_t kDrawModes = 4;

// The highlight: the texture-generated 32 x 32 intensity-alpha spot of the resident data, moved
// by the camera's highlight record.
constexpr std::uint32_t kMaterialHighlightTexture = 0x800713E0;
struct Command {
    std::uint32_t w0, w1;
};
constexpr std::array<Command, 15> kHighlightCommands{{
    {gbi::kPipeSync, 0},
    {gbi::kGeometrySet, kTextureGen},
    {gbi::kCombineHighlightW0, gbi::kCombineHighlightW1},
    {kSetPrimColor, 0xFFFFFFFF},
    {kSetEnvColor, 0x404040FF},
    {gbi::kOtherModeTextureLut, gbi::kTextureLutNone},
    {gbi::kTextureOnTile0, gbi::kHighlightScale},
    {gbi::kOtherModeTexturePersp, gbi::kTexturePerspOn},
    {gbi::kHighlightImage, kMaterialHighlightTexture},
    {gbi::kHighlightLoadTile, gbi::kTile7 | gbi::kHighlightMasks},
    {gbi::kLoadSync, 0},
    {gbi::kLoadBlock, gbi::kHighlightLoadBlock},
    {gbi::kPipeSync, 0},
    {gbi::kHighlightRenderTile, gbi::kHighlightMasks},
    {gbi::kSetTileSize, gbi::kHighlightTileSize},
}};

// G_SETOTHERMODE_L render-mode words by routine and surface kind (opaque, translucent, texture edge).
using RenderModes = std::array<std::uint32_t, 3>;
constexpr RenderModes kDepthModes{0x00552078, 0x005049D8, 0x00553078};
constexpr RenderModes kFogDepthModes{0xC8112078, 0xC81049D8, 0xC8113078};
constexpr RenderModes kNoDepthModes{0x00552048, gbi::kRenderTranslucentSurfaceAa, 0x00553048};
constexpr RenderModes kFogNoDepthModes{0xC8112048, 0xC81041C8, 0xC8113048};

// G_SETCOMBINE word pairs by combine kind 14-19.
using Combiners = std::array<Command, 6>;
constexpr Command kTexel0TimesPrimitive{gbi::kCombineTexel0TimesPrimitive.w0, gbi::kCombineTexel0TimesPrimitive.w1};
constexpr Combiners kOneCycle{{{0xFC127E24, 0xFFFFF3F9},
                               {0xFC121824, 0xFF33FFFF},
                               {0xFCFFFFFF, 0xFFFE793C},
                               {0xFC11FE23, 0xFFFFF3F9},
                               kTexel0TimesPrimitive,
                               {0xFCFFFFFF, 0xFFFDF6FB}}};
constexpr Combiners kTwoCycleEarlyModes{{{0xFC127FFF, 0xFFFFF238},
                                         {0xFC1219FF, 0xFFFFFE38},
                                         {0xFCFFFFFF, 0xFFFE7838},
                                         {0xFC11FFFF, 0xFFFFF238},
                                         {0xFC1197FF, 0xFFFFFE38},
                                         {0xFCFFFFFF, 0xFFFDF638}}};
constexpr Combiners kTwoCyclePrimitiveAlpha{{{0xFC1217FF, 0xFFFFFE38},
                                             {0xFC1217FF, 0xFFFFFE38},
                                             {0xFCFFFFFF, 0xFFFE7638},
                                             {0xFC1197FF, 0xFFFFFE38},
                                             {0xFC1197FF, 0xFFFFFE38},
                                             {0xFCFFFFFF, 0xFFFDF638}}};
constexpr Combiners kOneCyclePrimitive{{{0xFC11FE23, 0xFFFFF3F9},
                                        kTexel0TimesPrimitive,
                                        {0xFCFFFFFF, 0xFFFDF6FB},
                                        {0xFC11FE23, 0xFFFFF3F9},
                                        kTexel0TimesPrimitive,
                                        {0xFCFFFFFF, 0xFFFDF6FB}}};
constexpr Command kFlatOverrideCombine{0xFCFFFFFF, 0xFFFDF238};  // primitive colour, texel alpha

std::uint32_t draw_mode(GuestMemory mem) { return mem.u32(kDrawMode); }

std::optional<std::uint32_t> combine_index(const velm_material_item& item) {
    const std::int32_t kind = item.combine;
    if (kind < velm_material_item::kFirstCombine || kind >= velm_material_item::kFirstCombine + 6) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(kind - velm_material_item::kFirstCombine);
}

void append_render_mode(std::uint8_t* rdram, guest_context* ctx, const RenderModes& modes) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_material_item item{mem, args.u32(1)};
    const std::uint32_t mode = draw_mode(mem);
    const std::int32_t surface = item.surface;
    if (mode >= kDrawModes || surface < velm_material_item::kOpaque || surface > velm_material_item::kTextureEdge) {
        return;
    }
    const std::uint32_t kind =
        mode == kTranslucentDrawMode ? 1 : static_cast<std::uint32_t>(surface - velm_material_item::kOpaque);
    dl_append_at(mem, args.u32(0), gbi::kOtherModeRender, modes[kind]);
}

void append_combiner(std::uint8_t* rdram, guest_context* ctx, const Combiners& table, std::uint32_t index) {
    const GuestArgs args{rdram, ctx};
    dl_append_at(GuestMemory{rdram}, args.u32(0), table[index].w0, table[index].w1);
}

std::uint32_t rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return (red & 0xFF) << 24 | (green & 0xFF) << 16 | (blue & 0xFF) << 8;
}

}  // namespace material_builder

void velm_material_render_mode_zb(std::uint8_t* rdram, guest_context* ctx) {
    material_builder::append_render_mode(rdram, ctx, material_builder::kDepthModes);
}

void velm_material_render_mode_zb_fog(std::uint8_t* rdram, guest_context* ctx) {
    material_builder::append_render_mode(rdram, ctx, material_builder::kFogDepthModes);
}

void velm_material_render_mode(std::uint8_t* rdram, guest_context* ctx) {
    material_builder::append_render_mode(rdram, ctx, material_builder::kNoDepthModes);
}

void velm_material_render_mode_fog(std::uint8_t* rdram, guest_context* ctx) {
    material_builder::append_render_mode(rdram, ctx, material_builder::kFogNoDepthModes);
}

void velm_s0_80039E8C(std::uint8_t* rdram, guest_context* ctx) {
    const velm_material_item item{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(1)};
    if (const auto index = material_builder::combine_index(item)) {
        material_builder::append_combiner(rdram, ctx, material_builder::kOneCyclePrimitive, *index);
    }
}

void velm_s0_80039F3C(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_material_item item{mem, GuestArgs{rdram, ctx}.u32(1)};
    const auto index = material_builder::combine_index(item);
    if (index && material_builder::draw_mode(mem) < material_builder::kDrawModes) {
        material_builder::append_combiner(rdram, ctx, material_builder::kTwoCyclePrimitiveAlpha, *index);
    }
}

// With the translucent draw mode the texel-alpha kinds take their texel-times-shade-alpha or
// texel-times-primitive-alpha neighbours.
void velm_s0_80039FE4(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_material_item item{mem, GuestArgs{rdram, ctx}.u32(1)};
    const auto index = material_builder::combine_index(item);
    const std::uint32_t mode = material_builder::draw_mode(mem);
    if (!index || mode >= material_builder::kDrawModes) {
        return;
    }
    std::uint32_t i = *index;
    if (mode == material_builder::kTranslucentDrawMode && (i == 0 || i == 3)) {
        ++i;
    }
    material_builder::append_combiner(rdram, ctx, material_builder::kOneCycle, i);
}

void velm_s0_8003A1A0(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_material_item item{mem, GuestArgs{rdram, ctx}.u32(1)};
    const auto index = material_builder::combine_index(item);
    const std::uint32_t mode = material_builder::draw_mode(mem);
    if (!index || mode >= material_builder::kDrawModes) {
        return;
    }
    material_builder::append_combiner(
        rdram, ctx, mode < 2 ? material_builder::kTwoCycleEarlyModes : material_builder::kTwoCyclePrimitiveAlpha,
        *index);
}

// Appends straight through the pointer word it is given, so the boundary hook finds the position
// there at entry and at exit.
void velm_material_build(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t pointer = args.u32(0);
    const velm_mesh_entry entry{mem, args.u32(1)};
    const std::uint32_t data = args.u32(2);
    const std::uint32_t alpha = args.u32(3) & 0xFF;
    const auto append = [&](std::uint32_t w0, std::uint32_t w1) { dl_append_at(mem, pointer, w0, w1); };
    const auto geometry = [&](std::uint32_t clear, std::uint32_t set) {
        append(gbi::geometry_mode_clearing(clear), set);
    };
    const auto routine = [&](guest_func fn, std::uint32_t item) {
        GuestCall{rdram, ctx}.arg(pointer).arg(item).call(fn);
    };

    NativeHookSite site{ctx};
    site.a0 = pointer;
    velm_native_material_builder_boundary(rdram, ctx, material_builder::kBuilderEntry);
    const bool highlight = entry.highlight == velm_mesh_entry::kHighlight;
    const bool texture_generation = entry.texture_generation == velm_mesh_entry::kTextureGeneration;
    if (highlight) {
        for (const material_builder::Command& c : material_builder::kHighlightCommands) {
            append(c.w0, c.w1);
        }
        const velm_hilite hilite{mem, mem.u32(kCurrentWorkArea) + kHiliteRecordOffset};
        const std::uint32_t hx = hilite.x;
        const std::uint32_t hy = hilite.y;
        append(gbi::tile_coordinates_w0(gbi::op::kSetTileSize, hx, hy),
               gbi::tile_coordinates_w1(0, hx + gbi::kHighlightSpanTexels, hy + gbi::kHighlightSpanTexels));
    }
    if (texture_generation) {
        append(gbi::kPipeSync, 0);
        geometry(0, material_builder::kTextureGen);
    }
    if (entry.culling == velm_mesh_entry::kBackFaceCulling) {
        geometry(0, material_builder::kCullBack);
    } else {
        geometry(material_builder::kCullBack, 0);
    }

    const std::int32_t depth_param = mem.s32(kDrawParam);
    const std::int32_t fog_param = mem.s32(kDrawParam2);
    const std::uint32_t override_mode = mem.u32(kDrawColourMode);
    const std::uint32_t override_colour =
        material_builder::rgb(mem.u8(kDrawColourRed), mem.u8(kDrawColourGreen), mem.u8(kDrawColourBlue));
    for (std::uint32_t at = data + entry.first_item; velm_material_item{mem, at}.display_list != 0;
         at += velm_material_item::kSize) {
        const velm_material_item item{mem, at};
        append(gbi::kPipeSync, 0);
        if (depth_param == 1 && fog_param == 1) {
            geometry(0, material_builder::kZBuffer);
            geometry(0, material_builder::kFog);
            routine(velm_material_render_mode_zb_fog, at);
        } else if (depth_param == 0 && fog_param == 1) {
            geometry(material_builder::kZBuffer, 0);
            geometry(0, material_builder::kFog);
            routine(velm_material_render_mode_fog, at);
        } else if (depth_param == 0 && fog_param == 0) {
            geometry(material_builder::kZBuffer, 0);
            geometry(material_builder::kFog, 0);
            routine(velm_material_render_mode, at);
        } else {
            geometry(0, material_builder::kZBuffer);
            geometry(material_builder::kFog, 0);
            routine(velm_material_render_mode_zb, at);
        }
        if (!highlight) {
            routine(fog_param == 0 ? velm_s0_80039FE4 : velm_s0_8003A1A0, at);
        }
        const std::uint32_t colour_b = material_builder::rgb(item.b_red, item.b_green, item.b_blue);
        if (item.shading == velm_material_item::kShaded) {
            geometry(0, material_builder::kShade);
            if (item.light == velm_material_item::kSetLightColours) {
                geometry(0, material_builder::kLighting);
                const std::uint32_t colour_a = material_builder::rgb(item.a_red, item.a_green, item.a_blue);
                append(material_builder::kSetLightColour2a, colour_a);
                append(material_builder::kSetLightColour2b, colour_a);
                append(material_builder::kSetLightColour3a, colour_b);
                append(material_builder::kSetLightColour3b, colour_b);
            } else if (item.light == velm_material_item::kLightingOff) {
                geometry(material_builder::kLighting, 0);
            }
        } else {
            geometry(material_builder::kShade, 0);
            append(material_builder::kSetPrimColor, colour_b | 0xFF);
        }
        append(material_builder::kSetPrimColor, colour_b | alpha);
        if (override_mode == material_builder::kFlatOverride) {
            append(gbi::kPipeSync, 0);
            append(material_builder::kSetPrimColor, override_colour | alpha);
            append(material_builder::kFlatOverrideCombine.w0, material_builder::kFlatOverrideCombine.w1);
        } else if (override_mode == material_builder::kTintOverride) {
            append(gbi::kOtherModeCycleType, gbi::kCycleOne);
            geometry(0, material_builder::kZBuffer);
            geometry(material_builder::kFog, 0);
            routine(velm_material_render_mode_zb, at);
            append(gbi::kPipeSync, 0);
            append(material_builder::kSetPrimColor, override_colour | alpha);
            routine(velm_s0_80039E8C, at);
        }
        append(gbi::kPipeSync, 0);
        append(gbi::kCallDisplayList, data + item.display_list);
    }
    if (highlight) {
        geometry(material_builder::kTextureGen, 0);
        append(gbi::kTextureOff, 0);
    }
    if (texture_generation) {
        geometry(material_builder::kTextureGen, 0);
    }
    site.a0 = pointer;
    site.v0 = mem.u32(pointer);  // the position after the builder's commands
    velm_native_material_builder_boundary(rdram, ctx, material_builder::kBuilderExit);
}
