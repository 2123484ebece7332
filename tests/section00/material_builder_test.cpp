// The material builder's command words for each depth and fog variant, draw mode, surface,
// combiner, shading, override and mesh extra.
#include "game/section00/material_builder.h"
#include "draw_targets.h"
#include "game/section00/camera.h"
#include "game/section00/draw_state.h"
#include "game/section00/frame_build.h"
#include "runtime/native_hooks/models.h"
#include "section00_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace game::section00;
using section00_test::Section00Test;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kPointerWord = 0x80280000;
using section00_test::kList;
constexpr std::uint32_t kMaterialData = 0x80400000;
constexpr std::uint32_t kMaterialEntry = kMaterialData + 0x40;
constexpr std::uint32_t kItems = kMaterialData + 0x100;
using section00_test::kArea;

// The commands as the game writes them (word 0, word 1).
const Words kPipe{0xE7000000, 0};
const Words kCullOff{0xD9FFFBFF, 0};
const Words kCullOn{0xD9FFFFFF, 0x400};
const Words kDepthOn{0xD9FFFFFF, 1};
const Words kDepthOff{0xD9FFFFFE, 0};
const Words kFogOn{0xD9FFFFFF, 0x10000};
const Words kFogOff{0xD9FEFFFF, 0};
const Words kShadeOn{0xD9FFFFFF, 4};
const Words kShadeOff{0xD9FFFFFB, 0};
const Words kLightingOn{0xD9FFFFFF, 0x20000};
const Words kLightingOff{0xD9FDFFFF, 0};
const Words kTexGenOn{0xD9FFFFFF, 0x40000};
const Words kTexGenOff{0xD9FBFFFF, 0};
Words render(std::uint32_t mode) { return {0xE200001C, mode}; }
Words prim(std::uint32_t rgba) { return {0xFA000000, rgba}; }
Words call_list(std::uint32_t offset) { return {0xDE000000, kMaterialData + offset}; }

Words join(std::initializer_list<Words> parts) {
    Words all;
    for (const Words& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

struct Item {
    std::int32_t surface, combine, light, shading;
    std::uint32_t display_list;
};

class MaterialBuilderTest : public Section00Test {
protected:
    MaterialBuilderTest() {
        mem.set_u32(kPointerWord, kList);
        mem.set_u32(kCurrentWorkArea, kArea);
        mem.set_u32(kMaterialEntry, 0x100);
        mem.set_s32(kDrawParam, 1);
    }
    void set_entry(std::int32_t highlight, std::int32_t texture_generation, std::int32_t culling) const {
        mem.set_s32(kMaterialEntry + 0x10, highlight);
        mem.set_s32(kMaterialEntry + 0x14, texture_generation);
        mem.set_s32(kMaterialEntry + 0x18, culling);
    }
    // Items with colour A (0x1n, 0x2n, 0x3n) and colour B (0x4n, 0x5n, 0x6n) for item n.
    void set_items(const std::vector<Item>& items) const {
        std::uint32_t at = kItems;
        for (std::uint32_t n = 0; n < items.size(); ++n, at += 44) {
            mem.set_u32(at, items[n].display_list);
            mem.set_s32(at + 4, items[n].surface);
            mem.set_s32(at + 8, items[n].combine);
            mem.set_s32(at + 12, items[n].light);
            mem.set_s32(at + 16, items[n].shading);
            for (std::uint32_t c = 0; c < 6; ++c) {
                mem.set_u32(at + 20 + 4 * c, 0x100 | (0x10 * (c + 1) + n));
            }
        }
        mem.set_u32(at, 0);
    }
    Words build(std::uint32_t alpha) {
        call(velm_material_build, {kPointerWord, kMaterialEntry, kMaterialData, alpha});
        return ram.read_words(kList, (mem.u32(kPointerWord) - kList) / 4);
    }
};

TEST_F(MaterialBuilderTest, DepthFogAndCombinerFollowTheDrawParameters) {
    struct Case {
        std::int32_t depth, fog;
        std::uint32_t mode;
        Words expected;
    };
    const Item item{11, 14, 21, 22, 0x700};
    const Words shaded_tail = join({kShadeOn, kLightingOff, prim(0x40506080), kPipe, call_list(0x700)});
    const Case cases[] = {
        {1, 0, 0, join({kPipe, kDepthOn, kFogOff, render(0x00552078), {0xFC127E24, 0xFFFFF3F9}, shaded_tail})},
        {1, 1, 0, join({kPipe, kDepthOn, kFogOn, render(0xC8112078), {0xFC127FFF, 0xFFFFF238}, shaded_tail})},
        {0, 1, 1, join({kPipe, kDepthOff, kFogOn, render(0xC8112048), {0xFC127FFF, 0xFFFFF238}, shaded_tail})},
        {0, 0, 0, join({kPipe, kDepthOff, kFogOff, render(0x00552048), {0xFC127E24, 0xFFFFF3F9}, shaded_tail})},
        {0, 2, 2, join({kPipe, kDepthOn, kFogOff, render(0x00552078), {0xFC1217FF, 0xFFFFFE38}, shaded_tail})},
        // Draw mode 3: every surface translucent, kind 14 takes the one-cycle word of kind 15.
        {1, 0, 3, join({kPipe, kDepthOn, kFogOff, render(0x005049D8), {0xFC121824, 0xFF33FFFF}, shaded_tail})},
        // Draw modes past 3 append neither render mode nor combiner.
        {1, 0, 4, join({kPipe, kDepthOn, kFogOff, shaded_tail})},
    };
    set_entry(0, 0, 0);
    set_items({item});
    for (const Case& c : cases) {
        mem.set_u32(kPointerWord, kList);
        mem.set_s32(kDrawParam, c.depth);
        mem.set_s32(kDrawParam2, c.fog);
        mem.set_u32(kDrawMode, c.mode);
        EXPECT_EQ(build(0x80), join({kCullOff, c.expected})) << c.depth << ", " << c.fog << ", mode " << c.mode;
    }
}

TEST_F(MaterialBuilderTest, SurfacesAndCombineKindsSelectTheirWords) {
    struct Case {
        std::int32_t surface, combine;
        std::uint32_t mode;
        Words render_mode, combiner;
    };
    const Case cases[] = {
        {12, 15, 0, render(0x005049D8), {0xFC121824, 0xFF33FFFF}},
        {13, 16, 0, render(0x00553078), {0xFCFFFFFF, 0xFFFE793C}},
        {11, 17, 3, render(0x005049D8), {0xFC119623, 0xFF2FFFFF}},
        {11, 18, 0, render(0x00552078), {0xFC119623, 0xFF2FFFFF}},
        {11, 19, 1, render(0x00552078), {0xFCFFFFFF, 0xFFFDF6FB}},
        {10, 13, 0, {}, {}},
        {14, 20, 0, {}, {}},
    };
    set_entry(0, 0, 39);
    for (const Case& c : cases) {
        set_items({{c.surface, c.combine, 0, 0, 0x740}});
        mem.set_u32(kPointerWord, kList);
        mem.set_u32(kDrawMode, c.mode);
        const Words flat = join({kShadeOff, prim(0x405060FF), prim(0x40506033), kPipe, call_list(0x740)});
        EXPECT_EQ(build(0x33), join({kCullOn, kPipe, kDepthOn, kFogOff, c.render_mode, c.combiner, flat}))
            << c.surface << " " << c.combine;
    }
}

TEST_F(MaterialBuilderTest, LightColoursAndTheFlatOverride) {
    set_entry(0, 0, 0);
    set_items({{11, 17, 20, 22, 0x700}, {12, 19, 5, 22, 0x780}});
    mem.set_s32(kDrawParam2, 1);
    mem.set_u32(kDrawMode, 2);
    mem.set_u32(kDrawColourMode, 1);
    mem.set_u8(kDrawColourRed, 0xA1);
    mem.set_u8(kDrawColourGreen, 0xB2);
    mem.set_u8(kDrawColourBlue, 0xC3);
    const Words flat_override = join({kPipe, prim(0xA1B2C3FE), {0xFCFFFFFF, 0xFFFDF238}});
    const Words expected = join({
        kCullOff,
        kPipe,
        kDepthOn,
        kFogOn,
        render(0xC8112078),
        {0xFC1197FF, 0xFFFFFE38},
        kShadeOn,
        kLightingOn,
        {0xDB0A0018, 0x10203000},
        {0xDB0A001C, 0x10203000},
        {0xDB0A0030, 0x40506000},
        {0xDB0A0034, 0x40506000},
        prim(0x405060FE),
        flat_override,
        kPipe,
        call_list(0x700),
        // A shaded item with another light kind leaves lighting alone.
        kPipe,
        kDepthOn,
        kFogOn,
        render(0xC81049D8),
        {0xFCFFFFFF, 0xFFFDF638},
        kShadeOn,
        prim(0x415161FE),
        flat_override,
        kPipe,
        call_list(0x780),
    });
    EXPECT_EQ(build(0x1FE), expected) << "the alpha keeps its low byte";
}

TEST_F(MaterialBuilderTest, TheHighlightAndTextureGenerationWrapTheMaterials) {
    mem.set_u32(kArea + kHiliteRecordOffset, 40);
    mem.set_u32(kArea + kHiliteRecordOffset + 4, 0x123);
    set_entry(35, 37, 0);
    set_items({{13, 15, 21, 22, 0x700}});
    mem.set_s32(kDrawParam2, 1);
    mem.set_u32(kDrawColourMode, 2);
    mem.set_u8(kDrawColourRed, 0x0A);
    mem.set_u8(kDrawColourGreen, 0x0B);
    mem.set_u8(kDrawColourBlue, 0x0C);
    const Words highlight = join({
        kPipe,
        kTexGenOn,
        {0xFC30B261, 0x44664924},
        prim(0xFFFFFFFF),
        {0xFB000000, 0x404040FF},
        {0xE3001001, 0},
        {0xD7000002, 0x07C007C0},
        {0xE3000C00, 0x00080000},
        {0xFD700000, 0x800713E0},
        {0xF5700000, 0x07014050},
        {0xE6000000, 0},
        {0xF3000000, 0x071FF200},
        kPipe,
        {0xF5680800, 0x00014050},
        {0xF2000000, 0x0007C07C},
        // (40, 0x123) to (164, 0x19F) in 10.2.
        {0xF2028123, 0x0A419F},
    });
    const Words expected = join({
        highlight,
        kPipe,
        kTexGenOn,
        kCullOff,
        // No combiner of the material's own under the highlight; the tint override brings one.
        kPipe,
        kDepthOn,
        kFogOn,
        render(0xC8113078),
        kShadeOn,
        kLightingOff,
        prim(0x40506040),
        {0xE3000A01, 0},
        kDepthOn,
        kFogOff,
        render(0x00553078),
        kPipe,
        prim(0x0A0B0C40),
        {0xFC119623, 0xFF2FFFFF},
        kPipe,
        call_list(0x700),
        kTexGenOff,
        {0xD7000000, 0},
        kTexGenOff,
    });
    EXPECT_EQ(build(0x40), expected);

    // A mesh whose first item ends the list still opens and closes its extras.
    set_items({{13, 15, 21, 22, 0}});
    mem.set_u32(kPointerWord, kList);
    EXPECT_EQ(build(0x40), join({highlight, kPipe, kTexGenOn, kCullOff, kTexGenOff, {0xD7000000, 0}, kTexGenOff}));
}

std::vector<std::uint32_t> boundary;
void record_boundary(std::uint8_t* rdram, guest_context* ctx, std::uint32_t flag) {
    boundary.push_back(flag);
    boundary.push_back(GuestMemory{rdram}.u32(static_cast<std::uint32_t>(ctx->r[reg::a0])));
}

TEST_F(MaterialBuilderTest, TheTextureFrameHookSeesTheListAtEntryAndExit) {
    set_entry(0, 0, 0);
    set_items({});
    boundary.clear();
    velm_native_material_builder_boundary.install(record_boundary);
    build(0);
    EXPECT_EQ(boundary, (std::vector<std::uint32_t>{0, kList, 1, kList + 8}));
}

}  // namespace
